// Precession with proper motion, and the epoch dates.
#include "astro/precession.h"
#include "astro/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "numeric_check.h"

namespace {

TEST(EpochToJD, DecimalYears) {
  struct Case {
    long double epoch, want;
  };
  const Case cases[] = {
      {2000.0L, 2451544.5L},
      {1950.0L, 2433282.5L},
      {1900.0L, 2415020.5L},
      {2000.5L, 2451726.5L},  // six twelfths: 2000 July 1
      {2000.1L, 2451544.5L + 31 + 6 + 2.0L / 24},  // month 1, day 6, hour 2 exactly: kept, not dropped
      {2028.8666L, 2462088.5L + 3.0L / 24},  // 2028 Nov 13, 3h
  };
  for (const Case& c : cases)
    astro_test::ExpectNear("EpochToJD(" + astro_test::Number(c.epoch) + ")", EpochToJD(c.epoch), c.want, 1e-9L);
}

TEST(EpochToJD, NegativeAndAbsurdEpochsStayFinite) {
  // A negative epoch is split from the year below it: -0.5 is the middle of
  // year -1, half a year before the epoch 0.0.
  const long double zero = EpochToJD(0);
  astro_test::ExpectNear("EpochToJD(0) - EpochToJD(-0.5), days", zero - EpochToJD(-0.5L), 184, 1.5L);
  for (long double epoch : {-1e30L, 1e30L, -70000.25L})
    EXPECT_TRUE(std::isfinite(EpochToJD(epoch))) << astro_test::Number(epoch);
  // An absurd position or epoch gives numbers, not a crash; the dialog shows them.
  const EquatorialPosition absurd = PrecessCoordinates(1e30L, -1e30L, 1e30L, 0, 0, 1e30L, 0, 0, 1e30L, 0);
  (void)absurd;
  EXPECT_TRUE(std::isfinite(EpochToJD(1e30L)));
}

// Degrees, minutes and seconds as radians (the sign on every part).
long double Radians(long double units, long double minutes, long double seconds, long double degrees_per_unit) {
  return DegToRad(degrees_per_unit * (units + minutes / 60 + seconds / 3600));
}

constexpr long double kArcsecond = 3.14159265358979323846L / (180 * 3600);

struct PrecessCase {
  const char* what;
  long double e1, e2;
  long double ra_h, ra_m, ra_s, ra_motion;
  long double dec_d, dec_m, dec_s, dec_motion;
  long double want_ra_h, want_ra_m, want_ra_s;
  long double want_dec_d, want_dec_m, want_dec_s;
  long double tolerance_arcsec;
};

TEST(PrecessCoordinates, ReferencePositions) {
  const PrecessCase cases[] = {
      // Meeus's example 21.b, rigorous: theta Persei from 2000.0 to 2028 Nov
      // 13.19 TD (2028.8666 is Nov 13, 3h: 1.6 hours earlier, about 0.001 s
      // of right ascension), within the rounding of the example's angles to
      // 0.1 arcsec.
      {"theta Per", 2000.0L, 2028.8666L, 2, 44, 11.986L, 0.03425L, 49, 13, 42.48L, -0.0895L, 2, 46, 11.331L, 49, 20,
       54.54L, 0.07L},
      // The 1950 origin over 50 years at the annual rates of the IAU 1976
      // precession near 2000, m = 46.124 arcsec (3.0750 s) and n = 20.043
      // arcsec: 2m33.75s and 16'42.2"; the rotation's second-order terms
      // stay well inside an arc second.
      {"origin 1950 to 2000", 1950.0L, 2000.0L, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 33.75L, 0, 16, 42.2L, 1.0L},
      {"equal epochs", 2000.0L, 2000.0L, 2, 44, 11.986L, 0, 49, 13, 42.48L, 0, 2, 44, 11.986L, 49, 13, 42.48L, 1e-6L},
      {"equal epochs, south pole region", 1950.0L, 1950.0L, 13, 5, 7.25L, 0, -85, -30, -12.5L, 0, 13, 5, 7.25L, -85,
       -30, -12.5L, 1e-6L},
  };
  for (const PrecessCase& c : cases) {
    const EquatorialPosition got = PrecessCoordinates(c.e1, c.e2, c.ra_h, c.ra_m, c.ra_s, c.ra_motion, c.dec_d,
                                                      c.dec_m, c.dec_s, c.dec_motion);
    const long double want_ra = Radians(c.want_ra_h, c.want_ra_m, c.want_ra_s, 15);
    const long double want_dec = Radians(c.want_dec_d, c.want_dec_m, c.want_dec_s, 1);
    // Right ascension compared as an arc on the sky, at the star's declination.
    astro_test::ExpectNear(std::string(c.what) + ": right ascension, arcsec on the sky",
                           (got.ra_rad - want_ra) * std::cos(want_dec) / kArcsecond, 0, c.tolerance_arcsec);
    astro_test::ExpectNear(std::string(c.what) + ": declination, arcsec", (got.dec_rad - want_dec) / kArcsecond, 0,
                           c.tolerance_arcsec);
  }
}

TEST(PrecessCoordinates, TheIau1976AnglesOfSofa) {
  // SOFA's reference angles for 1950.0 (MJD 33282.0) to J2000 (MJD 51544.0),
  // the two epochs EpochToJD gives for 1950.0 and 2000.0, applied to a few
  // stars by the rotation R3(-z) R2(theta) R3(-zeta) written out here.
  const long double zeta = 0.5588961642000161243e-2L, z = 0.5589922365870680624e-2L,
                    theta = 0.4858945471687296760e-2L;
  struct Case {
    long double ra_h, dec_d;
  };
  for (const Case& c : {Case{0, 0}, Case{2.7L, 49.2L}, Case{18.6L, -38.8L}, Case{6.1L, 88.9L}, Case{13.1L, -85.5L}}) {
    const long double alpha = DegToRad(15 * c.ra_h) + zeta, delta = DegToRad(c.dec_d);
    const long double x = std::cos(delta) * std::cos(alpha), y = std::cos(delta) * std::sin(alpha),
                      w = std::sin(delta);
    const long double x2 = std::cos(theta) * x - std::sin(theta) * w, z2 = std::sin(theta) * x + std::cos(theta) * w;
    long double want_ra = std::atan2(y, x2) + z;
    if (want_ra < 0) want_ra += 2 * 3.14159265358979323846L;
    const long double want_dec = std::atan2(z2, std::hypot(x2, y));
    const EquatorialPosition got = PrecessCoordinates(1950.0L, 2000.0L, c.ra_h, 0, 0, 0, c.dec_d, 0, 0, 0);
    const std::string at = astro_test::Number(c.ra_h) + "h " + astro_test::Number(c.dec_d) + " deg";
    astro_test::ExpectNear("right ascension, arcsec on the sky, " + at,
                           (got.ra_rad - want_ra) * std::cos(want_dec) / kArcsecond, 0, 1e-5L);
    astro_test::ExpectNear("declination, arcsec, " + at, (got.dec_rad - want_dec) / kArcsecond, 0, 1e-5L);
  }
}

TEST(PrecessCoordinates, ThereAndBackAgain) {
  // 1950 to 2000 and back returns to the start, near the pole too.
  struct Case {
    long double ra_h, dec_d;
  };
  for (const Case& c : {Case{18.6L, 38.8L}, Case{2.5L, 89.26L}, Case{6.75L, -16.7L}, Case{13.1L, -85.5L}}) {
    const EquatorialPosition there = PrecessCoordinates(1950.0L, 2000.0L, c.ra_h, 0, 0, 0, c.dec_d, 0, 0, 0);
    const EquatorialPosition back = PrecessCoordinates(2000.0L, 1950.0L, RadToDeg(there.ra_rad) / 15, 0, 0, 0,
                                                       RadToDeg(there.dec_rad), 0, 0, 0);
    const std::string at = "from " + astro_test::Number(c.ra_h) + "h " + astro_test::Number(c.dec_d) + " deg";
    astro_test::ExpectNear("right ascension back, arcsec on the sky, " + at,
                           (back.ra_rad - DegToRad(15 * c.ra_h)) * std::cos(DegToRad(c.dec_d)) / kArcsecond, 0,
                           1e-6L);
    astro_test::ExpectNear("declination back, arcsec, " + at, (back.dec_rad - DegToRad(c.dec_d)) / kArcsecond, 0,
                           1e-6L);
  }
}

TEST(PrecessCoordinates, ProperMotionIsAppliedOverTheInterval) {
  // Over equal epochs nothing moves the star. Over ten years the proper
  // motion (0.5 s/yr and 2 arcsec/yr) is carried along: the rotation turns
  // the local frame by about 0.05 deg, which moves 0.07 arcsec of the motion
  // in right ascension into declination.
  const long double years = (EpochToJD(2010.0L) - EpochToJD(2000.0L)) / 365.25L;
  const EquatorialPosition still = PrecessCoordinates(2000.0L, 2000.0L, 5, 0, 0, 0, 10, 0, 0, 0);
  const EquatorialPosition moved = PrecessCoordinates(2000.0L, 2000.0L, 5, 0, 0, 0.5L, 10, 0, 0, 2);
  EXPECT_EQ(RadToDeg(still.ra_rad), RadToDeg(moved.ra_rad)) << "no interval, no motion";
  const EquatorialPosition a = PrecessCoordinates(2000.0L, 2010.0L, 5, 0, 0, 0, 10, 0, 0, 0);
  const EquatorialPosition b = PrecessCoordinates(2000.0L, 2010.0L, 5, 0, 0, 0.5L, 10, 0, 0, 2);
  astro_test::ExpectNear("declination moved, arcsec", (b.dec_rad - a.dec_rad) / kArcsecond, 2 * years, 0.1L);
  astro_test::ExpectNear("right ascension moved, s", RadToDeg(b.ra_rad - a.ra_rad) / 15 * 3600, 0.5L * years, 0.01L);
}

}  // namespace
