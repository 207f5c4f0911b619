// Precession of equatorial coordinates with the IAU 1976 angles (Lieske et
// al. 1977), after applying the proper motion over the interval.
#include "astro/precession.h"

#include <cmath>

#include "astro/calendar.h"
#include "core/constants.h"
#include "core/number_text.h"  // Trunc

namespace {

long double ArcsecondsToRad(long double arcsec) { return DegToRad(arcsec / 3600.0L); }

}  // namespace

// Given: an epoch as a decimal year. Returned: its JD, with the year
// fraction cut into twelfths (months), 365ths (days) and 8760ths (hours).
// A guard of 1e-9 day keeps a fraction that lands a hair below a whole
// month, day or hour from dropping a unit. A negative epoch is split from
// the year below it, so that month, day and hour stay in range.
long double EpochToJD(long double epoch_year) {
  const long double whole = std::floor(epoch_year);
  const int year = Trunc(whole);
  const long double f = epoch_year - whole + kClockGuardDays / 365.0L;
  const int month = Trunc(12.0L * f);
  const int day = Trunc(365.0L * (f - month / 12.0L));
  const int hour = Trunc(8760.0L * (f - month / 12.0L - day / 365.0L));
  return CalendarToJD(year, month + 1, day + 1, hour, 0, 0, 0);
}

// Given: the epochs E1 and E2 as decimal years, the position at E1 (right
// ascension h m s; declination d m s each carrying its sign) and the proper
// motion (s/yr in right ascension, arcsec/yr in declination).
// Returned: the position at E2, right ascension in [0, 2 pi), radians.
// Method: proper motion over the interval, then the rotation by zeta, theta
// and z; near a pole the declination comes from the arc cosine of the
// equatorial component, which keeps its precision there.
EquatorialPosition PrecessCoordinates(long double initial_epoch, long double final_epoch, long double ra_hours,
                                      long double ra_minutes, long double ra_seconds,
                                      long double ra_motion_s_per_year, long double dec_degrees,
                                      long double dec_minutes, long double dec_seconds,
                                      long double dec_motion_arcsec_per_year) {
  const long double j1 = EpochToJD(initial_epoch);
  const long double j2 = EpochToJD(final_epoch);
  const long double interval_days = j2 - j1;
  ra_seconds += interval_days * ra_motion_s_per_year / 365.25L;
  dec_seconds += interval_days * dec_motion_arcsec_per_year / 365.25L;

  const long double alpha0 = DegToRad(15.0L * (ra_hours + ra_minutes / 60.0L + ra_seconds / 3600.0L));
  const long double delta0 = DegToRad(dec_degrees + dec_minutes / 60.0L + dec_seconds / 3600.0L);
  const long double big_t = (j1 - 2451545.0L) / 36525.0L;
  const long double t = interval_days / 36525.0L;

  const long double rate = 2306.2181L + 1.39656L * big_t - 0.000139L * big_t * big_t;
  const long double zeta = ArcsecondsToRad(rate * t + (0.30188L - 0.000344L * big_t) * t * t + 0.017998L * t * t * t);
  const long double z = ArcsecondsToRad(rate * t + (1.09468L + 0.000066L * big_t) * t * t + 0.018203L * t * t * t);
  const long double theta =
      ArcsecondsToRad((2004.3109L - 0.8533L * big_t - 0.000217L * big_t * big_t) * t -
                      (0.42665L + 0.000217L * big_t) * t * t - 0.041833L * t * t * t);

  const long double a = std::cos(delta0) * std::sin(alpha0 + zeta);
  const long double b = std::cos(theta) * std::cos(delta0) * std::cos(alpha0 + zeta) - std::sin(theta) * std::sin(delta0);
  const long double c = std::sin(theta) * std::cos(delta0) * std::cos(alpha0 + zeta) + std::cos(theta) * std::sin(delta0);

  long double alpha = 0;
  if (b == 0) {
    alpha = (a >= 0 ? kPi / 2 : 3 * kPi / 2) + z;
  } else {
    alpha = std::atan(a / b) + z;
    if (b < 0) alpha += kPi;
  }
  if (alpha >= 2 * kPi) alpha -= 2 * kPi;
  if (alpha < 0) alpha += 2 * kPi;

  long double delta = 0;
  if (std::fabs(delta0) < 1.4L) {
    delta = ArcSin(c);
  } else {
    delta = ArcCos(std::sqrt(a * a + b * b));
    if (delta0 < 0) delta = -delta;
  }

  return {alpha, delta};
}
