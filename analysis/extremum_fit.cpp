// The least-squares parabola through picked observations and the timing of
// its vertex.
#include "analysis/extremum_fit.h"

#include <cmath>

#include "core/number_text.h"

// Turns picked observations into a timed extremum and its line of text. TimeExtremum first counts
// the different times, then lets FitQuadratic gather the power sums and solve for the curve, and
// takes the vertex from A and B. The sums and Delta come back in the QuadraticFit, so the error
// step reuses them instead of summing again.
QuadraticFit FitQuadratic(const PickSlot* slots, int count) {
  QuadraticFit f;
  long double sm = 0, smt = 0, smt2 = 0;
  for (int i = 0; i < count; ++i) {
    const long double t = slots[i].time, m = slots[i].magnitude;
    const long double t2 = t * t;
    f.St += t, f.St2 += t2, f.St3 += t2 * t, f.St4 += t2 * t2;
    sm += m, smt += m * t, smt2 += m * t2;
  }
  f.n = count;
  const long double n = count, s1 = f.St, s2 = f.St2, s3 = f.St3, s4 = f.St4;
  f.Delta = n * s2 * s4 + 2 * s1 * s2 * s3 - s1 * s1 * s4 - s2 * s2 * s2 - n * s3 * s3;
  // A zero Delta leaves A, B and C at 0, and TimeExtremum tests Delta to reject such a fit. Times
  // -1, 0, 1 give s1 = s3 = 0, s2 = s4 = 2 and Delta = 3*2*2 - 2^3 = 4.
  if (f.Delta == 0) return f;
  f.A = (smt2 * (n * s2 - s1 * s1) + smt * (s1 * s2 - n * s3) + sm * (s1 * s3 - s2 * s2)) / f.Delta;
  f.B = (smt2 * (s1 * s2 - n * s3) + smt * (n * s4 - s2 * s2) + sm * (s2 * s3 - s1 * s4)) / f.Delta;
  f.C = (smt2 * (s1 * s3 - s2 * s2) + smt * (s2 * s3 - s1 * s4) + sm * (s2 * s4 - s3 * s3)) / f.Delta;
  return f;
}

bool TimeExtremum(const PickSlot* slots, int count, long double origin, ExtremumTiming& timing,
                  std::string& reason) {
  // Three different times are needed; with two, Delta comes out as
  // rounding noise rather than 0, so they are counted.
  int distinct = 0;
  for (int i = 0; i < count && distinct < 3; ++i) {
    bool seen = false;
    for (int j = 0; j < i; ++j) seen = seen || slots[j].time == slots[i].time;
    if (!seen) ++distinct;
  }
  if (distinct < 3) {
    reason = "Pick obs at 3 or more different times (F2)";
    return false;
  }
  const QuadraticFit f = FitQuadratic(slots, count);
  if (f.Delta == 0 || f.A == 0 || !std::isfinite(f.A) || !std::isfinite(f.B)) {
    reason = "No max/min: the picked obs lie on a straight line";
    return false;
  }
  timing.Time = origin - f.B / (2 * f.A);
  // Magnitudes fall as brightness grows, so a parabola opening upwards (A > 0) is brightest at its
  // vertex.
  timing.Kind = f.A >= 0 ? 'M' : 'm';
  timing.Method = TimingMethod::Parabola;
  timing.Error = 0;
  timing.ErrorKnown = count > 3;
  if (timing.ErrorKnown) {
    // Standard error of -B / 2A from the covariance s^2 (M^-1) of the fit,
    // M the normal-equation matrix, over its (A, B) block.
    long double rss = 0;
    for (int i = 0; i < count; ++i) {
      const long double t = slots[i].time;
      const long double r = slots[i].magnitude - (f.A * t * t + f.B * t + f.C);
      rss += r * r;
    }
    // Three coefficients come from the data, leaving count - 3 degrees of freedom; the ErrorKnown
    // test keeps the divisor at 1 or more.
    const long double s2 = rss / (count - 3);
    const long double n = count;
    const long double vaa = s2 * (f.St2 * n - f.St * f.St) / f.Delta;
    const long double vab = s2 * (f.St * f.St2 - n * f.St3) / f.Delta;
    const long double vbb = s2 * (f.St4 * n - f.St2 * f.St2) / f.Delta;
    // Partial derivatives of -B / 2A by A and by B, which carry the covariance over to the vertex
    // time.
    const long double ga = f.B / (2 * f.A * f.A), gb = -1 / (2 * f.A);
    const long double variance = ga * ga * vaa + 2 * ga * gb * vab + gb * gb * vbb;
    timing.Error = variance > 0 ? std::sqrt(variance) : 0;
  }
  // timing is already overwritten here, so its fields count only when the result is true.
  if (!std::isfinite(timing.Time) || !std::isfinite(timing.Error)) {
    reason = "No max/min from these obs";
    return false;
  }
  return true;
}

std::string TimingLine(const ExtremumTiming& timing) {
  const char* method = timing.Method == TimingMethod::KweeVanWoerden ? "  KvW" : "";
  return ExpText(timing.Time) + "  " + ExpText(timing.Error) + "  " + timing.Kind + method + "\r\n";
}
