// The Discrete Fourier Transform search: the normalised power of the
// centred magnitudes at the frequency of a trial period, and the running
// top of the power scale.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "analysis/period_search.h"
#include "analysis/samples.h"
#include "core/constants.h"  // kTwoPi

// The centred observations with a magnitude, prepared once. The extended
// formula reads the samples in place; the fast sums read 16 bytes an
// observation: its time as a double and a float that hold it exactly, and
// the entry of its magnitude in the table of the different magnitudes.
struct DftSeries {
  SampleSpan samples;                 // the centred list, read in place; must outlive the series
  std::vector<double> t_hi;           // padded to a multiple of 16
  std::vector<float> t_lo;            // t - t_hi
  std::vector<uint32_t> value_of;     // entry of each observation's magnitude; the padding has entry 0
  std::vector<double> values;         // the different magnitudes rounded to double; entry 0 is 0
  int32_t count = 0;                  // n, a 32-bit count
  bool varied = false;                // not all the magnitudes are equal
  long double squares = 0;            // Q, the sum of m^2
  long double power_norm = 0;         // (n - 1) / (n Q)
  long double sum_abs_m = 0, sum_abs_mt = 0;  // for the error bounds of the fast sums
  long double largest_t = 0;
};

// Every observation whose centred magnitude is not 99 takes part.
DftSeries PrepareDft(const SampleSpan& samples, const PreparationProgress& progress = {});

// At least two observations, not all of one magnitude.
bool DftPossible(const DftSeries& series);

// The power formula in extended arithmetic, term by term in list order.
long double DftPowerExtended(const DftSeries& series, long double period);

// The power with double-precision sines and cosines summed plainly, and a
// bound on its distance from DftPowerExtended.
PeriodValue DftPowerFast(const DftSeries& series, long double period);
// The same sines and cosines summed with the rounding error of every
// product and addition carried along: a far tighter bound, for about one
// and a half times the cost.
PeriodValue DftPowerCompensated(const DftSeries& series, long double period);

// True when a power within `bound` of `power` may print otherwise.
bool PrintedPowerInDoubt(long double power, long double bound);

// The power a result line prints: the fast one where its bound decides the
// printed text, else the compensated one where that bound decides it, else
// the extended value itself (exact).
PeriodValue DftPower(const DftSeries& series, long double period);

// PowerTop after one more power: when the power exceeds it, it becomes
// Trunc(1.25 power). After the last power it is raised by 1.
int32_t RaisePowerTop(int32_t power_top, long double power);
int32_t FinishPowerTop(int32_t power_top);

// True when a value's bound leaves in doubt whether it raises `power_top`
// or what it raises it to (an exact value is never in doubt).
bool PowerTopRaiseInDoubt(const PeriodValue& value, int32_t power_top);
// `value` (from DftPower) where it decides the raise of `power_top`, else
// the compensated power where that decides it, else the extended one.
PeriodValue DftPowerForPowerTop(const DftSeries& series, long double period, const PeriodValue& value,
                                int32_t power_top);
