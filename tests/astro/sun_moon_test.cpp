// Sun and Moon positions against the reference values of the abridged
// lunar series (Meeus's example 47.a date, JD 2448724.5, and J2000.0).
#include "astro/sun_moon.h"

#include <gtest/gtest.h>

#include <string>

#include "astro/calendar.h"
#include "astro/heliocentric.h"
#include "numeric_check.h"

namespace {

using astro_test::ExpectNear;

// Right ascension in minutes of time (hours * 60 + minutes).
long double RaMinutes(long double radians) { return RadToDeg(radians) / 15 * 60; }

// A latitude from MoonLatitude, brought back to [-180, 180) degrees.
long double SignedDegrees(long double radians) {
  const long double degrees = RadToDeg(radians);
  return degrees >= 180 ? degrees - 360 : degrees;
}

struct MoonCase {
  long double jd;
  long double longitude_deg, latitude_deg;
  long double ra_minutes;  // h * 60 + m
  long double ra_tolerance_minutes;
  long double dec_deg;
  int illuminated_percent;
  long double age_days;
  long double sun_ra_minutes, sun_dec_deg;
  const char* zodiac;
};

TEST(SunAndMoon, ReferencePositions) {
  const MoonCase cases[] = {
      {2448724.5L, 133.16117L, -3.22741L, 8 * 60 + 58.73L, 5e-3L, 13.7715L, 67, 9.091L, 1 * 60 + 22.63L, 8.6968L, "Psc"},
      // The Moon's right ascension at J2000.0 follows from the algorithm as
      // 14h 49.7946m; it is sometimes quoted as 14h 49.80m.
      {2451545.0L, 223.31984L, 5.17237L, 14 * 60 + 49.7946L, 5e-5L, -10.8990L, 22, 24.850L, 18 * 60 + 45.17L, -23.0332L,
       "Sgr"},
  };
  for (const MoonCase& c : cases) {
    const std::string at = "JD " + astro_test::Number(c.jd) + " ";
    const long double t = CenturiesSinceJ2000(c.jd);
    ExpectNear(at + "Moon longitude, deg", RadToDeg(MoonLongitude(t)), c.longitude_deg, 5e-6L);
    ExpectNear(at + "Moon latitude, deg", SignedDegrees(MoonLatitude(t)), c.latitude_deg, 5e-6L);
    ExpectNear(at + "Moon RA, min", RaMinutes(MoonRightAscension(c.jd)), c.ra_minutes, c.ra_tolerance_minutes);
    ExpectNear(at + "Moon Dec, deg", RadToDeg(MoonDeclination(c.jd)), c.dec_deg, 5e-5L);
    EXPECT_EQ(MoonIlluminatedPercent(c.jd), c.illuminated_percent) << at;
    ExpectNear(at + "Moon age, days", MoonAge(c.jd), c.age_days, 5e-4L);
    const long double sun_ra = SunRightAscension(c.jd);
    ExpectNear(at + "Sun RA, min", RaMinutes(sun_ra), c.sun_ra_minutes, 5e-3L);
    ExpectNear(at + "Sun Dec, deg", RadToDeg(SunDeclination(c.jd)), c.sun_dec_deg, 5e-5L);
    EXPECT_STREQ(ZodiacName(RadToDeg(sun_ra) / 15), c.zodiac) << at;
  }
}

TEST(SunAndMoon, NearNewMoon) {
  EXPECT_EQ(MoonIlluminatedPercent(2451550.1L), 0);
  ExpectNear("Moon age at JD 2451550.1, days", MoonAge(2451550.1L), 29.387L, 5e-4L);
}

TEST(SunAndMoon, ResultsStayInTheirRanges) {
  for (long double jd = 2444239.5L; jd < 2462502.5L; jd += 3.7L) {
    const long double t = CenturiesSinceJ2000(jd);
    const std::string at = "JD " + astro_test::Number(jd);
    for (long double angle : {MoonMeanLongitude(t), MoonMeanElongation(t), SunMeanAnomaly(t), MoonMeanAnomaly(t),
                              MoonArgumentOfLatitude(t), MoonLongitude(t), MoonLatitude(t),
                              MoonRightAscension(jd), SunRightAscension(jd)})
      ASSERT_TRUE(angle >= 0 && angle < kTwoPi) << at << " angle " << astro_test::Number(angle);
    // The Moon's latitude stays within about 5.3 deg of the ecliptic.
    ASSERT_LT(std::fabs(SignedDegrees(MoonLatitude(t))), 5.4L) << at;
    const int percent = MoonIlluminatedPercent(jd);
    ASSERT_TRUE(percent >= 0 && percent <= 100) << at;
    const long double age = MoonAge(jd);
    ASSERT_TRUE(age >= 0 && age < 29.530588L) << at;
  }
}

TEST(MoonRightAscension, QuadrantRuleIsContinuousAcrossNinetyDegrees) {
  // Find where the Moon's longitude passes 90 deg in early 2000 and compare
  // the right ascension one hour either side: it moves by about half a
  // degree, not by 180.
  long double before = 2451545.0L;
  while (RadToDeg(MoonLongitude(CenturiesSinceJ2000(before + 1.0L / 24))) < 90 ||
         RadToDeg(MoonLongitude(CenturiesSinceJ2000(before))) >= 90)
    before += 1.0L / 24;
  ASSERT_LT(before, 2451545.0L + 30);
  const long double step = RadToDeg(MoonRightAscension(before + 1.0L / 24) - MoonRightAscension(before));
  EXPECT_GT(step, 0.2L) << astro_test::Number(before);
  EXPECT_LT(step, 1.0L) << astro_test::Number(before);
  // The same across 270 deg.
  long double later = before;
  while (RadToDeg(MoonLongitude(CenturiesSinceJ2000(later + 1.0L / 24))) < 270 ||
         RadToDeg(MoonLongitude(CenturiesSinceJ2000(later))) >= 270)
    later += 1.0L / 24;
  const long double step270 = RadToDeg(MoonRightAscension(later + 1.0L / 24) - MoonRightAscension(later));
  EXPECT_GT(step270, 0.2L) << astro_test::Number(later);
  EXPECT_LT(step270, 1.0L) << astro_test::Number(later);
}

TEST(ZodiacName, StrictBandEdges) {
  struct Case {
    long double hours;
    const char* want;
  };
  const Case cases[] = {
      {0, "Psc"},
      {-1, "Psc"},
      {1 + 37 / 60.0L, "Psc"},  // exactly 1h 37m is still Pisces
      {1 + 37 / 60.0L + 1e-9L, "Ari"},
      {3.4L, "Ari"},
      {3.41L, "Tau"},
      {6.5L, "Gem"},
      {8.5L, "Cnc"},
      {10, "Leo"},
      {12, "Vir"},
      {15, "Lib"},
      {16.0L, "Sco"},
      {17.0L, "Oph"},
      {19, "Sgr"},
      {21, "Cap"},
      {23, "Aqr"},
      {23.5L, "Psc"},
  };
  for (const Case& c : cases) EXPECT_STREQ(ZodiacName(c.hours), c.want) << astro_test::Number(c.hours);
}

}  // namespace
