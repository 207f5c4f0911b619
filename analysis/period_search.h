// What the two period searches share: the trial periods, the arithmetic of
// centring the observations on their means, the text of the result files,
// and the run that spreads the trial periods over worker threads and hands
// the results back in order.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Trial period i (1 ... IntervalCount) is Shortest + (Range * i) /
// IntervalCount in extended arithmetic, for any range: a range of whole
// days gives its products as whole numbers, exactly.
struct PeriodGrid {
  long double Shortest = 0;
  long double Range = 0;      // longest - shortest, in days
  int32_t IntervalCount = 1;  // 1 ... 10000
};
long double TrialPeriod(const PeriodGrid& grid, int32_t i);
// A range of a whole number of days (0 included), below 2^31 days.
bool WholeDayRange(const PeriodGrid& grid);

// A centred Julian Day and a centred magnitude: no magnitude stays 99, a
// fainter-than estimate (below -5) becomes 99, any other one is made
// relative to the mean.
long double CentredJD(long double jd, long double mean_jd);
long double CentredMagnitude(long double magnitude, long double mean_mag);

// The result file: three header lines, then one line a trial period, each
// ending in CR LF. The range stands in whole days when it is whole, else in
// the 23-character exponent form.
std::string SpectrumHeader(const PeriodGrid& grid);
std::string ThetaLine(long double theta);  // 4 decimals, at least 5 characters
std::string PowerLine(long double power);  // 3 decimals, at least 6 characters

// The statistic of one trial period. A value that is not exact comes with a
// bound on its distance from the extended evaluation of the formula.
struct PeriodValue {
  long double value = 0;
  long double bound = 0;
  bool exact = true;
};

// Computes the values of trial periods first ... last (1-based, inclusive).
using PeriodBlock = std::function<void(int32_t first, int32_t last, PeriodValue* out)>;
// Receives trial period i's value, on the calling thread, for i = 1, 2, ...
using PeriodDelivery = std::function<void(int32_t i, const PeriodValue& value)>;

// Runs `compute` over the trial periods 1 ... count on `threads` worker
// threads, in blocks taken in order, while the calling thread hands each
// value to `deliver` in period order as soon as it is there. Each value is
// computed on its own, so what is delivered does not depend on the number
// of threads. While the next value is not there, `waiting` (when given) is
// called on the calling thread every 20 ms. Whatever `deliver`, `waiting` or
// a worker throws stops and joins every worker before it reaches the caller.
void RunPeriodSearch(int32_t count, unsigned threads, const PeriodBlock& compute, const PeriodDelivery& deliver,
                     const std::function<void()>& waiting = {});
