// The spectrum of a period search: theta (PDM) or power (DFT) against the
// trial period, read back from the result file at every redraw, paged and
// magnified by tens, with the five best periods on F1.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/period_peaks.h"
#include "analysis/period_search.h"

enum class SpectrumKind { Pdm, Dft };

// What the computation leaves for the screen beside the file.
struct SpectrumResult {
  PeriodGrid grid;
  int32_t power_top = 1;        // DFT: the power at the top of the frame
  SpectrumPeak best[5];         // the five best extrema, best first
  int found = 0;
  long double independent = 1;  // DFT: independent frequencies for the false-alarm probability
};

// The pages of the screen: PageWidth days, PageCount (at least 1) and the
// period at the left edge of page Page. A range of whole days has pages of
// RangeDays div Magnify whole days while Magnify is at most RangeDays; any
// other range, and a whole-day range magnified further, has pages of
// Range / Magnify days. Every range but 0 is magnified up to 100.
struct SpectrumPages {
  int16_t Page = 1;
  int16_t Magnify = 1;
  long double PageWidth = 1;
  int32_t PageCount = 1;
  long double PageStart = 0;
};
void UpdateSpectrumPages(SpectrumPages& pages, const PeriodGrid& grid);
// Acts on a paging or magnifying key (scan code); true when it changed the page.
bool SpectrumPageKey(SpectrumPages& pages, const PeriodGrid& grid, uint8_t scan);

// The bar-top rows of a value.
int ThetaBarTop(long double theta);
int PowerBarTop(long double power, int32_t power_top);

// The period labels under the frame, at tenths i = 1 ... 10 of the page: an
// empty text where a label is left out. Each carries as many decimals as the
// page's spacing needs (at least 2); a label never touches its neighbour:
// wider ones drop decimals, and where that is not enough only every second
// label is written.
struct PeriodLabels {
  std::string text[11];
};
PeriodLabels PeriodAxisLabels(long double page_start, long double page_width);

// The power grid of the DFT: the powers at which a grid line is drawn, once
// for each rule it meets (a power may stand twice). Up to a PowerTop of
// 20000 the lines of the four rules by powers of ten; above, at most 20
// lines at a step of 1, 2 or 5 times a power of ten (thousands).
std::vector<int32_t> PowerGridLines(int32_t power_top);
// The label of a power grid line: 3 characters wide, thousands as "k"
// above a PowerTop of 20000.
std::string PowerGridLabel(int32_t power, int32_t power_top);

// A false-alarm probability as the F1 panel writes it: fixed point down to
// 0.0001, below in powers of ten, below 1E-99 "< 1E-99".
std::string ProbabilityText(long double p);

// The file names F8 writes for a star: "<star>-pdm.csv" or "<star>-dft.csv"
// and, for the best periods, "<star>-pdm-best.csv" or "<star>-dft-best.csv".
// Characters other than letters, digits, '+', '-' and '.' become '_'.
std::string SpectrumCsvName(SpectrumKind kind, const std::string& star, bool best);

// The screen until ESC; the result file is erased when it ends.
void SpectrumScreen(SpectrumKind kind, const SpectrumResult& result);
