// The solar theory and the heliocentric correction.
#include "astro/heliocentric.h"

#include <gtest/gtest.h>

#include "astro/calendar.h"
#include "numeric_check.h"

namespace {

using astro_test::ExpectNear;

TEST(SolarTheory, ReferenceValues) {
  // J2000.0, and Meeus's example of 1992 October 13.0 (JD 2448908.5).
  const long double t0 = CenturiesSinceJ2000(2451545.0L);
  // Exact equality holds because the argument is the J2000.0 epoch itself, so the day difference
  // is zero before any division.
  EXPECT_EQ(t0, 0);
  ExpectNear("true longitude at T=0, deg", RadToDeg(SunTrueLongitude(t0)), 280.38215L, 5e-6L);
  ExpectNear("distance at T=0, AU", SunDistance(t0), 0.983308L, 5e-7L);
  ExpectNear("obliquity at T=0, deg", RadToDeg(MeanObliquity(t0)), 23.439291L, 5e-7L);
  const long double t = CenturiesSinceJ2000(2448908.5L);
  // T counts Julian centuries of 36525 days: (2448908.5 - 2451545.0) / 36525 = -2636.5 / 36525 =
  // -0.072183436, negative before 2000.
  ExpectNear("T of 1992 Oct 13.0", t, -0.072183436L, 5e-10L);
  ExpectNear("true longitude 1992 Oct 13, deg", RadToDeg(SunTrueLongitude(t)), 199.90987L, 5e-6L);
  ExpectNear("distance 1992 Oct 13, AU", SunDistance(t), 0.997662L, 5e-7L);
}

TEST(SolarTheory, AnglesStayInRange) {
  // The span is 73050 days, 200 Julian years around J2000.0. A step of 97.7 days doesn't divide
  // the year evenly, so the samples drift through different parts of the orbit.
  for (long double jd = 2415020.0L; jd < 2488070.0L; jd += 97.7L) {
    const long double t = CenturiesSinceJ2000(jd);
    const long double longitude = SunTrueLongitude(t);
    const long double anomaly = SunTrueAnomaly(t);
    // Both angles are in radians and the range is half open: a full turn must come back as 0, not
    // as 360 degrees.
    EXPECT_TRUE(longitude >= 0 && longitude < DegToRad(360)) << astro_test::Number(jd);
    EXPECT_TRUE(anomaly >= 0 && anomaly < DegToRad(360)) << astro_test::Number(jd);
    const long double r = SunDistance(t);
    EXPECT_TRUE(r > 0.983 && r < 1.0168) << astro_test::Number(jd);
  }
}

TEST(HeliocentricJD, ReferenceStars) {
  struct Case {
    const char* what;
    long double ra_hours, ra_minutes;
    char sign;
    long double dec_degrees, dec_minutes;
    long double jd, want;
  };
  // The correction is negative when the star lies on the Sun's side and positive when opposite.
  // For RA 0h Dec 0 it is -0.0057755 * 0.9833 * cos(280.38 deg) = -0.00102 days, which gives
  // 2451544.99898.
  const Case cases[] = {
      {"near the Sun", 18, 0, '+', 0, 0, 2451545.0L, 2451544.99487L},
      {"opposite the Sun", 6, 0, '+', 23, 26, 2451545.0L, 2451545.00559L},
      {"RA 0h Dec 0", 0, 0, '+', 0, 0, 2451545.0L, 2451544.99898L},
  };
  // The tolerance of 1e-5 days, about 0.9 seconds, matches the five decimals of the wanted values.
  for (const Case& c : cases) ExpectNear(c.what, HeliocentricJD(c.ra_hours, c.ra_minutes, c.sign, c.dec_degrees, c.dec_minutes, c.jd), c.want, 1e-5L);
}

TEST(HeliocentricJD, SouthernSignAndYearlyRepeat) {
  const long double jd = 2451545.0L;
  const long double north = HeliocentricJD(18, 0, '+', 30, 0, jd) - jd;
  // The declination is passed as a positive 30 with its sign apart, so only the character differs
  // from the northern call.
  const long double south = HeliocentricJD(18, 0, '-', 30, 0, jd) - jd;
  // The Sun stands at about -23 deg: the southern star lies closer to it.
  EXPECT_LT(south, north - 0.001L) << "north " << astro_test::Number(north) << " south " << astro_test::Number(south);
  // A tropical year later the Sun is back in nearly the same place.
  const long double year_later = HeliocentricJD(18, 0, '-', 30, 0, jd + 365.2422L) - (jd + 365.2422L);
  ExpectNear("correction a tropical year later, days", year_later, south, 2e-6L);
  // The correction never exceeds the light time across 1.0168 AU.
  for (long double d = 0; d < 365; d += 5) {
    const long double correction = HeliocentricJD(6, 30, '+', 10, 0, jd + d) - (jd + d);
    // The limit is about 0.00587 days, or 8.5 minutes; the absolute value covers both halves of
    // the year, when the correction changes sign.
    EXPECT_LT(std::fabs(correction), 0.005775518L * 1.0168L) << astro_test::Number(jd + d);
  }
}

}  // namespace
