// The values of a block of trial periods, as a period search's workers
// compute them: PDM's theta or DFT's power of each.
#pragma once
#include <cstdint>

#include "analysis/dft.h"
#include "analysis/pdm.h"
#include "analysis/period_search.h"

// Trial periods first..last of `grid` into out[0 .. last - first]: the
// theta of `pdm` when it is given, else the power of `dft`.
inline void TrialValues(const PeriodGrid& grid, const PdmSeries* pdm, const DftSeries& dft, int32_t first,
                        int32_t last, PeriodValue* out) {
  PdmScratch scratch;
  for (int32_t i = first; i <= last; ++i) {
    const long double period = TrialPeriod(grid, i);
    out[i - first] = pdm != nullptr ? PdmValue(*pdm, period, scratch) : DftPower(dft, period);
  }
}
