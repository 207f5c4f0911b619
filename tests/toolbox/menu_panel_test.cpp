// The toolbox menu as its user meets it: the screen, the clock line, the Sun
// and Moon panel and the key dispatch, through the headless runner; and the
// panel drawn directly for dates across four decades.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "astro/calendar.h"
#include "astro/rise_set.h"
#include "astro/sun_moon.h"
#include "platform/text_screen.h"
#include "shell/program_state.h"
#include "tests/e2e/spine_screen.h"
#include "tests/toolbox/toolbox_run.h"
#include "toolbox/sun_moon_panel.h"
#include "toolbox/toolbox.h"

namespace {

using toolbox_test::Row;
using toolbox_test::RunToolbox;

// The degree sign as one byte of code page 437. Being a std::string, it can be joined to digits
// with +, where a hex escape inside a literal would swallow them.
const std::string kDeg = "\xF8";

TEST(ToolboxMenu, ScreenAsDrawnOnEntry) {
  const auto run = RunToolbox("SCREEN menu\n");
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  // The expected heading is put together from TitleText, so the title has to be built before it is
  // read below.
  BuildTitleText();
  spine::ExpectedScreen want(0x7E);
  want.Put(1, 1, TitleText.Title + "   Toolbox Menu  ", 0x7E);
  const struct {
    int column, row;
    const char *key, *text;
  } entries[] = {
      {3, 4, "F1 ", "- Time conversions."},         {43, 4, "F2 ", "- Display (and rename) PCX images."},
      {3, 6, "F3 ", "- VSNET star charts."},        {43, 6, "F4 ", "- Cepheid distance."},
      {3, 8, "F5 ", "- GCVS & NSV catalogues."},    {43, 8, "F6 ", "- Eclipsing binary model."},
      {3, 10, "F7 ", "- Precession."},              {3, 18, "ESC ", "- return to Main Menu."},
  };
  for (const auto& e : entries) {
    want.Put(e.column, e.row, e.key, 0x7F);
    // The description starts where the key name ends: column 6 for "F1 " entered at column 3,
    // column 7 for "ESC ".
    want.Put(e.column + static_cast<int>(std::string(e.key).size()), e.row, e.text, 0x70);
  }
  want.Put(1, 19, std::string(80, '\xCD'), 0x70);
  // Screen rows count from 1 and the skip array from 0. These rows depend on the clock and are
  // checked by the tests that follow.
  for (int row = 20; row <= 25; ++row) want.skip[row - 1] = true;  // clock and panel: below
  spine::ExpectScreen(run, "menu", want);
}

// The local time is the same in all three cases and the JD moves against the zone. 21:30:03 at UT
// - 5 is 02:30:03 UT on the next day, .6042 after noon of the 1st. At UT + 9.5 it is 12:00:03 UT,
// and the three seconds vanish in four decimals.
TEST(ToolboxMenu, ClockLineForEachZone) {
  const struct {
    const char* zone;
    const char* line;
  } cases[] = {
      {"-5", "  Local time (UT - 5.0 hours) is  2000 Jan 01  21:30:03    JD 2451545.6042"},
      {"0", "  Local time (UT + 0.0 hours) is  2000 Jan 01  21:30:03    JD 2451545.3959"},
      {"9.5", "  Local time (UT + 9.5 hours) is  2000 Jan 01  21:30:03    JD 2451545.0000"},
  };
  for (const auto& c : cases) {
    const auto run = RunToolbox("SCREEN menu\n", {{"MERIDAN.CFG", toolbox_test::SettingsWithZone(c.zone)}});
    EXPECT_EQ(Row(run, "menu", 20), c.line) << c.zone;
    const auto attr = runner::ScreenAttr(run, "menu");
    EXPECT_EQ(runner::AttrAt(attr, 3, 20), 0x71) << c.zone;   // "Local time" in blue
    EXPECT_EQ(runner::AttrAt(attr, 35, 20), 0x7F) << c.zone;  // the date in white
  }
}

// The rows are compared in pieces at fixed offsets, leaving out the blanks between them. Text
// offsets count from 0 but attribute columns from 1, so the Sun's position at offset 16 has its
// colour read at column 17.
TEST(ToolboxMenu, PanelAtJ2000AtTheDefaultSite) {
  const auto run = RunToolbox("SCREEN menu\n");
  const std::string sun = Row(run, "menu", 21);
  EXPECT_EQ(sun.substr(0, 36), "Sun's position  18h45m -23" + kDeg + "01' (Sgr)");
  EXPECT_EQ(sun.substr(38, 21), "rise 05:13  set 19:25");
  EXPECT_EQ(sun.substr(64), "34" + kDeg + "55'S 138" + kDeg + "30'E");
  EXPECT_EQ(Row(run, "menu", 24), "Moon's position ~ 14h49m -10" + kDeg + "53'  Phase ~22%   Age ~24.8 days");
  EXPECT_EQ(Row(run, "menu", 22).substr(0, 32), "  Today's astronomical darkness ");
  EXPECT_EQ(Row(run, "menu", 23), std::string(80, '\xC4'));
  const auto attr = runner::ScreenAttr(run, "menu");
  EXPECT_EQ(runner::AttrAt(attr, 17, 21), 0x7E);  // Sun's position in yellow
  EXPECT_EQ(runner::AttrAt(attr, 65, 21), 0x76);  // the site in brown
  EXPECT_EQ(runner::AttrAt(attr, 19, 24), 0x7F);  // Moon's position in white
}

// The extended code of F1 is 59, the character ";", and that of F7 is 65, the letter "A", which a
// typed "a" also reaches. The precession dialog has to be answered to its end before F8 can reach
// the menu again.
TEST(ToolboxMenu, KeysAndTheirCharacters) {
  // ";" is F1 (the conversion menu), "a" is F7 (precession), F8 redraws,
  // ESC goes back to the main menu.
  const auto run = RunToolbox("TYPE ;\nSCREEN f1\nESC\nTYPE a\nSCREEN f7\nLINE 0\nLINE 0\nLINE 0\nLINE +\nLINE 0\n"
                              "LINE 0\nLINE 0\nLINE 0\nLINE 0\nLINE 2000\nLINE 2000\nENTER\nF8\nSCREEN f8\n"
                              "ESC\nSCREEN main\n");
  EXPECT_EQ(Row(run, "f1", 3), "Convert : 1 - JD to UT time");
  EXPECT_NE(Row(run, "f7", 1).find("Precession of RA & Dec from one epoch to another."), std::string::npos);
  EXPECT_EQ(Row(run, "f8", 4).substr(0, 24), "  F1 - Time conversions.");
  EXPECT_NE(Row(run, "main", 2).find("Main Menu"), std::string::npos);
}

// The Moon's position on the panel of the default site at a local time.
std::string MoonAt(int day, int hour, int minute, int second) {
  // The arguments are local time in the default site's zone of 9.5 hours, as the panel's clock
  // shows it. The right ascension is divided by 15 below because PositionText takes hours.
  const long double jd = CalendarToJD(2000, 1, day, hour, minute, second, 9.5L);
  return PositionText(RadToDeg(MoonRightAscension(jd)) / 15, RadToDeg(MoonDeclination(jd)));
}

TEST(ToolboxMenu, PanelIsRecomputedAtQuarterHoursOnly) {
  // A January 2000 day on which the Moon's shown position changes between
  // 10:15:00 and 10:29:03 local time.
  int day = 1;
  while (day < 31 && MoonAt(day, 10, 15, 0) == MoonAt(day, 10, 29, 3)) ++day;
  ASSERT_LT(day, 31);
  char clock[32];
  std::snprintf(clock, sizeof clock, "2000-01-%02dT10:14:50", day);
  // In at about 10:14:53; at 10:29:03 the panel still shows 10:15:00; at
  // 10:30:13 it shows 10:30:00.
  const auto run = RunToolbox("WAIT 8500\nSCREEN stale\nWAIT 700\nSCREEN fresh\n", {}, clock);
  // WAIT counts tenths of a second, so 8500 is 850 seconds, from 10:14:53 to 10:29:03, and 700
  // more is 70 seconds, to 10:30:13. The clock has moved on while the Moon below it has not.
  EXPECT_EQ(Row(run, "stale", 20).substr(47, 8), "10:29:03");
  EXPECT_EQ(Row(run, "stale", 24).substr(18, 14), MoonAt(day, 10, 15, 0));
  EXPECT_EQ(Row(run, "fresh", 20).substr(47, 8), "10:30:13");
  EXPECT_EQ(Row(run, "fresh", 24).substr(18, 14), MoonAt(day, 10, 30, 0));
}

// The panel is due whenever a refresh is asked for, and otherwise in second 0 of minutes 0, 15, 30
// and 45. At 15:01 it is no longer due, so a caller has to look at least once in each such second.
TEST(ToolboxMenu, PanelDueAfterKeysAndAtQuarterHours) {
  const struct {
    bool refresh;
    int minute, second;
    bool due;
  } cases[] = {
      {true, 14, 59, true}, {false, 15, 0, true}, {false, 15, 1, false}, {false, 29, 0, false},
      {false, 30, 0, true}, {false, 45, 0, true}, {false, 0, 0, true},   {false, 7, 0, false},
  };
  for (const auto& c : cases) {
    platform::DateTime now;
    now.minute = c.minute;
    now.second = c.second;
    EXPECT_EQ(SunMoonPanelDue(c.refresh, now), c.due) << c.minute << ":" << c.second;
  }
}

// Fractions are cut to whole minutes: 18.7536 hours is 18h45.2m and gives 18h45m. The sign must
// survive a declination of -0.5, whose whole degrees are 0, while an exact 0 is written without a
// sign.
TEST(SunMoonPanel, PositionAndSiteTexts) {
  const struct {
    long double ra, dec;
    std::string text;
  } positions[] = {
      {18.7536L, -23.0219L, "18h45m -23" + kDeg + "01'"},
      {1.37L, 8.69L, "01h22m +08" + kDeg + "41'"},
      {12.0L, -0.5L, "12h00m -00" + kDeg + "30'"},
      {12.0L, 0.5L, "12h00m +00" + kDeg + "30'"},
      {0.0L, 0.0L, "00h00m 00" + kDeg + "00'"},
  };
  for (const auto& p : positions) EXPECT_EQ(PositionText(p.ra, p.dec), p.text) << p.text;
  // SiteText takes radians, with south and east negative: -2.41728 is -138.5 degrees, written 138
  // degrees 30' E. The degrees and minutes fill six characters, so the hemisphere letter stands at
  // offset 6.
  EXPECT_EQ(SiteText(-0.60941L, -2.41728L), "34" + kDeg + "55'S 138" + kDeg + "30'E");
  EXPECT_EQ(SiteText(0.6L, -2.4L).substr(6, 2), "N ");
  EXPECT_EQ(SiteText(0.6L, -2.4L).back(), 'E');
  EXPECT_EQ(SiteText(-0.6L, 1.0L).substr(6, 2), "S ");
  EXPECT_EQ(SiteText(-0.6L, 1.0L).back(), 'W');
  // 74 degrees west as the settings file holds it converts back to
  // 73.99999... degrees: rounded to the minute before it is split.
  EXPECT_EQ(SiteText(-0.5L * 3.141592653589793238L / 180, 1.29154364647580L),
            " 0" + kDeg + "30'S 74" + kDeg + " 0'W");
}

// Hours and minutes, signed degrees and minutes, written out here on their own.
std::string Expected(long double ra_rad, long double dec_rad) {
  const long double h = ra_rad * 180.0L / 3.141592653589793238L / 15.0L;
  const long double d = dec_rad * 180.0L / 3.141592653589793238L;
  const int hours = static_cast<int>(h), minutes = static_cast<int>((h - hours) * 60);
  // The absolute value is split and the sign written on its own, so that positions just south of
  // the equator keep their minus.
  const int degrees = static_cast<int>(std::fabs(d)), arcmin = static_cast<int>((std::fabs(d) - degrees) * 60);
  char text[40];
  std::snprintf(text, sizeof text, "%02dh%02dm %c%02d\xF8%02d'", hours, minutes, d < 0 ? '-' : '+', degrees, arcmin);
  return text;
}

// Reads the text screen of this process, not a capture from a script. Column 1 becomes offset 0,
// and trailing blanks are dropped so that whole rows can be compared without padding.
std::string ScreenRow(int row) {
  std::string text;
  for (int column = 1; column <= 80; ++column) text.push_back(static_cast<char>(platform::CellAt(column, row).ch));
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The expected values come from the same astronomy functions the panel uses. What is tested is
// therefore that each value reaches its place in the right unit and format, not that the astronomy
// is accurate.
TEST(SunMoonPanel, ShowsTheLibraryValuesFrom1990To2034) {
  const ConfigRecord site;  // the default site
  const long double dates[] = {2447893.2L, 2449000.7L, 2450300.45L, 2451545.0L, 2452800.9L,
                               2454100.1L, 2455600.6L, 2457300.3L, 2459000.55L, 2463600.8L};
  for (long double jd : dates) {
    // The screen is cleared for each date, so that text left by the date before cannot satisfy a
    // check.
    platform::ResetTextScreen();
    DrawSunMoonPanel(jd, site);
    const std::string sun = ScreenRow(21), moon = ScreenRow(24), moon_events = ScreenRow(25);
    const std::string label = "JD " + std::to_string(static_cast<double>(jd));
    const long double lat = site.Latitude, lon = site.Longitude, zone = site.TimeZone;
    EXPECT_EQ(sun.substr(16, 14), Expected(SunRightAscension(jd), SunDeclination(jd))) << label;
    EXPECT_EQ(sun.substr(30, 6), std::string(" (") + ZodiacName(RadToDeg(SunRightAscension(jd)) / 15) + ")") << label;
    const std::string sun_events = SunEventsText(SunRiseSet(lat, lon, jd), zone);
    // The length is taken from the expected text because it varies: a day without a rise or set
    // has a sentence in place of the two times.
    EXPECT_EQ(sun.substr(38, sun_events.size()), sun_events) << label;
    EXPECT_EQ(ScreenRow(22), "  Today's astronomical darkness " + DarknessText(Darkness(lat, lon, jd), zone)) << label;
    EXPECT_EQ(moon.substr(18, 14), Expected(MoonRightAscension(jd), MoonDeclination(jd))) << label;
    char phase[48];
    std::snprintf(phase, sizeof phase, "  Phase ~%2d%%   Age ~%3.1Lf days", MoonIlluminatedPercent(jd), MoonAge(jd));
    EXPECT_EQ(moon.substr(32), phase) << label;
    const std::string today = MoonEventsText(MoonRiseSet(lat, lon, jd), zone);
    EXPECT_EQ(moon_events.substr(2, today.size()), today) << label;
    // The right half of row 25 holds the Moon's events of the following day, hence jd + 1.
    EXPECT_EQ(moon_events.substr(41), MoonEventsText(MoonRiseSet(lat, lon, jd + 1), zone)) << label;
  }
}

// JD 2451725 is 180 days after 1 January, 29 June 2000. Darkness is written with its end in the
// morning first and its beginning in the evening second.
TEST(SunMoonPanel, EventTexts) {
  // The default site's day as the panel writes it, and the days without a
  // crossing.
  const ConfigRecord site;
  const long double lat = site.Latitude, lon = site.Longitude, zone = site.TimeZone;
  EXPECT_EQ(SunEventsText(SunRiseSet(lat, lon, 2451545.0L), zone), "rise 05:13  set 19:25");
  EXPECT_EQ(MoonEventsText(MoonRiseSet(lat, lon, 2451545.0L), zone), "rise Jan 01 ~01:10  set Jan 01 ~14:39");
  EXPECT_EQ(DarknessText(Darkness(lat, lon, 2451725.0L), zone), "ends 06:52  begins 17:46");
  EXPECT_EQ(MoonEventsText(MoonRiseSet(lat, lon, 2451725.0L), zone), "rise Jun 29 ~04:16  set Jun 29 ~14:57");
  const struct {
    Crossing crossing;
    const char *sun, *moon, *darkness;
  } cases[] = {
      {Crossing::AlwaysAbove, "Sun always visible today", "Moon always visible today", "never dark today"},
      {Crossing::AlwaysBelow, "Sun never visible today", "Moon never visible today", "always dark today"},
  };
  for (const auto& c : cases) {
    // The two times are left at 0, as no crossing takes place and the texts show none. For
    // darkness the meaning turns round: a Sun that stays above the limit gives "never dark today".
    const DayEvents events = {c.crossing, 0, 0};
    EXPECT_EQ(SunEventsText(events, zone), c.sun);
    EXPECT_EQ(MoonEventsText(events, zone), c.moon);
    EXPECT_EQ(DarknessText(events, zone), c.darkness);
  }
}

}  // namespace
