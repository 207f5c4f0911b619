// Julian Days, the date text and the small numeric helpers.
#include "astro/calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/number_text.h"
#include "numeric_check.h"

namespace {

using astro_test::ExpectNear;

TEST(CalendarToJD, ReferenceDates) {
  struct Case {
    int year, month, day, hour, minute, second;
    long double zone_hours;
    long double want;
  };
  // Sputnik 1's launch (1957 Oct 4.81) and J2000.0 are the classical
  // examples; the others test the calendar switch and a century year.
  const Case cases[] = {
      {2000, 1, 1, 12, 0, 0, 0, 2451545.0L},
      {1957, 10, 4, 19, 26, 24, 0, 2436116.31L},
      {1582, 10, 15, 0, 0, 0, 0, 2299160.5L},  // first Gregorian day
      {1582, 10, 4, 0, 0, 0, 0, 2299159.5L},   // last Julian day
      {1582, 10, 10, 0, 0, 0, 0, 2299165.5L},  // skipped by the reform: Julian reckoning
      {1900, 2, 28, 0, 0, 0, 0, 2415078.5L},
      {1900, 3, 1, 0, 0, 0, 0, 2415079.5L},  // 1900 is no Gregorian leap year
      {2000, 2, 29, 0, 0, 0, 0, 2451603.5L},  // 2000 is one
      {2000, 1, 1, 0, 0, 0, 9.5L, 2451544.5L - 9.5L / 24},
      {1999, 12, 31, 23, 59, 59, -5, 2451544.5L - 1.0L / 86400 + 5.0L / 24},
      {2000, 4, 31, 0, 0, 0, 0, 2451665.5L},  // April 31 counts on into May 1
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) +
                             " " + std::to_string(c.hour) + ":" + std::to_string(c.minute) + ":" +
                             std::to_string(c.second) + " zone " + astro_test::Number(c.zone_hours);
    ExpectNear(what, CalendarToJD(c.year, c.month, c.day, c.hour, c.minute, c.second, c.zone_hours), c.want, 1e-9L);
  }
}

TEST(CalendarToJD, YearZeroAndBadFieldsStayFinite) {
  // Such values can only come from a damaged file; they must not wrap to a
  // year of 65535.
  const long double year_zero = CalendarToJD(0, 1, 1, 0, 0, 0, 0);
  EXPECT_TRUE(std::isfinite(year_zero));
  EXPECT_LT(year_zero, 1721500.0L);
  EXPECT_TRUE(std::isfinite(CalendarToJD(2000, 0, 0, 0, 0, 0, 0)));
  EXPECT_LT(CalendarToJD(2000, 0, 0, 0, 0, 0, 0), 2451545.0L);
}

TEST(JDToText, ReferenceTexts) {
  struct Case {
    long double jd;
    long double zone_hours;
    const char* want;
  };
  const Case cases[] = {
      {2451545.0L, 0, "2000 Jan 01 12:00"},
      {2451545.0L, 9.5L, "2000 Jan 01 21:30"},
      {2451545.0L, -5, "2000 Jan 01 07:00"},
      {2451545.0L, 12.5L, "2000 Jan 02 00:30"},
      {2451544.99999L, 0, "2000 Jan 01 11:59"},  // minutes are truncated
      {2299160.0L, 0, "1582 Oct 04 12:00"},
      {2299161.0L, 0, "1582 Oct 15 12:00"},
      {2299165.5L, 0, "1582 Oct 20 00:00"},
      {2436116.31L, 0, "1957 Oct 04 19:26"},
      {2415079.5L, 0, "1900 Mar 01 00:00"},
      {0.5L, 0, "-4712 Jan 02 00:00"},  // a short year is not padded
      {0, 0, "JD conversion error"},
      {-1, 0, "JD conversion error"},
      {-1, 48, "JD conversion error"},  // the test is on the JD as passed
      {std::nanl(""), 0, "JD conversion error"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(JDToText(c.jd, c.zone_hours), c.want)
        << "jd " << astro_test::Number(c.jd) << " zone " << astro_test::Number(c.zone_hours);
}

// Every exact minute of a day must read back as itself, in any zone: the
// sum JD + 0.5 + zone/24 often lands a hair below the minute.
TEST(JDToText, EveryMinuteOfADayReadsBack) {
  const long double zones[] = {0, 9.5L, -5, 5.75L, -3.5L};
  for (long double zone : zones) {
    int wrong = 0;
    for (int minute_of_day = 0; minute_of_day < 1440; ++minute_of_day) {
      const int hour = minute_of_day / 60;
      const int minute = minute_of_day % 60;
      const long double jd = CalendarToJD(2026, 12, 22, hour, minute, 0, zone);
      const std::string want = "2026 Dec 22 " + TwoDigitText(hour) + ":" + TwoDigitText(minute);
      const std::string got = JDToText(jd, zone);
      if (got != want && ++wrong <= 3) ADD_FAILURE() << "zone " << static_cast<double>(zone) << ": want " << want << " got " << got;
    }
    EXPECT_EQ(wrong, 0) << "zone " << static_cast<double>(zone);
  }
}

TEST(JDToText, RoundTripsThroughCalendarToJD) {
  // From 1600 to 2100 every 37.3 days at a fixed local minute.
  for (long double jd = 2305447.5L; jd < 2488069.5L; jd += 37.3L) {
    const std::string text = JDToText(jd, 0);
    ASSERT_EQ(text.size(), 17u) << text;
    int month = 0;
    for (int k = 1; k <= 12; ++k)
      if (text.compare(5, 3, MonthNames[k]) == 0) month = k;
    ASSERT_NE(month, 0) << text;
    const long double back = CalendarToJD(std::stoi(text.substr(0, 4)), month, std::stoi(text.substr(9, 2)),
                                          std::stoi(text.substr(12, 2)), std::stoi(text.substr(15, 2)), 0, 0);
    // The text drops seconds: the JD is at most one minute after the text's time.
    EXPECT_GE(jd - back, -1e-9L) << text;
    EXPECT_LT(jd - back, 1.0L / 1440) << text;
  }
}

TEST(TwoDigitAndSecondsText, Table) {
  struct IntCase {
    int n;
    const char* want;
  };
  const IntCase two_digit[] = {{5, "05"}, {-5, "-05"}, {0, "00"}, {12, "12"}, {-12, "-12"}, {123, "123"}};
  for (const IntCase& c : two_digit) EXPECT_EQ(TwoDigitText(c.n), c.want) << c.n;
  struct RealCase {
    long double x;
    const char* want;
  };
  const RealCase seconds[] = {{5.5L, "05.50"},  {0.5L, "00.50"},     {12.34L, "12.34"},
                              {-1.5L, "-1.50"}, {123.45L, "123.45"}, {59.996L, "60.00"}};
  for (const RealCase& c : seconds) EXPECT_EQ(SecondsText(c.x), c.want) << static_cast<double>(c.x);
}

TEST(AngleHelpers, Table) {
  const long double pi = std::numbers::pi_v<long double>;
  ExpectNear("DegToRad(180)", DegToRad(180), pi, 1e-18L);
  ExpectNear("RadToDeg(pi/4)", RadToDeg(pi / 4), 45, 1e-15L);
  struct Case {
    long double x, want;
  };
  const Case normalized[] = {{-30, 330}, {360, 0}, {725, 5}, {0, 0}, {-720, 0}, {359.5L, 359.5L}, {3600040.25L, 40.25L}};
  for (const Case& c : normalized)
    ExpectNear("Normalize360(" + astro_test::Number(c.x) + ")", Normalize360(c.x), c.want, 1e-12L);
  const long double tiny = Normalize360(-1e-30L);
  EXPECT_TRUE(tiny >= 0 && tiny < 360) << astro_test::Number(tiny);
}

TEST(PowerLogTangent, Table) {
  ExpectNear("Power(10, 2)", Power(10, 2), 100, 1e-15L);
  ExpectNear("Power(2, 0.5)", Power(2, 0.5L), std::sqrt(2.0L), 1e-18L);
  EXPECT_EQ(Power(0, 2), 0);
  EXPECT_EQ(Power(-8, 1), 0);
  ExpectNear("Log10(1000)", Log10(1000), 3, 1e-18L);
  ExpectNear("Tangent(0.5)", Tangent(0.5L), std::tan(0.5L), 1e-18L);
  // cos(pi/2) in extended precision is about -2.5e-20, not 0: tan is large
  // and finite, not the 1E99 of an exact zero.
  const long double near_pole = Tangent(std::numbers::pi_v<long double> / 2);
  EXPECT_NE(near_pole, 1e99L);
  EXPECT_GT(std::fabs(near_pole), 1e18L);
}

TEST(ArcCosArcSin, EndpointsAndInterior) {
  const long double pi = std::numbers::pi_v<long double>;
  EXPECT_EQ(ArcCos(1), 0);
  EXPECT_EQ(ArcCos(-1), pi);
  EXPECT_EQ(ArcSin(1), pi / 2);
  EXPECT_EQ(ArcSin(-1), -pi / 2);
  const long double xs[] = {-0.999L, -0.5L, 0, 0.3L, 0.99999L};
  for (long double x : xs) {
    ExpectNear("ArcCos(" + astro_test::Number(x) + ")", ArcCos(x), std::acos(x), 1e-15L);
    ExpectNear("ArcSin(" + astro_test::Number(x) + ")", ArcSin(x), std::asin(x), 1e-15L);
  }
}

}  // namespace
