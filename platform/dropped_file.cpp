// The one dropped file waiting for the main menu.
#include "platform/dropped_file.h"

namespace platform {
namespace {

static struct {
  bool accepting = false;
  bool waiting = false;
  std::string path;
} drop = {};

}  // namespace

void AcceptDroppedFiles(bool accept) { drop.accepting = accept; }

void DropFile(const std::string& path) {
  if (!drop.accepting || drop.waiting || path.empty()) return;
  drop.path = path;
  drop.waiting = true;
  PushKey(kDroppedFileKey);
}

bool TakeDroppedFile(std::string& path) {
  if (!drop.waiting) return false;
  path = drop.path;
  drop.waiting = false;
  return true;
}

}  // namespace platform
