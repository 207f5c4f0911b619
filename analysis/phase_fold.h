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

// Folds every sample: its phase into `phases` (one per sample, in order) and
// each ordinary estimate into `curve` (fainter-than estimates and samples
// without a magnitude never enter it). False, with nothing folded, when the
// period is 0 or a quotient (time - epoch) / period is not finite.
//
// The phases are found on `threads` workers, a stretch of kFoldStretch
// samples at a time, while the calling thread adds each stretch to the mean
// curve in list order (so the curve does not depend on the threads) and
// calls `progress` (when given) with the samples folded so far.
constexpr size_t kFoldStretch = 1 << 13;
using FoldProgress = std::function<void(size_t folded, size_t total)>;
bool FoldSamples(const SampleSpan& samples, long double epoch, long double period, std::vector<long double>& phases,
                 MeanCurve& curve, unsigned threads = 1, const FoldProgress& progress = {});
