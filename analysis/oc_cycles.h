// The arithmetic of the O-C diagram: reading a timing from its line, the
// epoch and the number of cycles the timings cover, each timing's cycle
// number and its difference from the calculated time.
#pragma once
#include <cstdint>
#include <string_view>

// One line of the timings file: the time of the maximum or minimum (JD), its
// uncertainty and the kind mark ('M' maximum, 'm' minimum; only the first
// character of the third field counts, so marks that say more still read).
// True when the first field is a number of -1E8 ... 1E8 (kJulianDayLimit);
// a missing, malformed, negative or larger uncertainty leaves Error 0 (not
// known) and a missing mark leaves Kind blank.
struct TimingRecord {
  long double Time = 0;
  long double Error = 0;
  char Kind = ' ';
};
bool ParseTimingLine(std::string_view line, TimingRecord& timing);

// The earliest and the latest of the timings, gathered one at a time.
struct TimingRange {
  long double Epoch = 0;   // the earliest timing of either kind
  long double Latest = 0;
  int32_t Count = 0;
};
void AddToRange(TimingRange& range, long double time);

// Each page of the diagram shows 30 cycles.
constexpr int32_t kCyclesPerPage = 30;
// CycleCount = Trunc(|latest - epoch| / period) + 1. False when the period
// is not positive or so short that the count does not fit 32 bits.
bool CycleCountFor(const TimingRange& range, long double period, int32_t& cycle_count);
// Trunc(cycle_count / 30) + 1.
int32_t OcPageCountFor(int32_t cycle_count);

// A timing's cycle number c = (time - epoch) / period, E the integer nearest
// to it (a half goes to the even neighbour), and O-C = (c - E) * period in
// days: positive for a late timing.
struct OcCycle {
  long double Cycle = 0;
  int64_t Nearest = 0;
  long double Days = 0;
};
OcCycle OcCycleOf(long double time, long double epoch, long double period);
