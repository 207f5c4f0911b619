// Timing every maximum or minimum of a series at once: for each cycle of
// given elements, the estimates in a window around the predicted time are
// fitted (the lightcurve's parabola or Kwee-van Woerden), and the timing is
// kept or counted as skipped by reason.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/extremum_fit.h"
#include "analysis/samples.h"

struct CycleTimingRequest {
  bool maxima = true;          // true: maxima (brightest points), false: minima
  long double period = 0;      // days
  long double epoch = 0;       // JD of one extremum of the asked kind
  long double half_width = 0.1L;  // of the window, as a fraction of the period
  int32_t least_count = 10;    // ordinary estimates a window needs
  TimingMethod method = TimingMethod::Parabola;
};

// Why a cycle gave no timing.
enum class CycleSkip { TooFew, NoFit, WrongKind, OutsideWindow, NoError };
constexpr int kCycleSkipKinds = 5;
// "too few obs", "no fit", ... for the summary line.
const char* CycleSkipText(CycleSkip reason);

struct CycleTiming {
  int64_t cycle = 0;           // E: the predicted time is epoch + E * period
  ExtremumTiming timing;
  int32_t count = 0;           // estimates in the window
  long double oc = 0;          // observed minus predicted, days
};

struct CycleTimings {
  std::vector<CycleTiming> kept;
  int64_t skipped[kCycleSkipKinds] = {};
  int64_t cycles = 0;          // cycles tried
  int64_t first_cycle = 0, last_cycle = -1;
};

// The most cycles one run tries; more would not fit the table.
constexpr int64_t kMostCycles = 10'000'000;

// The cycles E whose predicted time epoch + E * period lies between the
// first and the last ordinary estimate. False when there is none or more
// than kMostCycles (or the elements are not finite and positive).
bool CycleRange(const SampleSpan& samples, long double period, long double epoch, int64_t& first, int64_t& last);

// Given: the samples in any order (only ordinary estimates are used) and the
// request. Returned: the kept timings in cycle order, the skipped cycles by
// reason. A timing is kept when the window holds at least least_count
// estimates, the fit gives an extremum of the asked kind inside the window,
// and its error is known and finite. `progress(done, total)` is called now
// and then (also when work is slow, so the caller may keep a window alive).
// False, with nothing timed, when CycleRange is false.
bool TimeEveryCycle(const SampleSpan& samples, const CycleTimingRequest& request, CycleTimings& result,
                    const std::function<void(int64_t done, int64_t total)>& progress = {});
