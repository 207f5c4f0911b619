// The progress rows and messages the observation readers share.
#include "observations/reader_common.h"

#include <cstring>
#include <string>

#include "observations/store.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/number_text.h"
#include "shell/program_state.h"

void ShowReadProgress(int64_t done, int64_t total, std::string_view label, int counts_colour) {
  while (total > INT32_MAX) {
    done /= 2;
    total /= 2;
  }
  platform::TextColor(Colour::LightGreen);
  ShowProgress(2, 12, 25, static_cast<int32_t>(done), static_cast<int32_t>(total));
  platform::TextColor(counts_colour);
  platform::Write(label);
  platform::Write(IntText(ObsList.MatchCount));
  platform::Write(" matching observations");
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
