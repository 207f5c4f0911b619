// Rise, set and darkness times for the default site (34.9 deg S, 138.5 deg
// E, zone 9.5), for the equator and for high latitudes.
#include "astro/rise_set.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "astro/calendar.h"
#include "astro/sun_moon.h"
#include "numeric_check.h"

namespace {

constexpr long double kSiteLatitude = -0.60941L;
constexpr long double kSiteLongitude = -2.41728L;
constexpr long double kSiteZone = 9.5L;
constexpr long double kMinute = 1.0L / 1440;

// A local clock time at the site's zone, to the minute.
struct LocalTime {
  int year, month, day, hour, minute;
};

// Expects the event JD within the local minute `want` names (the panel shows
// times cut to the minute).
void ExpectInMinute(const std::string& what, long double got_jd, const LocalTime& want) {
  const long double start = CalendarToJD(want.year, want.month, want.day, want.hour, want.minute, 0, 0) -
                            kSiteZone / 24.0L;
  astro_test::ExpectNear(what, got_jd, start + kMinute / 2, kMinute / 2);
}

TEST(RiseSet, DefaultSite) {
  struct Case {
    long double jd;
    LocalTime sun_rise, sun_set;
    LocalTime moon_rise, moon_set;
  };
  const Case cases[] = {
      {2451545.0L, {2000, 1, 1, 5, 13}, {2000, 1, 1, 19, 25}, {2000, 1, 1, 1, 10}, {2000, 1, 1, 14, 39}},
      // Local 04:41 on Jan 02, but the UT date is still Jan 01: the same day.
      {2451545.3L, {2000, 1, 1, 5, 13}, {2000, 1, 1, 19, 25}, {2000, 1, 1, 1, 10}, {2000, 1, 1, 14, 39}},
      {2451725.0L, {2000, 6, 29, 7, 31}, {2000, 6, 29, 17, 7}, {2000, 6, 29, 4, 16}, {2000, 6, 29, 14, 57}},
  };
  for (const Case& c : cases) {
    const std::string at = "JD " + astro_test::Number(c.jd);
    const DayEvents sun = SunRiseSet(kSiteLatitude, kSiteLongitude, c.jd);
    ASSERT_EQ(sun.crossing, Crossing::RisesAndSets) << at;
    ExpectInMinute("sunrise, " + at, sun.first_jd, c.sun_rise);
    ExpectInMinute("sunset, " + at, sun.second_jd, c.sun_set);
    const DayEvents moon = MoonRiseSet(kSiteLatitude, kSiteLongitude, c.jd);
    ASSERT_EQ(moon.crossing, Crossing::RisesAndSets) << at;
    ExpectInMinute("moonrise, " + at, moon.first_jd, c.moon_rise);
    ExpectInMinute("moonset, " + at, moon.second_jd, c.moon_set);
  }
  const DayEvents dark = Darkness(kSiteLatitude, kSiteLongitude, 2451725.0L);
  ASSERT_EQ(dark.crossing, Crossing::RisesAndSets);
  ExpectInMinute("darkness ends", dark.first_jd, {2000, 6, 29, 6, 52});
  ExpectInMinute("darkness begins", dark.second_jd, {2000, 6, 29, 17, 46});
}

// A time in days from noon as minutes in [-720, 720).
long double TimeOfDayMinutes(long double days) {
  const long double minutes = days * 1440;
  return minutes - 1440 * std::floor((minutes + 720) / 1440);
}

TEST(RiseSet, TheSunCrossesTheMeridianAtTheEquationOfTime) {
  // At longitude 0 the middle of the day is 12h UT minus the equation of
  // time (almanac values: -7.4 min on 2000 March 20, -14.2 min on February
  // 11, +16.4 min on November 3). At the equator the day lasts exactly twice
  // the event's hour angle, acos(sin 0.5 deg / cos delta). The events may
  // lie a whole day before the noon (the transit's hour angle is not
  // reduced): the time of day is what counts.
  struct Case {
    long double noon_jd;
    long double equation_min;
  };
  const Case cases[] = {{2451624.0L, -7.4L}, {2451586.0L, -14.2L}, {2451852.0L, 16.4L}};
  for (const Case& c : cases) {
    const std::string at = "JD " + astro_test::Number(c.noon_jd);
    const DayEvents sun = SunRiseSet(0, 0, c.noon_jd);
    ASSERT_EQ(sun.crossing, Crossing::RisesAndSets) << at;
    astro_test::ExpectNear("middle of the day, min after noon, " + at,
                           TimeOfDayMinutes((sun.first_jd + sun.second_jd) / 2 - c.noon_jd), -c.equation_min,
                           0.5L);
    const long double h0 = ArcCos(0.008727L / std::cos(SunDeclination(c.noon_jd)));
    astro_test::ExpectNear("day length, min, " + at, (sun.second_jd - sun.first_jd) / kMinute,
                           2 * h0 / kTwoPi * 1440, 1e-9L);
  }
}

TEST(RiseSet, TodayIsTheUtDate) {
  // 0h UT exactly belongs to the day before; a moment later to the new day.
  EXPECT_EQ(NoonBefore(2451545.5L), 2451545.0L);
  EXPECT_EQ(NoonBefore(2451545.5001L), 2451546.0L);
  EXPECT_EQ(NoonBefore(2451545.0L), 2451545.0L);
  EXPECT_EQ(NoonBefore(2451544.7L), 2451545.0L);
  auto rise = [](long double jd) { return MoonRiseSet(kSiteLatitude, kSiteLongitude, jd).first_jd; };
  EXPECT_EQ(rise(2451545.5L), rise(2451545.0L));
  EXPECT_EQ(rise(2451545.5001L), rise(2451546.0L));
  astro_test::ExpectNear("the next day's moonrise, days later", rise(2451546.0L) - rise(2451545.0L), 1.04L, 0.03L);
}

TEST(RiseSet, HighLatitudes) {
  struct Case {
    const char* what;
    long double latitude_deg;
    long double jd;
    DayEvents (*events)(long double, long double, long double);
    Crossing want;
  };
  const Case cases[] = {
      {"Sun at 70 N in January", 70, 2451545.0L, SunRiseSet, Crossing::AlwaysBelow},
      {"Sun at 70 S in January", -70, 2451545.0L, SunRiseSet, Crossing::AlwaysAbove},
      {"Sun at 70 S in June", -70, 2451725.0L, SunRiseSet, Crossing::AlwaysBelow},
      {"darkness at 70 N in January", 70, 2451545.0L, Darkness, Crossing::AlwaysAbove},
      {"darkness at 70 S in January", -70, 2451545.0L, Darkness, Crossing::AlwaysAbove},
      {"darkness at 89 N in January", 89, 2451545.0L, Darkness, Crossing::AlwaysBelow},
      {"Moon at 89 N on 2000 Jan 1", 89, 2451545.0L, MoonRiseSet, Crossing::AlwaysBelow},
      // The Moon (near -23 deg on 2000 Jan 1) is always up at 89 deg S.
      {"Moon at 89 S on 2000 Jan 1", -89, 2451545.0L, MoonRiseSet, Crossing::AlwaysAbove},
  };
  for (const Case& c : cases) {
    const DayEvents got = c.events(DegToRad(c.latitude_deg), 0, c.jd);
    EXPECT_EQ(static_cast<int>(got.crossing), static_cast<int>(c.want)) << c.what;
  }
}

TEST(SiderealTimeGreenwich, ReferenceValues) {
  astro_test::ExpectNear("GMST at J2000.0, deg", RadToDeg(SiderealTimeGreenwich(2451545.0L)), 280.46061837L, 1e-9L);
  // Meeus's example 12.a: 1987 April 10, 0h UT, 13h 10m 46.3668s.
  astro_test::ExpectNear("GMST 1987 Apr 10 0h UT, s", RadToDeg(SiderealTimeGreenwich(2446895.5L)) / 15 * 3600,
                         13 * 3600 + 10 * 60 + 46.3668L, 1e-3L);
}

}  // namespace
