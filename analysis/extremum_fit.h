// Timing a maximum or minimum: m = A t^2 + B t + C fitted by least squares
// to observations picked around the extremum, the time of its vertex with
// the standard error, and the line the timings file keeps for it.
#pragma once
#include <cstdint>
#include <string>

struct PickSlot {
  long double time = 0, magnitude = 0;
};

// m = A t^2 + B t + C through the points, by Cramer's rule on the normal
// equations. Delta is their determinant; the sums are kept for the error.
struct QuadraticFit {
  long double A = 0, B = 0, C = 0;
  int32_t n = 0;
  long double Delta = 0;
  long double St = 0, St2 = 0, St3 = 0, St4 = 0;
};
QuadraticFit FitQuadratic(const PickSlot* slots, int count);

// How a timing was made: the least-squares parabola, or the method of Kwee
// and van Woerden (analysis/kwee_van_woerden.h).
enum class TimingMethod { Parabola, KweeVanWoerden };

struct ExtremumTiming {
  long double Time = 0;   // JD
  long double Error = 0;  // days; 0 when it cannot be estimated
  bool ErrorKnown = false;  // false with exactly three points
  char Kind = 'M';        // 'M' maximum (magnitudes at a minimum), 'm' minimum
  TimingMethod Method = TimingMethod::Parabola;
};

// The timing of the extremum of the picked points, whose times are counted
// from `origin`. False with a reason when no parabola with a vertex can be
// fitted (fewer than three different times, a straight line, ...).
bool TimeExtremum(const PickSlot* slots, int count, long double origin, ExtremumTiming& timing,
                  std::string& reason);

// One line of the timings file, CR LF at the end: time, error and kind
// mark, and after the mark "  KvW" for a Kwee-van Woerden timing (a
// parabola's line ends at the mark, as it always has; readers that take the
// first character after the error as the kind read both).
std::string TimingLine(const ExtremumTiming& timing);
