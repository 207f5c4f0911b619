// Phase Dispersion Minimization: for a trial period the observations are
// folded, sorted into the ten phase bins of two covers of five bins each,
// and the mean variance in the bins is divided by the overall variance.
// Every value is the extended evaluation of the formula in list order,
// bit for bit; only the choice of bin is sped up, and it is checked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/period_search.h"
#include "analysis/samples.h"

// The centred observations as the search reads them, prepared once: 16
// bytes an observation taken, and 32 for each different magnitude.
struct PdmSeries {
  // |t - t0| of each observation taken, in list order, exactly as the sum
  // of a double and a float; padded with 0 to a multiple of 4.
  std::vector<double> distance_d;
  std::vector<float> distance_lo;
  // The different centred magnitudes, each m and m^2 held exactly as the
  // sum of two doubles (high, low, high, low), and each observation's entry.
  std::vector<double> values;
  std::vector<uint32_t> value_of;
  int32_t count = 0;                  // observations taken
  bool varied = false;                // not all their magnitudes are equal
  long double variance0 = 0;          // the variance of accumulator 0
  long double largest_distance = 0;

  // Where every magnitude lies on a grid of thousandths from the first one
  // (magnitudes of at most three decimals, centred), m = base + key / 1000
  // + r with |r| <= grid_residual: each different magnitude's key packed
  // with a count (count << grid_shift + key) and its square, so that the
  // bins' sums are exact integer sums in any order.
  bool on_grid = false;
  int grid_shift = 0;
  long double grid_base = 0, grid_residual = 0;
  std::vector<int64_t> grid_packed, grid_square;

  long double Distance(size_t j) const { return static_cast<long double>(distance_d[j]) + distance_lo[j]; }
};

// From the centred times and magnitudes of the whole list: t0 is the first
// time whatever its magnitude; an observation is taken when its magnitude
// is neither 99 nor below -5.
PdmSeries PreparePdm(const SampleSpan& samples, const PreparationProgress& progress = {});

// At least two observations, not all of one magnitude.
bool PdmPossible(const PdmSeries& series);

// The phase tenth q = Trunc(10 Frac(distance / period)) in extended arithmetic.
int PhaseTenth(long double distance, long double period);

// Work space of one thread: the list is taken a stretch of at most
// kPdmStretch observations at a time, so its size does not grow with the list.
constexpr int32_t kPdmStretch = 4092;
struct PdmScratch {
  std::vector<uint8_t> tenth;
  std::vector<uint32_t> cover_a, cover_b;  // the value entries of each cover, bin after bin
};

// Theta of one trial period. `fast_phases` lets the bins be found in double
// precision wherever that provably gives the extended result.
long double PdmTheta(const PdmSeries& series, long double period, PdmScratch& scratch, bool fast_phases = true);

// Theta from the exact integer sums of a series on its grid, with a bound
// on its distance from the extended evaluation (PdmTheta); a series off the
// grid gives the extended evaluation itself.
PeriodValue PdmThetaFromSums(const PdmSeries& series, long double period, PdmScratch& scratch);
// Whether a theta within `bound` of `theta` may give another result line or
// another bar height (Trunc(180 theta)) than theta.
bool PrintedThetaInDoubt(long double theta, long double bound);
// The search's theta: from the integer sums where that provably gives the
// extended evaluation's line and bar, else the extended evaluation.
PeriodValue PdmValue(const PdmSeries& series, long double period, PdmScratch& scratch);
