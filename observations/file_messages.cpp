// The messages of a reading about its file and its memory.
#include "observations/file_messages.h"

#include <string>

#include "observations/store.h"
#include "platform/binary_file.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/program_state.h"

void ReportMemoryShort(std::string_view where) {
  ErrorBeep();
  platform::GotoXY(1, 13);
  platform::TextColor(Colour::LightRed);
  platform::Write("Available memory insufficient! - ");
  platform::Write(where);
  platform::WriteLn();
}

std::string FittedName(std::string_view name, size_t room) {
  if (name.size() <= room) return std::string(name);
  const size_t separator = name.find_last_of("\\/:");
  const std::string_view own = separator == std::string_view::npos ? name : name.substr(separator);
  const size_t head = room > own.size() + 3 ? room - own.size() - 3 : 0;
  return std::string(name.substr(0, head)) + "..." + std::string(own);
}

namespace {

// Row 13 in light red: `what`, the file's name cut to the room the row
// leaves, then `after`. The whole message stays on row 13, so the dialog's
// report on row 14 leaves it in view.
void FileMessage(std::string_view what, std::string_view name, std::string_view after) {
  const size_t used = what.size() + after.size();
  const size_t room = used < platform::kTextColumns - 1 ? platform::kTextColumns - 1 - used : 0;
  platform::GotoXY(1, 13);
  platform::TextColor(Colour::LightRed);
  platform::Write(what);
  platform::Write(FittedName(name, room));
  platform::Write(after);
  platform::WriteLn();
}

}  // namespace

void ReportChangedFile(std::string_view name) {
  ErrorBeep();
  FileMessage("File changed during the reading: ", name, " - what was read is kept");
}

void ReportUnreadableFile(std::string_view name, int error_code, bool opening) {
  ResetStore();
  MarkReadFailed();
  ErrorBeep();
  FileMessage(opening ? "Cannot open " : "Error reading ", name, " - " + platform::ErrorText(error_code));
}
