// Folding observations on a trial period.
#include "analysis/phase_fold.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "analysis/block_run.h"
#include "core/number_text.h"

long double FoldPhase(long double time, long double epoch, long double period) {
  return PhaseOfQuotient((time - epoch) / period);
}

long double PhaseOfQuotient(long double q) {
  // Frac keeps the sign of q, so a negative quotient is lifted by one cycle: q = -2.25 gives -0.25
  // and then 0.75, while q = -2 gives 0 and then 1.0.
  long double phase = Frac(q);
  // Testing the quotient rather than the time keeps a negative period's
  // phases in [0, 1] too.
  if (q < 0) phase += 1;
  return phase;
}

int PhaseBin(long double phase) {
  // A phase of 0.37 gives 7.4 and so bin 7; 1.0 gives bin 20. The clamping below keeps the result
  // a valid index into the curve's arrays for phases outside [0, 1].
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
  // An empty bin is refused before the division, and `mean` then keeps its old value.
  if (bin < 0 || bin > kPhaseBins || curve.Count[bin] == 0) return false;
  mean = curve.Sum[bin] / curve.Count[bin];
  return true;
}

bool FoldSamples(const SampleSpan& samples, long double epoch, long double period, MeanCurve& curve,
                 unsigned threads, const FoldedStretch& each_stretch, const FoldProgress& progress) {
  curve = MeanCurve{};
  // Refused before a worker starts, so neither callback is called.
  if (period == 0 || !std::isfinite(period)) return false;
  // Rounded up: 8193 samples make two stretches, the second of one sample. No samples make none,
  // and the fold succeeds with an empty curve.
  const size_t stretches = (samples.count + kFoldStretch - 1) / kFoldStretch;
  // Workers write separate elements, so no lock is needed.
  std::vector<uint8_t> bins(samples.count);  // each sample's phase bin, for the curve
  std::atomic<bool> unfoldable{false};
  uint64_t counts[kPhaseBins + 1] = {};
  const auto range = [&](int32_t stretch, size_t& first, size_t& last) {
    first = static_cast<size_t>(stretch) * kFoldStretch;
    last = std::min(samples.count, first + kFoldStretch);
  };
  if (progress) progress(0, samples.count);
  RunBlocks(
      static_cast<int32_t>(stretches), threads,
      [&](int32_t stretch) {
        // Local to the stretch and indexed from its first sample; `each_stretch` must copy what it
        // wants to keep.
        std::vector<long double> phases(kFoldStretch);
        size_t first = 0, last = 0;
        range(stretch, first, last);
        for (size_t i = first; i < last; ++i) {
          const long double q = (samples.Time(i) - epoch) / period;
          // The stretch is still finished; the flag is acted on only after the run.
          if (!std::isfinite(q)) unfoldable = true;
          const long double phase = PhaseOfQuotient(q);
          phases[i - first] = phase;
          bins[i] = static_cast<uint8_t>(PhaseBin(phase));
        }
        if (each_stretch) each_stretch(first, last, phases.data());
      },
      [&](int32_t stretch) {
        // The sums in list order; the counts as whole numbers, which the
        // extended counts equal.
        size_t first = 0, last = 0;
        range(stretch, first, last);
        for (size_t i = first; i < last; ++i) {
          const long double m = samples.Magnitude(i);
          if (!IsOrdinaryEstimate(m)) continue;
          ++counts[bins[i]];
          curve.Sum[bins[i]] += m;
        }
        if (progress) progress(last, samples.count);
      });
  // Sums may already have been added by now, so the curve is cleared again.
  if (unfoldable) {
    curve = MeanCurve{};
    return false;
  }
  for (int bin = 0; bin <= kPhaseBins; ++bin) curve.Count[bin] = static_cast<long double>(counts[bin]);
  return true;
}

bool FoldSamples(const SampleSpan& samples, long double epoch, long double period, std::vector<long double>& phases,
                 MeanCurve& curve, unsigned threads, const FoldProgress& progress) {
  // Sized before the run, so that workers can copy their stretches into separate ranges without
  // the vector moving.
  phases.assign(samples.count, 0);
  const bool folded = FoldSamples(
      samples, epoch, period, curve, threads,
      [&](size_t first, size_t last, const long double* stretch) { std::copy(stretch, stretch + (last - first), phases.begin() + static_cast<std::ptrdiff_t>(first)); },
      progress);
  if (!folded) phases.clear();
  return folded;
}
