// Folding observations on a trial period: the phase of a time, and the mean
// lightcurve of 20 phase bins over the cycle.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/samples.h"

// The phase in [0, 1] of `time` folded on `period` from `epoch`: the fraction
// of q = (time - epoch) / period, plus 1 when q is negative. It is 1.0 only
// for a time a whole number of periods before the epoch (after it, with a
// negative period, which folds the cycle the other way round).
long double FoldPhase(long double time, long double epoch, long double period);
// The same phase from the quotient q itself.
long double PhaseOfQuotient(long double q);

// Bins 0 to 19 are the phase bins of width 0.05; bin 20 only collects phase
// exactly 1.0 and is never shown.
constexpr int kPhaseBins = 20;
struct MeanCurve {
  long double Count[kPhaseBins + 1] = {};
  long double Sum[kPhaseBins + 1] = {};
};
// Trunc(20 phase), 0 to 20 for a phase in [0, 1].
int PhaseBin(long double phase);
void AddToMeanCurve(MeanCurve& curve, long double phase, long double magnitude);
// The mean magnitude of a bin; false for an empty one.
bool BinMean(const MeanCurve& curve, int bin, long double& mean);

// Folds every sample on `threads` workers, a stretch of kFoldStretch
// samples at a time: `each_stretch` receives, on a worker, the phases of
// samples first ... last - 1; the calling thread adds each ordinary
// estimate to `curve` in list order (fainter-than estimates and samples
// without a magnitude never enter it; the curve does not depend on the
// threads) and calls `progress` (when given) with the samples folded so far.
// False, with the curve empty, when the period is 0 or a quotient
// (time - epoch) / period is not finite; what `each_stretch` received is
// then not to be used.
constexpr size_t kFoldStretch = 1 << 13;
using FoldedStretch = std::function<void(size_t first, size_t last, const long double* phases)>;
using FoldProgress = std::function<void(size_t folded, size_t total)>;
bool FoldSamples(const SampleSpan& samples, long double epoch, long double period, MeanCurve& curve,
                 unsigned threads, const FoldedStretch& each_stretch, const FoldProgress& progress = {});

// The same with every sample's phase into `phases` (one per sample, in
// order; empty when the period is refused).
bool FoldSamples(const SampleSpan& samples, long double epoch, long double period, std::vector<long double>& phases,
                 MeanCurve& curve, unsigned threads = 1, const FoldProgress& progress = {});
