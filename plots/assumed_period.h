// The trial period the phase plot and the O-C diagram share, and the number
// prompt both ask it with.
#pragma once
#include <string_view>

// Days; entered afresh at every visit of either screen and kept after it.
extern long double AssumedPeriod;

// No trial period and no epoch (PhaseEpoch), as at start-up.
void ClearTrialElements();

// Writes the prompt and reads a number as PromptReal does; a number that
// `accept` refuses is refused like a malformed one (the error beep, the entry
// erased, the prompt written again at its place), with `why` in light red on
// the row below, followed by the way back: ESC on an empty entry leaves the
// prompt. True with the accepted `value`; false when left by ESC.
bool PromptAcceptedReal(std::string_view prompt, bool (*accept)(long double value), std::string_view why,
                        long double& value);
