// Rise, set and darkness texts for the default site (34.9 deg S, 138.5 deg
// E, zone 9.5) and for high latitudes.
#include "astro/rise_set.h"

#include <gtest/gtest.h>

#include <string>

#include "astro/calendar.h"
#include "numeric_check.h"

namespace {

constexpr long double kSiteLatitude = -0.60941L;
constexpr long double kSiteLongitude = -2.41728L;
constexpr long double kSiteZone = 9.5L;

struct SiteCase {
  long double jd;
  const char* sun;
  const char* darkness;  // nullptr: not checked
  const char* moon;
};

TEST(RiseSet, DefaultSite) {
  const SiteCase cases[] = {
      {2451545.0L, "rise 05:13  set 19:25", nullptr, "rise Jan 01 ~01:10  set Jan 01 ~14:39"},
      // Local 04:41 on Jan 02, but the UT date is still Jan 01: the same day.
      {2451545.3L, "rise 05:13  set 19:25", nullptr, "rise Jan 01 ~01:10  set Jan 01 ~14:39"},
      {2451725.0L, "rise 07:31  set 17:07", "ends 06:52  begins 17:46", "rise Jun 29 ~04:16  set Jun 29 ~14:57"},
  };
  for (const SiteCase& c : cases) {
    const std::string at = "JD " + astro_test::Number(c.jd);
    EXPECT_EQ(SunRiseSetText(kSiteLatitude, kSiteLongitude, kSiteZone, c.jd), c.sun) << at;
    if (c.darkness != nullptr) {
      EXPECT_EQ(DarknessText(kSiteLatitude, kSiteLongitude, kSiteZone, c.jd), c.darkness) << at;
    }
    EXPECT_EQ(MoonRiseSetText(kSiteLatitude, kSiteLongitude, kSiteZone, c.jd), c.moon) << at;
  }
}

TEST(RiseSet, TodayIsTheUtDate) {
  // 0h UT exactly belongs to the day before; a moment later to the new day.
  EXPECT_EQ(NoonBefore(2451545.5L), 2451545.0L);
  EXPECT_EQ(NoonBefore(2451545.5001L), 2451546.0L);
  EXPECT_EQ(NoonBefore(2451545.0L), 2451545.0L);
  EXPECT_EQ(NoonBefore(2451544.7L), 2451545.0L);
  auto moon = [](long double jd) { return MoonRiseSetText(kSiteLatitude, kSiteLongitude, kSiteZone, jd); };
  EXPECT_EQ(moon(2451545.5L), moon(2451545.0L));
  EXPECT_EQ(moon(2451545.5001L), moon(2451546.0L));
  EXPECT_NE(moon(2451545.5001L), moon(2451545.0L));
}

TEST(RiseSet, HighLatitudesInJanuary) {
  struct Case {
    long double latitude_deg;
    const char* sun;  // nullptr: not checked
    const char* darkness;
    const char* moon;  // nullptr: not checked
  };
  const Case cases[] = {
      {70, "Sun never visible today", "never dark today", nullptr},
      {-70, "Sun always visible today", "never dark today", nullptr},
      {89, nullptr, "always dark today", "Moon never visible today"},
  };
  for (const Case& c : cases) {
    const long double phi = DegToRad(c.latitude_deg);
    const std::string at = "latitude " + astro_test::Number(c.latitude_deg);
    if (c.sun != nullptr) {
      EXPECT_EQ(SunRiseSetText(phi, 0, 0, 2451545.0L), c.sun) << at;
    }
    EXPECT_EQ(DarknessText(phi, 0, 0, 2451545.0L), c.darkness) << at;
    if (c.moon != nullptr) {
      EXPECT_EQ(MoonRiseSetText(phi, 0, 0, 2451545.0L), c.moon) << at;
    }
  }
  // In June the far south has the Sun below the horizon all day, and the
  // Moon (near -23 deg on 2000 Jan 1) is always up at 89 deg S.
  EXPECT_EQ(SunRiseSetText(DegToRad(-70), 0, 0, 2451725.0L), "Sun never visible today");
  EXPECT_EQ(MoonRiseSetText(DegToRad(-89), 0, 0, 2451545.0L), "Moon always visible today");
}

TEST(SiderealTimeGreenwich, ReferenceValues) {
  astro_test::ExpectNear("GMST at J2000.0, deg", RadToDeg(SiderealTimeGreenwich(2451545.0L)), 280.46061837L, 1e-9L);
  // Meeus's example 12.a: 1987 April 10, 0h UT, 13h 10m 46.3668s.
  astro_test::ExpectNear("GMST 1987 Apr 10 0h UT, s", RadToDeg(SiderealTimeGreenwich(2446895.5L)) / 15 * 3600,
                         13 * 3600 + 10 * 60 + 46.3668L, 1e-3L);
}

}  // namespace
