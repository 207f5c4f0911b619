// The progress rows and messages the observation readers share.
#include "observations/reader_common.h"

#include <cstring>
#include <string>

#include "observations/store.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/number_text.h"
#include "shell/program_state.h"

namespace {

constexpr int kBarColumn = 2, kBarRow = 12, kBarWidth = 25;

static struct {
  bool progress_hidden = false;
  bool drawn = false;           // the rows below describe the screen
  int64_t bar_key[2] = {};      // see BarKey
  int colour = -1;              // of the counts line
  int32_t match_count = -1;     // shown on the counts line
  int counts_column = 0, counts_row = 0;  // where the label starts
} state = {};

// Changes whenever the bar's percentage or its count of full cells may
// change: both are done/total scaled and rounded to the nearest integer, so
// they can only change where done * 2 * scale / total passes an integer.
void BarKey(int64_t done, int64_t total, int64_t key[2]) {
  key[0] = total > 0 ? done * 200 / total : -1;
  key[1] = total > 0 ? done * 2 * kBarWidth / total : -1;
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
  int64_t key[2];
  BarKey(done, total, key);
  const bool bar_same = state.drawn && !final && key[0] == state.bar_key[0] &&
                        key[1] == state.bar_key[1] && counts_colour == state.colour;
  if (bar_same && state.match_count == ObsList.MatchCount) return;
  if (bar_same) {
    platform::GotoXY(state.counts_column, state.counts_row);
  } else {
    platform::TextColor(Colour::LightGreen);
    ShowProgress(kBarColumn, kBarRow, kBarWidth, static_cast<int32_t>(done),
                 static_cast<int32_t>(total));
    state.counts_column = platform::WhereX();
    state.counts_row = platform::WhereY();
    platform::TextColor(counts_colour);
  }
  platform::Write(label);
  platform::Write(IntText(ObsList.MatchCount));
  platform::Write(" matching observations");
  state.drawn = true;
  state.bar_key[0] = key[0];
  state.bar_key[1] = key[1];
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
  platform::Write(error_code != 0 ? std::strerror(error_code) : "unknown error");
  platform::WriteLn();
}
