// The progress rows of a reading: the bar on row 12 and the count of
// matching observations after it, drawn only where they change.
#pragma once
#include <cstdint>
#include <string_view>

// What the progress rows on the screen show, as far as the next drawing
// needs to know it.
struct ReadProgressRows {
  bool hidden = false;       // the rows are not drawn at all
  bool drawn = false;        // the members below describe the screen
  int64_t total = -1;        // the bar shown is right for every done in
  int64_t same_from = 0;     // [same_from, same_until) of this total
  int64_t same_until = 0;    // (total as scaled down to 32 bits)
  int colour = -1;           // of the counts line
  int64_t match_count = -1;  // shown on the counts line
};

// The `done` below which drawing the rows for a `done` of `total` bytes in
// `counts_colour` with `match_count` would change nothing on rows showing
// `rows`, for a `done` not below the one drawn last (INT64_MIN: it may
// change anything; INT64_MAX: nothing is drawn).
int64_t QuietUntil(const ReadProgressRows& rows, int64_t total, int counts_colour,
                   int64_t match_count);

// The progress bar at (2, 12) in light green for `done` of `total` bytes,
// then `label`, MatchCount and " matching observations" in `counts_colour`.
// Sizes beyond 32 bits are scaled down together, so the bar stays right.
// What is already on the screen is not written again: the bar only when its
// cells or percentage change, the counts only when MatchCount changes.
// StartReadProgress forgets what is on the screen (a scan calls it when it
// opens); a `final` call always writes everything.
void StartReadProgress();
void ShowReadProgress(int64_t done, int64_t total, std::string_view label, int counts_colour,
                      bool final = false);

// QuietUntil for the rows as they are on the screen and MatchCount as it is.
int64_t ReadProgressQuietUntil(int64_t total, int counts_colour);

// Turns the progress rows off and on again (benchmarks compare a reading
// with and without them). They are on at program start.
void SetReadProgressShown(bool shown);
