// What the three observation readers share: the progress rows, the memory
// and file-error messages, opening and finishing a line-by-line reading,
// and fixed-column access to a line.
#pragma once
#include <cstdint>
#include <string_view>

#include "platform/text_file.h"

// The progress bar at (2, 12) in light green for `done` of `total` bytes,
// then `label`, MatchCount and " matching observations" in `counts_colour`.
// Sizes beyond 32 bits are scaled down together, so the bar stays right.
// What is already on the screen is not written again: the bar only when its
// cells or percentage change, the counts only when MatchCount changes.
// StartReadProgress forgets what is on the screen (call it when a reading
// starts); a `final` call always writes everything.
void StartReadProgress();
void ShowReadProgress(int64_t done, int64_t total, std::string_view label, int counts_colour,
                      bool final = false);

// Turns the progress rows off and on again (benchmarks compare a reading
// with and without them). They are on at program start.
void SetReadProgressShown(bool shown);

// The error tone, then at (1, 13) in light red "Available memory
// insufficient! - " followed by `where` and a line end.
void ReportMemoryShort(std::string_view where);

// A file that cannot be opened or read: the error tone, a message naming the
// file and the host's reason at (1, 13) in light red, an empty store and
// ReadSucceeded cleared, so the dialog reports a reading problem.
void ReportUnreadableFile(std::string_view name, int error_code, bool opening);

// Opens StarQuery.CurrentDataFile as text; when it cannot be opened, reports
// it (ReportUnreadableFile) and returns false.
bool OpenDataFile(platform::TextFile& file);

// Ends a line-by-line reading of the data file: after a read error, reports
// it (ReportUnreadableFile); otherwise closes the list and writes the final
// progress rows with the counts in `counts_colour`. Closes the file either way.
void FinishDataFile(platform::TextFile& file, int64_t file_bytes, std::string_view label,
                    int counts_colour);

// Columns first..last (1-based, inclusive) of a line; the part that lies
// beyond the line's end is missing, so a short line gives a short or empty field.
inline std::string_view Columns(std::string_view line, size_t first, size_t last) {
  if (first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}

// The text without its trailing blanks.
inline std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}
