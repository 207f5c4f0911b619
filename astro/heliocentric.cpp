// The heliocentric correction and the low-precision solar theory referred to
// J2000.0: IAU 1976 mean obliquity, the Sun's mean elements, its equation of
// the centre and the radius vector from the orbit's eccentricity.
#include "astro/heliocentric.h"

#include <cmath>

#include "astro/calendar.h"

namespace {

// Light time for one astronomical unit, days (499.004782 s).
constexpr long double kLightDaysPerAu = 0.005775518310185185L;

}  // namespace

long double CenturiesSinceJ2000(long double jd) { return (jd - 2451545.0L) / 36525.0L; }

// Given: T. Returned: the mean obliquity of the ecliptic in radians,
// 23 deg 26' plus a polynomial in arc seconds.
long double MeanObliquity(long double t) {
  const long double seconds = 21.448L - 46.815L * t - 0.00059L * t * t + 0.001813L * t * t * t;
  return DegToRad(23.0L + 26.0L / 60.0L + seconds / 3600.0L);
}

// Given: T. Returned: the equation of the centre C in degrees, from the mean
// anomaly taken without reduction.
long double SunEquationOfCentre(long double t) {
  const long double m =
      DegToRad(357.5291092L + 35999.05029L * t - 0.0001559L * t * t - 0.00000048L * t * t * t);
  return (1.9146L - 0.004817L * t - 0.000014L * t * t) * std::sin(m) +
         (0.019993L - 0.000101L * t) * std::sin(2 * m) + 0.00029L * std::sin(3 * m);
}

// Given: T. Returned: the Sun's geometric true longitude in radians, [0, 2 pi).
long double SunTrueLongitude(long double t) {
  return DegToRad(Normalize360(280.46645L + 36000.76983L * t + 0.0003032L * t * t + SunEquationOfCentre(t)));
}

// Given: T. Returned: the Sun's true anomaly in radians, [0, 2 pi). Its mean
// anomaly polynomial differs from the one of the equation of the centre.
long double SunTrueAnomaly(long double t) {
  return DegToRad(Normalize360(SunEquationOfCentre(t) + 357.5291092L + 35999.05029L * t - 0.0001536L * t * t +
                               t * t * t / 24490000.0L));
}

// Given: T. Returned: the Earth-Sun distance in astronomical units.
long double SunDistance(long double t) {
  const long double e = 0.016708617L - 0.000042037L * t - 0.0000001236L * t * t;
  return 1.000001018L * (1 - e * e) / (1 + e * std::cos(SunTrueAnomaly(t)));
}

// Given: the star's right ascension (hours, minutes), declination sign and
// unsigned degrees and minutes, and the JD of the observation.
// Returned: the JD at which the same light passed the Sun: JD minus the light
// time across the projection of the Earth-Sun vector on the star's direction.
long double HeliocentricJD(long double ra_hours, long double ra_minutes, char dec_sign,
                           long double dec_degrees, long double dec_minutes, long double jd) {
  const long double t = CenturiesSinceJ2000(jd);
  const long double alpha = DegToRad(15.0L * (ra_hours + ra_minutes / 60.0L));
  long double delta = DegToRad(dec_degrees + dec_minutes / 60.0L);
  if (dec_sign == '-') delta = -delta;
  const long double k = kLightDaysPerAu * SunDistance(t);
  const long double sun = SunTrueLongitude(t);
  const long double epsilon = MeanObliquity(t);
  const long double p = std::cos(sun) * std::cos(alpha) * std::cos(delta) +
                        std::sin(sun) * (std::sin(epsilon) * std::sin(delta) +
                                         std::cos(epsilon) * std::cos(delta) * std::sin(alpha));
  return jd - k * p;
}
