// The progress rows of a reading, with what they show kept so that a
// drawing writes only what changed.
#include "observations/read_progress.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/number_text.h"
#include "observations/store.h"
#include "platform/text_screen.h"
#include "shell/console.h"

namespace {

constexpr int kBarColumn = 2, kBarRow = 12, kBarWidth = 25;

static struct {
  ReadProgressRows rows;
  size_t count_length = 0;              // of the count's text
  int count_column = 0, count_row = 0;  // where the count starts
  int end_column = 0, end_row = 0;      // the cursor after the line
} state = {};

int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// The bar's percentage and its count of full cells stay the same for every
// done in [from, until) around `done` of `total` (both at most 32 bits); an
// empty range where either may change right at or after `done`. They are
// done / total scaled (by 100 and by the width) and rounded to the nearest
// integer, halves to even, so they can change only where done * 2 * scale /
// total is an integer: at such a place itself (a half) or right after it.
void UnchangedRange(int64_t done, int64_t total, int64_t& from, int64_t& until) {
  from = until = done;  // empty: always written
  if (total <= 0 || done < 0) return;
  from = 0;
  until = INT64_MAX;
  for (const int64_t steps : {int64_t{200}, int64_t{2 * (kBarWidth + 1)}}) {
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

int64_t QuietUntil(const ReadProgressRows& rows, int64_t total, int counts_colour,
                   int64_t match_count) {
  if (rows.hidden) return INT64_MAX;
  int halved = 0;
  for (; total > INT32_MAX; total /= 2) ++halved;  // as ShowReadProgress scales it
  if (!rows.drawn || rows.total != total || rows.colour != counts_colour ||
      rows.match_count != match_count)
    return INT64_MIN;
  // `done` only grows, and the one drawn last was at or after same_from.
  return rows.same_until << halved;
}

void SetReadProgressShown(bool shown) { state.rows.hidden = !shown; }

void StartReadProgress() { state.rows.drawn = false; }

void ShowReadProgress(int64_t done, int64_t total, std::string_view label, int counts_colour,
                      bool final) {
  ReadProgressRows& rows = state.rows;
  if (rows.hidden) return;
  while (total > INT32_MAX) {
    done /= 2;
    total /= 2;
  }
  const bool bar_same = rows.drawn && !final && total == rows.total &&
                        rows.same_from <= done && done < rows.same_until &&
                        counts_colour == rows.colour;
  if (bar_same && rows.match_count == ObsList.MatchCount) return;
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
    rows.total = total;
    UnchangedRange(done, total, rows.same_from, rows.same_until);
  }
  rows.drawn = true;
  rows.colour = counts_colour;
  rows.match_count = ObsList.MatchCount;
}

int64_t ReadProgressQuietUntil(int64_t total, int counts_colour) {
  return QuietUntil(state.rows, total, counts_colour, ObsList.MatchCount);
}
