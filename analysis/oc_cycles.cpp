// The arithmetic of the O-C diagram.
#include "analysis/oc_cycles.h"

#include <cmath>
#include <limits>

#include "core/constants.h"
#include "core/number_text.h"

// Takes timings from text to their places on the diagram. Parsed times widen a TimingRange, whose
// span and a trial period give the number of cycles and from that the pages. OcCycleOf places a
// single time against an epoch and period, and needs a period other than 0 because it divides by
// it without a test.
bool ParseTimingLine(std::string_view line, TimingRecord& timing) {
  std::string_view rest;
  long double time = 0;
  if (!ParseLeadingReal(line, time, rest) || !(std::fabs(time) <= kJulianDayLimit)) return false;
  timing = TimingRecord{};
  timing.Time = time;
  long double error = 0;
  std::string_view after_error;
  if (ParseLeadingReal(rest, error, after_error)) {
    if (!(error >= 0 && error <= kJulianDayLimit)) error = 0;  // no uncertainty that means anything
    timing.Error = error;
    rest = after_error;
  }
  const size_t mark = rest.find_first_not_of(" \t\r");
  if (mark != std::string_view::npos) timing.Kind = rest[mark];
  return true;
}

void AddToRange(TimingRange& range, long double time) {
  if (range.Count == 0 || time < range.Epoch) range.Epoch = time;
  if (range.Count == 0 || time > range.Latest) range.Latest = time;
  ++range.Count;
}

bool CycleCountFor(const TimingRange& range, long double period, int32_t& cycle_count) {
  if (!(period > 0) || !std::isfinite(period)) return false;
  const long double cycles = std::trunc(std::fabs(range.Latest - range.Epoch) / period) + 1;
  // Tested before the cast, since converting a value beyond int32_t is undefined; the negated form
  // also turns away NaN.
  if (!(cycles <= std::numeric_limits<int32_t>::max())) return false;
  cycle_count = static_cast<int32_t>(cycles);
  return true;
}

int32_t OcPageCountFor(int32_t cycle_count) { return cycle_count / kCyclesPerPage + 1; }

OcCycle OcCycleOf(long double time, long double epoch, long double period) {
  OcCycle oc;
  oc.Cycle = (time - epoch) / period;
  oc.Nearest = RoundHalfEven(oc.Cycle);
  // With epoch 100, period 2 and time 105.2, Cycle is 2.6, Nearest 3 and Days -0.8: an early
  // timing.
  oc.Days = (oc.Cycle - static_cast<long double>(oc.Nearest)) * period;
  return oc;
}
