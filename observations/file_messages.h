// The messages of a reading about its file and its memory, on row 13 in
// light red with the error tone.
#pragma once
#include <string>
#include <string_view>

// The error tone and "Available memory insufficient! - " with `where` on row 13.
void ReportMemoryShort(std::string_view where);
// A file name in at most `room` characters, as every message shows one: a
// longer one loses the middle of its path to "...", keeping its start and
// the file's own name whole.
std::string FittedName(std::string_view name, size_t room);
// A file that cannot be opened or read: the error tone, "Cannot open " or
// "Error reading ", the file's name, " - " and the host's reason at (1, 13)
// in light red; the store emptied and ReadSucceeded cleared, so the dialog
// reports a reading problem.
void ReportUnreadableFile(std::string_view name, int error_code, bool opening);
// A file that ended before the size it had when it was opened: "File
// changed during the reading: ", its name and " - what was read is kept".
void ReportChangedFile(std::string_view name);
