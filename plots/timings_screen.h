// F8 on the main menu: every maximum or minimum of the observations in
// memory timed at once. A console dialog asks the kind, the elements, the
// window and the method; the timings are shown as a table, which Enter adds
// to MERIDAN.$00 and S saves as "<star>-timings.csv".
#pragma once
#include <string>

#include "analysis/cycle_timings.h"

// The table's rows and texts, for the screen and its tests.
constexpr int kTimingRowsPerPage = 16;
std::string TimingRowText(const CycleTiming& row);
std::string TimingsSummaryText(const CycleTimings& result);
// "<star>-timings.csv" with every character but letters, digits, '.', '+'
// and '-' of the star's name written as '_'.
std::string TimingsCsvName(const std::string& star);
// The CSV file: a header line, then one line a timing.
std::string TimingsCsvText(const CycleTimings& result);

void TimingsScreen();
