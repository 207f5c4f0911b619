// Folding observations on a trial period.
#include "analysis/phase_fold.h"

#include <cmath>

#include "core/number_text.h"

// Turns times into phases and gathers magnitudes into a binned mean curve. FoldSamples empties
// both outputs, then takes each time through FoldPhase and each ordinary estimate on to
// AddToMeanCurve, whose sums BinMean later divides by their counts.
long double FoldPhase(long double time, long double epoch, long double period) {
  const long double q = (time - epoch) / period;
  long double phase = Frac(q);
  // Testing the quotient rather than the time keeps a negative period's
  // phases in [0, 1] too.
  if (q < 0) phase += 1;
  return phase;
}

int PhaseBin(long double phase) {
  // Phase 0.37 gives 7.4 and so bin 7; phase 1.0 gives 20, which is why the arrays have one extra
  // element.
  const int32_t bin = Trunc(20 * phase);
  if (bin < 0) return 0;
  return bin > kPhaseBins ? kPhaseBins : bin;
}

void AddToMeanCurve(MeanCurve& curve, long double phase, long double magnitude) {
  const int bin = PhaseBin(phase);
  curve.Count[bin] += 1;
  curve.Sum[bin] += magnitude;
}

bool BinMean(const MeanCurve& curve, int bin, long double& mean) {
  // An empty bin would divide by zero; mean is left untouched here.
  if (bin < 0 || bin > kPhaseBins || curve.Count[bin] == 0) return false;
  mean = curve.Sum[bin] / curve.Count[bin];
  return true;
}

bool FoldSamples(const SampleSpan& samples, long double epoch, long double period, std::vector<long double>& phases,
                 MeanCurve& curve) {
  phases.clear();
  curve = MeanCurve{};
  if (period == 0 || !std::isfinite(period)) return false;
  phases.resize(samples.count);
  for (size_t i = 0; i < samples.count; ++i) {
    const long double t = samples.Time(i);
    // A tiny period can overflow the quotient, so it is tested before folding.
    if (!std::isfinite((t - epoch) / period)) {
      phases.clear();
      curve = MeanCurve{};
      return false;
    }
    phases[i] = FoldPhase(t, epoch, period);
    const long double m = samples.Magnitude(i);
    if (IsOrdinaryEstimate(m)) AddToMeanCurve(curve, phases[i], m);
  }
  return true;
}
