// Timing every cycle.
#include "analysis/cycle_timings.h"

#include <algorithm>
#include <cmath>

#include "analysis/kwee_van_woerden.h"
#include "core/number_text.h"

namespace {

// Sorts the ordinary estimates by time, finds the cycles whose predicted times they span, and
// walks those cycles with a window that moves forward over the sorted list. Each window that holds
// enough estimates is copied with times relative to a whole day and passed to one of two fits. A
// cycle ends either in the kept list or in one skip count, so together these add up to the cycles
// tried. The texts are indexed by the numeric value of the skip reason and must stay in the order
// of the enum.
constexpr const char* kSkipTexts[kCycleSkipKinds] = {
    "too few obs",     // TooFew
    "no fit",          // NoFit
    "wrong kind",      // WrongKind
    "outside window",  // OutsideWindow
    "no error",        // NoError
};

// The ordinary estimates sorted by time (read in place order; most stores
// are in time order already, so the sort is skipped then).
std::vector<PickSlot> SortedEstimates(const SampleSpan& samples) {
  std::vector<PickSlot> points;
  points.reserve(samples.count);
  for (size_t i = 0; i < samples.count; ++i) {
    const long double m = samples.Magnitude(i);
    if (IsOrdinaryEstimate(m)) points.push_back({samples.Time(i), m});
  }
  const auto earlier = [](const PickSlot& a, const PickSlot& b) { return a.time < b.time; };
  // The stable sort leaves estimates of equal time in the order of the samples.
  if (!std::is_sorted(points.begin(), points.end(), earlier)) std::stable_sort(points.begin(), points.end(), earlier);
  return points;
}

bool TimeSpan(const SampleSpan& samples, long double& first, long double& last) {
  bool any = false;
  for (size_t i = 0; i < samples.count; ++i) {
    if (!IsOrdinaryEstimate(samples.Magnitude(i))) continue;
    const long double t = samples.Time(i);
    // The first ordinary estimate sets both ends, whatever the caller's variables held before.
    if (!any || t < first) first = t;
    if (!any || t > last) last = t;
    any = true;
  }
  return any;
}

bool RangeOf(long double first_time, long double last_time, long double period, long double epoch, int64_t& first,
             int64_t& last) {
  // The negated comparison also refuses a period that is not a number.
  if (!(period > 0) || !std::isfinite(period) || !std::isfinite(epoch)) return false;
  // Times 103 to 128 with epoch 100 and period 10 give 0.3 and 2.8, so cycles 1 to 2. When no
  // predicted time falls between the ends, `to` is below `from` and the range is refused.
  const long double from = std::ceil((first_time - epoch) / period);
  const long double to = std::floor((last_time - epoch) / period);
  if (!std::isfinite(from) || !std::isfinite(to) || to < from || to - from + 1 > kMostCycles) return false;
  first = static_cast<int64_t>(from);
  last = static_cast<int64_t>(to);
  return true;
}

}  // namespace

const char* CycleSkipText(CycleSkip reason) { return kSkipTexts[static_cast<int>(reason)]; }

bool CycleRange(const SampleSpan& samples, long double period, long double epoch, int64_t& first, int64_t& last) {
  long double first_time = 0, last_time = 0;
  return TimeSpan(samples, first_time, last_time) && RangeOf(first_time, last_time, period, epoch, first, last);
}

bool TimeEveryCycle(const SampleSpan& samples, const CycleTimingRequest& request, CycleTimings& result,
                    const std::function<void(int64_t done, int64_t total)>& progress) {
  result = CycleTimings{};
  const std::vector<PickSlot> points = SortedEstimates(samples);
  if (points.empty() ||
      !RangeOf(points.front().time, points.back().time, request.period, request.epoch, result.first_cycle,
               result.last_cycle))
    return false;
  const long double half = request.half_width * request.period;
  const int64_t total = result.last_cycle - result.first_cycle + 1;
  std::vector<PickSlot> window;
  // The period is positive, so window starts rise with the cycle and `start` need not go back. The
  // end is searched again from `start` each time, because windows overlap when half_width exceeds
  // 0.5.
  size_t start = 0;  // the first estimate not before the current window
  for (int64_t e = result.first_cycle; e <= result.last_cycle; ++e) {
    const int64_t done = e - result.first_cycle;
    if (progress && done % 256 == 0) progress(done, total);
    ++result.cycles;
    const long double predicted = request.epoch + static_cast<long double>(e) * request.period;
    const long double from = predicted - half, to = predicted + half;
    while (start < points.size() && points[start].time < from) ++start;
    size_t end = start;
    while (end < points.size() && points[end].time <= to) ++end;
    const int32_t count = static_cast<int32_t>(end - start);
    CycleSkip skip = CycleSkip::TooFew;
    // The second test keeps `points[start]` valid when least_count is zero or negative and the
    // window is empty.
    if (count >= request.least_count && count > 0) {
      // Times from a whole day before the first, as the lightcurve's F3 counts them.
      const long double origin = Trunc(points[start].time - 1);
      window.clear();
      for (size_t i = start; i < end; ++i) window.push_back({points[i].time - origin, points[i].magnitude});
      ExtremumTiming timing;
      std::string reason;
      const bool fitted = request.method == TimingMethod::KweeVanWoerden
                              ? TimeByKweeVanWoerden(window.data(), count, origin, timing, reason)
                              : TimeExtremum(window.data(), count, origin, timing, reason);
      if (!fitted) {
        skip = CycleSkip::NoFit;
      } else if ((timing.Kind == 'M') != request.maxima) {
        skip = CycleSkip::WrongKind;
      } else if (!(timing.Time >= from && timing.Time <= to)) {
        // A fitted time that is not a number also lands here, since the range test is negated.
        skip = CycleSkip::OutsideWindow;
      } else if (!timing.ErrorKnown || !std::isfinite(timing.Error)) {
        skip = CycleSkip::NoError;
      } else {
        result.kept.push_back({e, timing, count, timing.Time - predicted});
        // Passes over the skip count below, which is for cycles without a kept timing.
        continue;
      }
    }
    ++result.skipped[static_cast<int>(skip)];
  }
  if (progress) progress(total, total);
  return true;
}
