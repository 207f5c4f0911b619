// Printer ports as spool files in the current directory.
#include "platform/printer.h"

#include <cstdio>
#include <string>

namespace platform {
namespace {

struct {
  std::FILE* spool[2] = {nullptr, nullptr};
} printer = {};

std::string SpoolName(int port) { return "LPT" + std::to_string(port) + ".PRN"; }

std::FILE* Spool(int port) {
  if (port < 1 || port > 2) return nullptr;
  // A reference to the port's slot, so the opened file is kept for later calls; a failed open
  // leaves null and is tried again.
  std::FILE*& file = printer.spool[port - 1];
  if (file == nullptr) file = std::fopen(SpoolName(port).c_str(), "ab");
  return file;
}

}  // namespace

// Asking opens the spool file, creating it if absent.
bool PrinterReady(int port) { return Spool(port) != nullptr; }

bool PrinterSendByte(int port, uint8_t byte) {
  std::FILE* file = Spool(port);
  return file != nullptr && std::fputc(byte, file) != EOF;
}

void PrinterFlush() {
  for (std::FILE*& file : printer.spool) {
    if (file != nullptr) std::fclose(file);
    // The next byte reopens the file and appends after the earlier output.
    file = nullptr;
  }
}

}  // namespace platform
