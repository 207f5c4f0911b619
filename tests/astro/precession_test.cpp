// Precession with proper motion, and the epoch dates.
#include "astro/precession.h"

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
  const std::string text = PrecessCoordinates(1e30L, -1e30L, 1e30L, 0, 0, 1e30L, 0, 0, 1e30L, 0);
  EXPECT_EQ(text.size(), 26u) << text;
}

struct PrecessCase {
  const char* what;
  long double e1, e2;
  long double ra_h, ra_m, ra_s, ra_motion;
  long double dec_d, dec_m, dec_s, dec_motion;
  const char* want;
};

TEST(PrecessCoordinates, ReferencePositions) {
  const PrecessCase cases[] = {
      // Meeus's example 21.b (theta Persei, 2000.0 to 2028 Nov 13.19).
      {"theta Per", 2000.0L, 2028.8666L, 2, 44, 11.986L, 0.03425L, 49, 13, 42.48L, -0.0895L,
       "02h46m11.34s +49\xF8" "20'54.55\""},
      {"origin 1950 to 2000", 1950.0L, 2000.0L, 0, 0, 0, 0, 0, 0, 0, 0, "00h02m33.72s +00\xF8" "16'42.21\""},
      {"backwards, southern", 2000.0L, 1950.0L, 6, 45, 8.917L, 0, -16, -42, -58.02L, 0,
       "06h42m54.86s -16\xF8" "39'46.65\""},
      {"near the pole", 2000.0L, 2050.0L, 2, 31, 49.09L, 0, 89, 15, 50.8L, 0, "03h48m06.23s +89\xF8" "27'16.77\""},
      {"equal epochs", 2000.0L, 2000.0L, 2, 44, 11.986L, 0, 49, 13, 42.48L, 0, "02h44m11.99s +49\xF8" "13'42.48\""},
      {"equal epochs, south pole region", 1950.0L, 1950.0L, 13, 5, 7.25L, 0, -85, -30, -12.5L, 0,
       "13h05m07.25s -85\xF8" "30'12.50\""},
      {"just south of the equator", 2000.0L, 2000.0L, 12, 0, 0, 0, 0, -30, 0, 0, "12h00m00.00s -00\xF8" "30'00.00\""},
      // A hair below a whole minute is written as the next minute, not as "60.00" seconds.
      {"seconds round up into the minute", 2000.0L, 2000.0L, 5, 59, 59.999L, 0, 10, 29, 59.999L, 0,
       "06h00m00.00s +10\xF8" "30'00.00\""},
      {"right ascension rounds up to 24h", 2000.0L, 2000.0L, 23, 59, 59.999L, 0, 0, 0, 1, 0,
       "00h00m00.00s +00\xF8" "00'01.00\""},
  };
  for (const PrecessCase& c : cases)
    EXPECT_EQ(PrecessCoordinates(c.e1, c.e2, c.ra_h, c.ra_m, c.ra_s, c.ra_motion, c.dec_d, c.dec_m, c.dec_s,
                                 c.dec_motion),
              c.want)
        << c.what;
}

TEST(PrecessCoordinates, ThereAndBackAgain) {
  // 1950 to 2000 and back returns to the start within the printed digits.
  const std::string forward = PrecessCoordinates(1950.0L, 2000.0L, 18, 36, 56.3L, 0, 38, 47, 1.0L, 0);
  EXPECT_EQ(forward.substr(0, 3), "18h");
  const long double ra_h = std::stold(forward.substr(0, 2));
  const long double ra_m = std::stold(forward.substr(3, 2));
  const long double ra_s = std::stold(forward.substr(6, 5));
  const long double dec_d = std::stold(forward.substr(14, 2));
  const long double dec_m = std::stold(forward.substr(17, 2));
  const long double dec_s = std::stold(forward.substr(20, 5));
  EXPECT_EQ(PrecessCoordinates(2000.0L, 1950.0L, ra_h, ra_m, ra_s, 0, dec_d, dec_m, dec_s, 0),
            "18h36m56.30s +38\xF8" "47'01.00\"")
      << "forward " << forward;
}

}  // namespace
