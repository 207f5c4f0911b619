// Peaks of a spectrum and their false-alarm probability.
#include "analysis/period_peaks.h"

#include <cmath>

namespace {

bool Better(const PeakFinder& finder, long double a, long double b) { return finder.minima ? a < b : a > b; }

void Keep(PeakFinder& finder, const SpectrumPeak& peak) {
  int at = finder.found;
  while (at > 0 && Better(finder, peak.value, finder.best[at - 1].value)) --at;
  if (at >= 5) return;
  const int last = finder.found < 5 ? finder.found : 4;
  for (int k = last; k > at; --k) finder.best[k] = finder.best[k - 1];
  finder.best[at] = peak;
  if (finder.found < 5) ++finder.found;
}

}  // namespace

void AddSpectrumValue(PeakFinder& finder, int32_t index, long double period, long double value) {
  const SpectrumPeak now{index, period, value};
  if (finder.seen >= 2 && Better(finder, finder.candidate.value, finder.before.value) &&
      !Better(finder, value, finder.candidate.value))
    Keep(finder, finder.candidate);
  finder.before = finder.candidate;
  finder.candidate = now;
  ++finder.seen;
}

long double IndependentFrequencies(long double time_span, long double first, long double last, int32_t count) {
  long double m = 1;
  if (first > 0 && last > 0) m = std::round(std::fabs(time_span * (1 / first - 1 / last)));
  if (!(m >= 1)) m = 1;
  if (count >= 1 && m > count) m = count;
  return m;
}

long double FalseAlarmProbability(long double power, long double independent) {
  if (!(power > 0)) return 1;
  // 1 - (1 - p)^M without losing a small p to rounding.
  return -std::expm1(independent * std::log1p(-std::exp(-power)));
}
