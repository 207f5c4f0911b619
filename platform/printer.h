// Printer ports. A print job for LPT1 or LPT2 is gathered in memory and
// appended in one go to a spool file in the current directory (LPT1.PRN,
// LPT2.PRN) that the user can hand to a printer. The spool may be a regular
// file or a character device (a printer port such as /dev/lp0 linked
// there); a named pipe, a directory or a socket is refused, and nothing
// here ever waits for a reader.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Opens the port's spool for a job. True when it can be written; else
// PrinterFailure() says why.
bool PrinterReady(int port);
// Adds one byte to the job; false when no spool is open for the port.
bool PrinterSendByte(int port, uint8_t byte);
// Writes the job out and closes the spool. True when the whole job was
// written (or there was none); else PrinterFailure() says why, and a
// regular spool file is cut back to its length before the job, so that no
// partial job stays behind looking whole.
bool PrinterFlush();
// Why the last PrinterReady or PrinterFlush failed: "LPT1.PRN: No space
// left on device", "LPT1.PRN is a named pipe, not a file".
const std::string& PrinterFailure();

}  // namespace platform
