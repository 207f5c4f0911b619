// Peaks of a spectrum and their false-alarm probability.
#include "analysis/period_peaks.h"

#include <algorithm>
#include <cmath>

namespace {

// Values arrive one at a time through AddSpectrumValue, which judges the middle of three
// neighbours and so lags one call behind; BestPeaks then ranks the extrema it stored. Better is
// strict and turns the order round for minima, so both steps share one notion of improvement. The
// two probability functions work apart from the finder.
bool Better(bool minima, long double a, long double b) { return minima ? a < b : a > b; }

}  // namespace

void AddSpectrumValue(PeakFinder& finder, int32_t index, long double period, long double value) {
  // Powers 1, 3, 3, 2 store only the first 3: the second is not strictly better than its
  // predecessor.
  if (finder.seen >= 2 && Better(finder.minima, finder.candidate.value, finder.before.value) &&
      !Better(finder.minima, value, finder.candidate.value))
    finder.extrema.push_back(finder.candidate);
  finder.before = finder.candidate;
  finder.candidate = {index, period, value};
  ++finder.seen;
}

int BestPeaks(const PeakFinder& finder, long double time_span, SpectrumPeak best[5]) {
  std::vector<SpectrumPeak> order = finder.extrema;
  std::stable_sort(order.begin(), order.end(), [&](const SpectrumPeak& a, const SpectrumPeak& b) {
    return Better(finder.minima, a.value, b.value);
  });
  // A span of zero or less gives resolution 0, so closeness drops nothing.
  const long double resolution = time_span > 0 ? 1 / time_span : 0;
  int found = 0;
  for (const SpectrumPeak& peak : order) {
    if (found == 5) break;
    bool apart = true;
    for (int k = 0; k < found && apart; ++k)
      apart = std::fabs(1 / peak.period - 1 / best[k].period) >= resolution;
    if (apart) best[found++] = peak;
  }
  return found;
}

long double IndependentFrequencies(long double time_span, long double first, long double last, int32_t count) {
  long double m = 1;
  if (first > 0 && last > 0) m = std::round(std::fabs(time_span * (1 / first - 1 / last)));
  // The negated test also turns a NaN into 1.
  if (!(m >= 1)) m = 1;
  if (count >= 1 && m > count) m = count;
  return m;
}

long double FalseAlarmProbability(long double power, long double independent) {
  if (!(power > 0)) return 1;
  // 1 - (1 - p)^M without losing a small p to rounding.
  return -std::expm1(independent * std::log1p(-std::exp(-power)));
}
