// Phase Dispersion Minimization: for a trial period the observations are
// folded, sorted into the ten phase bins of two covers of five bins each,
// and the mean variance in the bins is divided by the overall variance.
// Every value is the extended evaluation of the formula in list order,
// bit for bit; only the choice of bin is sped up, and it is checked.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The centred observations as the search reads them, prepared once.
struct PdmSeries {
  std::vector<long double> distance;  // |t - t0| of each observation taken, in list order
  std::vector<double> distance_d;     // distance rounded to double, padded to a multiple of 4
  // The different centred magnitudes, each m and m^2 held exactly as the
  // sum of two doubles (high, low, high, low), and each observation's entry.
  std::vector<double> values;
  std::vector<uint32_t> value_of;
  int32_t count = 0;                  // observations taken
  bool varied = false;                // not all their magnitudes are equal
  long double variance0 = 0;          // the variance of accumulator 0
  long double largest_distance = 0;
};

// From the centred times and magnitudes of the whole list: t0 is the first
// time whatever its magnitude; an observation is taken when its magnitude
// is neither 99 nor below -5.
PdmSeries PreparePdm(const long double* jd, const long double* mag, size_t count);

// At least two observations, not all of one magnitude.
bool PdmPossible(const PdmSeries& series);

// The phase tenth q = Trunc(10 Frac(distance / period)) in extended arithmetic.
int PhaseTenth(long double distance, long double period);

// Work space of one thread, reused from period to period.
struct PdmScratch {
  std::vector<uint8_t> tenth;
  std::vector<uint32_t> cover_a, cover_b;  // the value entries of each cover, bin after bin
};

// Theta of one trial period. `fast_phases` lets the bins be found in double
// precision wherever that provably gives the extended result.
long double PdmTheta(const PdmSeries& series, long double period, PdmScratch& scratch, bool fast_phases = true);
