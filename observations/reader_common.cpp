// The progress rows and messages the observation readers share.
#include "observations/reader_common.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/number_text.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/binary_file.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/program_state.h"

namespace {

constexpr int kBarColumn = 2, kBarRow = 12, kBarWidth = 25;

static struct {
  bool progress_hidden = false;
  bool drawn = false;           // the rows below describe the screen
  int64_t total = -1;           // the bar shown is right for every done in
  int64_t same_from = 0;        // [same_from, same_until) of this total
  int64_t same_until = 0;
  int colour = -1;              // of the counts line
  int32_t match_count = -1;     // shown on the counts line
  size_t count_length = 0;      // of its text
  int count_column = 0, count_row = 0;  // where the count starts
  int end_column = 0, end_row = 0;      // the cursor after the line
} state = {};

int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// The bar's percentage and its count of full cells are done / total scaled
// (by 100 and by the width) and rounded to the nearest integer, halves to
// even, so they can change only where done * 2 * scale / total is an
// integer: at such a place itself (a half) or right after it. Gives the range
// of done values around `done` in which neither can change.
void UnchangedRange(int64_t done, int64_t total, int64_t& from, int64_t& until) {
  from = until = done;  // empty: always written
  if (total <= 0 || done < 0) return;
  from = 0;
  until = INT64_MAX;
  for (const int64_t steps : {int64_t{200}, int64_t{2 * kBarWidth}}) {
    const int64_t step = done * steps / total;
    if (done * steps % total == 0) {
      from = until = done;  // exactly at such a place: write it, and the next one
      return;
    }
    // Strictly between step and step + 1.
    from = std::max(from, step * total / steps + 1);
    until = std::min(until, CeilDiv((step + 1) * total, steps));
  }
}

}  // namespace

void SetReadProgressShown(bool shown) { state.progress_hidden = !shown; }

void StartReadProgress() { state.drawn = false; }

void ShowReadProgress(int64_t done, int64_t total, std::string_view label, int counts_colour,
                      bool final) {
  if (state.progress_hidden) return;
  while (total > INT32_MAX) {
    done /= 2;
    total /= 2;
  }
  const bool bar_same = state.drawn && !final && total == state.total &&
                        state.same_from <= done && done < state.same_until &&
                        counts_colour == state.colour;
  if (bar_same && state.match_count == ObsList.MatchCount) return;
  const std::string count = IntText(ObsList.MatchCount);
  if (bar_same) {
    // Only the count changed: it starts where it did; the text after it
    // stays in place unless the count grew a digit.
    platform::GotoXY(state.count_column, state.count_row);
    platform::Write(count);
  } else {
    platform::TextColor(Colour::LightGreen);
    ShowProgress(kBarColumn, kBarRow, kBarWidth, static_cast<int32_t>(done),
                 static_cast<int32_t>(total));
    platform::TextColor(counts_colour);
    platform::Write(label);
    state.count_column = platform::WhereX();
    state.count_row = platform::WhereY();
    platform::Write(count);
  }
  if (!bar_same || count.size() != state.count_length) {
    platform::Write(" matching observations");
    state.end_column = platform::WhereX();
    state.end_row = platform::WhereY();
  } else {
    platform::GotoXY(state.end_column, state.end_row);
  }
  state.count_length = count.size();
  if (!bar_same) {
    state.total = total;
    UnchangedRange(done, total, state.same_from, state.same_until);
  }
  state.drawn = true;
  state.colour = counts_colour;
  state.match_count = ObsList.MatchCount;
}

void ReportMemoryShort(std::string_view where) {
  ErrorBeep();
  platform::GotoXY(1, 13);
  platform::TextColor(Colour::LightRed);
  platform::Write("Available memory insufficient! - ");
  platform::Write(where);
  platform::WriteLn();
}

void ReportUnreadableFile(std::string_view name, int error_code, bool opening) {
  ResetStore();
  Flags.ReadSucceeded = false;
  ErrorBeep();
  platform::GotoXY(1, 13);
  platform::TextColor(Colour::LightRed);
  platform::Write(opening ? "Cannot open " : "Error reading ");
  platform::Write(name);
  platform::Write(" - ");
  platform::Write(platform::ErrorText(error_code));
  platform::WriteLn();
}

bool OpenDataFile(platform::TextFile& file) {
  if (platform::OpenTextFile(file, StarQuery.CurrentDataFile)) return true;
  ReportUnreadableFile(StarQuery.CurrentDataFile, file.io_error, true);
  return false;
}

void FinishDataFile(platform::TextFile& file, int64_t file_bytes, std::string_view label,
                    int counts_colour) {
  if (file.io_error != 0) {
    const int error = file.io_error;
    platform::CloseTextFile(file);
    ReportUnreadableFile(StarQuery.CurrentDataFile, error, false);
    return;
  }
  CloseList();
  ShowReadProgress(platform::TextFilePosition(file), file_bytes, label, counts_colour, true);
  platform::CloseTextFile(file);
}
