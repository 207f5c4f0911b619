// The spectrum of a period search: theta (PDM) or power (DFT) against the
// trial period, read back from the result file at every redraw, paged and
// magnified by tens, with the five best periods on F1.
#pragma once
#include <cstdint>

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

// The pages of the screen: PageWidth whole days (at least 1), PageCount (at
// least 1) and the period at the left edge of page Page.
struct SpectrumPages {
  int16_t Page = 1;
  int16_t Magnify = 1;
  int32_t PageWidth = 1;
  int32_t PageCount = 1;
  long double PageStart = 0;
};
void UpdateSpectrumPages(SpectrumPages& pages, const PeriodGrid& grid);
// Acts on a paging or magnifying key (scan code); true when it changed the page.
bool SpectrumPageKey(SpectrumPages& pages, const PeriodGrid& grid, uint8_t scan);

// The bar-top rows of a value.
int ThetaBarTop(long double theta);
int PowerBarTop(long double power, int32_t power_top);

// The screen until ESC; the result file is erased when it ends.
void SpectrumScreen(SpectrumKind kind, const SpectrumResult& result);
