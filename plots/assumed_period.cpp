// The shared trial period and its prompt.
#include "plots/assumed_period.h"

#include "platform/text_screen.h"
#include "shell/console.h"

// Holds one period for two plots and repeats a number prompt until the caller's test passes.
long double AssumedPeriod = 0;

long double PromptAcceptedReal(std::string_view prompt, bool (*accept)(long double value)) {
  for (;;) {
    const int column = platform::WhereX(), row = platform::WhereY();
    const long double value = PromptReal(prompt);
    if (accept(value)) return value;
    ErrorBeep();
    for (int r = platform::WhereY() - 1; r > row; --r) {
      platform::GotoXY(1, r);
      platform::ClrEol();
    }
    // The first row is erased from the prompt's column, keeping any text left of it.
    platform::GotoXY(column, row);
    platform::ClrEol();
  }
}
