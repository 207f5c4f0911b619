// The trial period the phase plot and the O-C diagram share, and the number
// prompt both ask it with.
#pragma once
#include <string_view>

// Days; entered afresh at every visit of either screen and kept after it.
extern long double AssumedPeriod;

// Writes the prompt and reads a number as PromptReal does; a number that
// `accept` refuses is refused like a malformed one: the error beep, the entry
// erased, the prompt written again at its place.
long double PromptAcceptedReal(std::string_view prompt, bool (*accept)(long double value));
