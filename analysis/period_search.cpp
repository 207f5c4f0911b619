// Trial periods, centring, result lines and the threaded run of a search.
#include "analysis/period_search.h"

#include <algorithm>
#include <vector>

#include "analysis/block_run.h"
#include "analysis/samples.h"
#include "core/number_text.h"

namespace {

constexpr int32_t kBlockPeriods = 8;  // trial periods a worker takes at a time

}  // namespace

long double TrialPeriod(const PeriodGrid& grid, int32_t i) {
  // For a whole-day range the product is a whole number below 2^45, held
  // exactly by the 64-bit mantissa: the periods of whole-day searches are
  // those of an integer product.
  return grid.Shortest + (grid.Range * i) / grid.IntervalCount;
}

bool WholeDayRange(const PeriodGrid& grid) {
  return grid.Range >= 0 && grid.Range < 2147483648.0L && grid.Range == Int(grid.Range);
}

long double CentredJD(long double jd, long double mean_jd) { return jd - mean_jd; }

long double CentredMagnitude(long double magnitude, long double mean_mag) {
  if (!IsOrdinaryEstimate(magnitude)) return NoMagnitude;
  return magnitude - mean_mag;
}

std::string SpectrumHeader(const PeriodGrid& grid) {
  const std::string range = WholeDayRange(grid) ? IntText(Trunc(grid.Range)) : ExpText(grid.Range);
  return ExpText(grid.Shortest) + "\r\n" + range + "\r\n" + IntText(grid.IntervalCount) + "\r\n";
}

std::string ThetaLine(long double theta) { return RealText(theta, 5, 4) + "\r\n"; }

std::string PowerLine(long double power) { return RealText(power, 6, 3) + "\r\n"; }

void RunPeriodSearch(int32_t count, unsigned threads, const PeriodBlock& compute, const PeriodDelivery& deliver,
                     const std::function<void()>& waiting) {
  if (count <= 0) return;
  std::vector<PeriodValue> values(static_cast<size_t>(count));
  const auto periods = [count](int32_t block, int32_t& first, int32_t& last) {
    first = block * kBlockPeriods + 1;
    last = std::min(count, first + kBlockPeriods - 1);
  };
  RunBlocks(
      (count + kBlockPeriods - 1) / kBlockPeriods, threads,
      [&](int32_t block) {
        int32_t first = 0, last = 0;
        periods(block, first, last);
        compute(first, last, values.data() + (first - 1));
      },
      [&](int32_t block) {
        int32_t first = 0, last = 0;
        periods(block, first, last);
        for (int32_t i = first; i <= last; ++i) deliver(i, values[static_cast<size_t>(i - 1)]);
      },
      waiting);
}
