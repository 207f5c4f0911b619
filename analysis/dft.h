// The Discrete Fourier Transform search: the normalised power of the
// centred magnitudes at the frequency of a trial period, and the running
// top of the power scale.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/period_search.h"
#include "core/constants.h"  // kTwoPi

// The centred observations with a magnitude, prepared once.
struct DftSeries {
  std::vector<long double> t, m;    // in list order
  std::vector<double> t_hi, t_lo, m_d;  // t as a sum of two doubles, m rounded; padded with m = 0
  int32_t count = 0;                // n, a 32-bit count
  bool varied = false;              // not all the magnitudes are equal
  long double squares = 0;          // Q, the sum of m^2
  long double power_norm = 0;       // (n - 1) / (n Q)
  long double sum_abs_m = 0, sum_abs_mt = 0;  // for the error bound of the fast sums
  long double largest_t = 0;
};

// Every observation whose centred magnitude is not 99 takes part.
DftSeries PrepareDft(const long double* jd, const long double* mag, size_t count);

// At least two observations, not all of one magnitude.
bool DftPossible(const DftSeries& series);

// The power formula in extended arithmetic, term by term in list order.
long double DftPowerExtended(const DftSeries& series, long double period);

// The power with double-precision sines and cosines and a bound on its
// distance from DftPowerExtended; where the bound leaves the printed power
// in doubt, the extended value itself (exact).
PeriodValue DftPower(const DftSeries& series, long double period);

// PowerTop after one more power: when the power exceeds it, it becomes
// Trunc(1.25 power). After the last power it is raised by 1.
int32_t RaisePowerTop(int32_t power_top, long double power);
int32_t FinishPowerTop(int32_t power_top);
