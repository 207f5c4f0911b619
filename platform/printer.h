// Printer ports. Bytes sent to LPT1 or LPT2 are appended to a spool file in
// the current directory (LPT1.PRN, LPT2.PRN) that the user can hand to a
// printer.
#pragma once
#include <cstdint>

namespace platform {

// True when the port's spool file can be written.
bool PrinterReady(int port);
// Appends one byte; false when it could not be written.
bool PrinterSendByte(int port, uint8_t byte);
// Writes out what is buffered and closes the spool files.
void PrinterFlush();

}  // namespace platform
