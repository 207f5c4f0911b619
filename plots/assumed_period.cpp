// The shared trial period and its prompt.
#include "plots/assumed_period.h"

#include <string>

#include "platform/text_screen.h"
#include "plots/phase_plot.h"
#include "shell/console.h"

long double AssumedPeriod = 0;

void ClearTrialElements() {
  AssumedPeriod = 0;
  PhaseEpoch = 0;
}

namespace {

// Works upward from the cursor's row, so call it while the cursor is still where the entry ended.
// In the prompt's own row, text left of the column survives.
void ClearRowsFrom(int row, int column) {
  for (int r = platform::WhereY(); r > row; --r) {
    platform::GotoXY(1, r);
    platform::ClrEol();
  }
  platform::GotoXY(column, row);
  platform::ClrEol();
}

}  // namespace

bool PromptAcceptedReal(std::string_view prompt, bool (*accept)(long double value), std::string_view why,
                        long double& value) {
  const uint8_t attr = platform::TextAttr();
  bool refused = false;
  for (;;) {
    const int column = platform::WhereX(), row = platform::WhereY();
    long double entered = 0;
    const bool got = PromptRealOrEscape(prompt, entered);
    // Runs before the entry is judged, so the old note also goes on ESC, and a second refusal
    // writes its own afresh.
    if (refused) {
      // The note under the prompt goes with the entry that answers it.
      const int after = platform::WhereY();
      platform::GotoXY(1, row + 1);
      platform::ClrEol();
      platform::GotoXY(1, after > row + 1 ? after : row + 1);
    }
    if (!got) return false;
    if (accept(entered)) {
      // Set only on acceptance; after ESC the caller's value is unchanged.
      value = entered;
      return true;
    }
    ErrorBeep();
    ClearRowsFrom(row, column);
    platform::GotoXY(1, row + 1);
    platform::TextColor(Colour::LightRed);
    platform::Write(std::string(why) + " ESC returns to the menu.");
    platform::SetTextAttr(attr);
    // Back at the prompt's start, so the next pass records the same column and row.
    platform::GotoXY(column, row);
    refused = true;
  }
}
