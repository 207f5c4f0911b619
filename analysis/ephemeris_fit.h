// The ephemeris from the O-C diagram: a least-squares line, or a parabola,
// through the O-C values of the timings against their cycle numbers, which
// corrects the epoch and the period the diagram was drawn with and gives
// the rate at which the period changes.
#pragma once
#include <cstdint>

// One timing of the diagram: its cycle number E, its O-C in days and the
// uncertainty of its time in days (0, or anything not positive and finite,
// when it is not known).
struct OcPoint {
  long double Cycle = 0;
  long double Days = 0;
  long double Error = 0;
};

enum class EphemerisStatus {
  Fitted,
  TooFewTimings,  // fewer than 3 for the line, fewer than 4 for the parabola
  OneCycle,       // the timings do not spread over enough different cycles
};

// O-C(E) = a + b E (+ c E^2), in days, days a cycle and days a cycle squared.
// With the elements (T0, P) the diagram was drawn with, T0 + a is the
// corrected epoch and P + b the corrected period; the period changes by
// dP/dE = 2c days a cycle.
struct EphemerisFit {
  EphemerisStatus Status = EphemerisStatus::TooFewTimings;
  bool Quadratic = false;
  bool Weighted = false;  // by 1 / error^2: only when every timing has an error
  int32_t Count = 0;
  long double Coefficient[3] = {};     // a, b, c (c stays 0 for the line)
  long double StandardError[3] = {};
  long double ReducedChiSquare = 0;    // weighted fits only: chi^2 / (n - terms)
  long double RmsDays = 0;             // of the residuals, unweighted
};

// Given: the points, their count, and whether the quadratic term is fitted.
// Returned: the fit. Method: the normal equations in the cycle number
// centred on its (weighted) mean and scaled to [-1, 1], solved by the
// inverse of their matrix, and the coefficients and their covariance carried
// back to E. Notes: the standard errors are the covariance's diagonal scaled
// by the scatter of the residuals: by chi^2 / (n - terms) unweighted, and by
// the reduced chi-square where it exceeds 1 when weighted, so that timings
// whose errors are too small do not make the elements look better than their
// scatter allows. Needs n >= 3 (line) or n >= 4 (parabola): one degree of
// freedom at least, or no error can be stated.
EphemerisFit FitEphemeris(const OcPoint* points, int64_t count, bool quadratic);

// dP/dE in days a cycle at period P (days) as seconds a year:
// dP/dt = (dP/dE) / P, times the seconds of a Julian year.
long double PeriodChangeSecondsPerYear(long double days_per_cycle, long double period_days);
