// The toolbox's console utilities: time conversions, Cepheid distance, the
// eclipsing-binary model and precession, with the figures computed directly
// and through the screens as typed by a user.
#include <gtest/gtest.h>

#include <cmath>

#include "astro/calendar.h"
#include "astro/precession.h"
#include "tests/toolbox/toolbox_run.h"
#include "toolbox/cepheid.h"
#include "toolbox/eclipse.h"
#include "toolbox/precession_dialog.h"

namespace {

using toolbox_test::Row;
using toolbox_test::RunToolbox;

// The first two cases are one instant: 21:30 in zone 9.5 less 9.5 hours is 12:00 UT, which is JD
// 2451545.0. The year 1000 entry is counted in the Julian calendar. February 2001 has 28 days, so
// its day 31 comes out as 3 March, JD 2451971.5.
TEST(TimeConversion, CalendarToJulianDay) {
  const struct {
    const char* keys;
    const char* jd_row;
  } cases[] = {
      {"TYPE 2\nLINE 2000\nLINE 1\nLINE 1\nLINE 12\nLINE 0\n", "         Julian Day is : 2451545.00000"},
      // Local time in zone 9.5: the same instant.
      {"TYPE 4\nLINE 2000\nLINE 1\nLINE 1\nLINE 21\nLINE 30\n", "         Julian Day is : 2451545.00000"},
      // A JD below 1000000 is right-aligned in 13 characters.
      {"TYPE 2\nLINE 1000\nLINE 1\nLINE 1\nLINE 0\nLINE 0\n", "         Julian Day is : 2086307.50000"},
      // 31 February counts on into March.
      {"TYPE 2\nLINE 2001\nLINE 2\nLINE 31\nLINE 0\nLINE 0\n", "         Julian Day is : 2451971.50000"},
  };
  for (const auto& c : cases) {
    // The screen is captured before N is answered, so the result and the question whether to go on
    // are both still on it. ESC then leaves the conversion menu.
    const auto run = RunToolbox(std::string("F1\n") + c.keys + "SCREEN jd\nLINE N\nESC\n");
    EXPECT_EQ(Row(run, "jd", 16), c.jd_row) << c.keys;
    EXPECT_EQ(Row(run, "jd", 18).substr(0, 7), "Another") << c.keys;
  }
}

// The refused entries are year 0, month 13, days 0 and 32, hour 24 and minute 60, so both ends of
// the day's range are tried. Each is followed by a value that is accepted.
TEST(TimeConversion, OutOfRangeEntriesAreAskedAgainInPlace) {
  const auto run = RunToolbox(
      "F1\nTYPE 2\nLINE 0\nSCREEN year\nLINE 2000\nLINE 13\nSCREEN month\nLINE 1\nLINE 0\nLINE 32\nLINE 1\nLINE 24\nLINE 12\n"
      "LINE 60\nLINE 0\nSCREEN jd\nLINE N\nESC\n");
  // Years before 1 are asked again like the other entries.
  EXPECT_EQ(Row(run, "year", 10), "                 year          ?");
  // An empty next row shows that the year was not accepted: the month would have been asked there.
  EXPECT_EQ(Row(run, "year", 11), "");
  EXPECT_EQ(Row(run, "month", 11), "                 month (1-12)  ?");
  EXPECT_EQ(Row(run, "month", 12), "");
  // Only the accepted answers are left beside their questions. A refused entry that had moved the
  // cursor down or stayed on the row would break these exact comparisons.
  EXPECT_EQ(Row(run, "jd", 11), "                 month (1-12)  ? 1");
  EXPECT_EQ(Row(run, "jd", 12), "                 day (1-31)    ? 1");
  EXPECT_EQ(Row(run, "jd", 13), "                 hour (0-23)   ? 12");
  EXPECT_EQ(Row(run, "jd", 14), "                 minute (0-59) ? 0");
  EXPECT_EQ(Row(run, "jd", 16), "         Julian Day is : 2451545.00000");
}

// A Julian day begins at noon, so the fraction .25 is 18:00 UT on 1 January. Adding 9.5 hours for
// the local conversion gives 03:30 on the 2nd, which carries the date over as well.
TEST(TimeConversion, JulianDayToCalendarAndAnotherRepeats) {
  // "y" and any answer but "n" repeat the same conversion.
  const auto run = RunToolbox(
      "F1\nTYPE 1\nLINE 2451545.25\nSCREEN ut\nLINE y\nLINE 0\nSCREEN error\nLINE n\nTYPE 3\nLINE 2451545.25\n"
      "SCREEN local\nLINE N\nSCREEN menu\nESC\n");
  EXPECT_EQ(Row(run, "ut", 10), "         Universal date & time is : 2000 Jan 01 18:00");
  EXPECT_EQ(Row(run, "ut", 12), "Another JD --> UT date/time  (Y/N) ?");
  // JD 0 is answered with an error text in the place of the date. The message lands on row 10
  // again, so the repeated conversion starts from a fresh screen and does not scroll on.
  EXPECT_EQ(Row(run, "error", 10), "         Universal date & time is : JD conversion error");
  EXPECT_EQ(Row(run, "local", 10), "         Local date & time is : 2000 Jan 02 03:30");
  EXPECT_EQ(Row(run, "local", 12), "Another JD --> local date/time  (Y/N) ?");
  // Declining another conversion leads back to the conversion menu, not to the toolbox menu. That
  // is why the script can type 3 straight after the first "n" and needs a final ESC.
  EXPECT_EQ(Row(run, "menu", 3), "Convert : 1 - JD to UT time");
  EXPECT_EQ(Row(run, "menu", 7), "        ESC - return to toolbox menu");
}

TEST(CepheidDistance, ExamplesOnTheScreen) {
  const struct {
    const char *m, *p, *classical, *w_vir;
  } cases[] = {
      {"3.5", "5.366", "Distance is  249 parsecs", "         or  141 parsecs"},
      {"10", "10", "Distance is 7047 parsecs", "         or 3981 parsecs"},
      {"0", "1", "Distance is   19 parsecs", "         or   11 parsecs"},
  };
  for (const auto& c : cases) {
    const auto run = RunToolbox(std::string("F4\nLINE ") + c.m + "\nLINE " + c.p + "\nSCREEN d\nENTER\n");
    EXPECT_EQ(Row(run, "d", 5), std::string(c.classical) + " - if this is a \"classical\" cepheid");
    EXPECT_EQ(Row(run, "d", 6), std::string(c.w_vir) + " - if this is a \"W Vir type\" cepheid");
    EXPECT_EQ(Row(run, "d", 8), "No correction was made for intervening gas or dust.");
  }
}

// The function reports a bad period by returning false, and the dialog turns that kind of entry
// into a message and a new question. A magnitude of 1e6 would need a distance of about 10^200000
// parsecs, which overflows a long double.
TEST(CepheidDistance, PeriodNotAboveZeroIsAskedAgain) {
  CepheidDistances d;
  EXPECT_FALSE(CepheidDistancesFor(10, 0, d));
  EXPECT_FALSE(CepheidDistancesFor(10, -3, d));
  EXPECT_FALSE(CepheidDistancesFor(1e6L, 10, d));  // beyond any distance that can be written
  ASSERT_TRUE(CepheidDistancesFor(3.5L, 5.366L, d));
  EXPECT_NEAR(static_cast<double>(d.Classical), 248.9, 0.1);
  const auto run = RunToolbox("F4\nLINE 10\nLINE 0\nLINE -2\nLINE 10\nSCREEN d\nENTER\n");
  EXPECT_EQ(Row(run, "d", 4), "   The period must be greater than 0 days.");
  // With a good period at once the distance stands on row 5. Here 0 and -2 are refused first, and
  // each refusal takes two rows, so it stands on row 9.
  EXPECT_EQ(Row(run, "d", 9).substr(0, 16), "Distance is 7047");
  const std::string all = runner::ReadFile(run.dir + "/d.txt");
  // The whole screen is searched, because the logarithm of a zero period is infinite and that of a
  // negative one is not a number, and either could be printed anywhere.
  EXPECT_EQ(all.find("inf"), std::string::npos);
  EXPECT_EQ(all.find("nan"), std::string::npos);
}

// A time at minimum above 0 makes the eclipse total, and 0 makes it partial. Fade and recovery of
// different length, 0.1 against 0.13 days, mark the orbit as elliptical.
TEST(EclipsingBinary, RatiosOfTotalAndPartialEclipses) {
  EclipseModel total;
  ASSERT_EQ(EclipseRatios(0.1L, 0.05L, 0.1L, 2.0L, 1.0L, total), EclipseFault::None);
  EXPECT_TRUE(total.Total);
  EXPECT_NEAR(static_cast<double>(total.SecondaryRadius), 1.543, 0.0005);
  EXPECT_NEAR(static_cast<double>(total.OrbitRadius), 6.919, 0.0005);
  // The tight tolerance fixes the rounded factor 2.512 per magnitude. Using 10^0.4 = 2.51189
  // instead would miss by about 0.0001 and fail.
  EXPECT_NEAR(static_cast<double>(total.LuminosityRatio), 2.512, 1e-12);
  EXPECT_FALSE(total.Elliptical);
  EclipseModel slow_recovery;
  ASSERT_EQ(EclipseRatios(0.1L, 0.05L, 0.13L, 2.0L, 1.0L, slow_recovery), EclipseFault::None);
  // Exact equality is meant: the longer recovery sets the elliptical flag but must not change the
  // orbit ratio at all.
  EXPECT_EQ(slow_recovery.OrbitRadius, total.OrbitRadius);
  EXPECT_TRUE(slow_recovery.Elliptical);
  EclipseModel partial;
  ASSERT_EQ(EclipseRatios(0.4L, 0, 0.4L, 2.867L, 1.3L, partial), EclipseFault::None);
  EXPECT_FALSE(partial.Total);
  EXPECT_NEAR(static_cast<double>(partial.SecondaryRadius), 1.356, 0.0005);
  EXPECT_NEAR(static_cast<double>(partial.OrbitRadius), 3.683, 0.0005);
}

// Each case spoils one condition, so the fault returned names the cause. A fade of 0.5 days in a
// 2-day period is a quarter of the orbit, hence the zero cosine. A depth of 1e6 magnitudes is a
// light ratio of about 10^400000, too large for a long double.
TEST(EclipsingBinary, ZeroDivisorsAreFaults) {
  const struct {
    long double fade, at_minimum, recovery, period, depth;
    EclipseFault fault;
  } cases[] = {
      {0.1L, 0.05L, 0.1L, 0, 1, EclipseFault::Period},
      {0.1L, 0.05L, 0.1L, -2, 1, EclipseFault::Period},
      {0, 0.05L, 0.1L, 2, 1, EclipseFault::Geometry},
      {0.1L, 0.05L, 0, 2, 1, EclipseFault::Geometry},
      {0.5L, 0, 0.5L, 2, 1, EclipseFault::Geometry},  // cos(a1) = 0
      {0.1L, 0.05L, 0.1L, 2, 1e6L, EclipseFault::Depth},
  };
  for (const auto& c : cases) {
    EclipseModel model;
    EXPECT_EQ(EclipseRatios(c.fade, c.at_minimum, c.recovery, c.period, c.depth, model), c.fault)
        << c.fade << " " << c.at_minimum << " " << c.recovery << " " << c.period << " " << c.depth;
  }
}

// The diagram offer is passed with Enter, then the five answers.
std::string EclipseKeys(const std::string& answers) { return "F6\nENTER\n" + answers + "SCREEN r\nENTER\n"; }

// The light ratios are 2.512 to the power of the depth: 2.5 for 1.0 magnitude and 3.3 for 1.3. In
// the partial case both the secondary radius and this ratio are lower bounds, and the screen has
// to say so.
TEST(EclipsingBinary, ExamplesOnTheScreen) {
  const auto total = RunToolbox(EclipseKeys("LINE 0.1\nLINE 0.05\nLINE 0.1\nLINE 2.0\nLINE 1.0\n"));
  EXPECT_EQ(Row(total, "r", 12), "The ratios - primary radius : secondary radius : orbit radius - are...");
  EXPECT_EQ(Row(total, "r", 13), "                   1.000    :       1.543      :      6.919");
  EXPECT_EQ(Row(total, "r", 15), "Luminosity ratio - primary : secondary is    2.5 : 1.0");
  EXPECT_EQ(Row(total, "r", 17), "Both stars are assumed to be spherical.");

  const auto elliptical = RunToolbox(EclipseKeys("LINE 0.1\nLINE 0.05\nLINE 0.13\nLINE 2.0\nLINE 1.0\n"));
  EXPECT_EQ(Row(elliptical, "r", 13), "                   1.000    :       1.543      :      6.919");
  EXPECT_EQ(Row(elliptical, "r", 14), "      Elliptical orbit - all ratios approximate!");

  const auto partial = RunToolbox(EclipseKeys("LINE 0.4\nLINE 0\nLINE 0.4\nLINE 2.867\nLINE 1.3\n"));
  EXPECT_EQ(Row(partial, "r", 13), "                         1.000 :  1.356 : 3.683");
  EXPECT_EQ(Row(partial, "r", 14), "                 (secondary radius is a minimum value)");
  EXPECT_EQ(Row(partial, "r", 16), "Luminosity ratio - primary : secondary is    3.3 : 1.0 or more.");
}

// The two refusals come at different points. Period 0 is asked again at once, but the fade of 0 is
// found only after the depth has been entered, and then all five answers are asked again. The
// second set is the partial example.
TEST(EclipsingBinary, ZeroDivisorIsRefusedAndAskedAgain) {
  const auto run = RunToolbox(
      EclipseKeys("LINE 0\nLINE 0\nLINE 0.4\nLINE 0\nLINE 2.867\nLINE 1.3\n"
                  "LINE 0.4\nLINE 0\nLINE 0.4\nLINE 2.867\nLINE 1.3\n"));
  // The screen has scrolled by the end: the texts are sought anywhere on it.
  const std::string all = runner::ReadFile(run.dir + "/r.txt");
  EXPECT_NE(all.find("The period must be greater than 0 days."), std::string::npos);
  EXPECT_NE(all.find("These times give a zero divisor in the model; enter them again."), std::string::npos);
  EXPECT_NE(all.find("1.000 :  1.356 : 3.683"), std::string::npos);
  EXPECT_EQ(all.find("inf"), std::string::npos);
  EXPECT_EQ(all.find("nan"), std::string::npos);
}

// The script still types the five answers and ENTER after ESC. What ESC changes is where the user
// ends up: in the main menu, not back in the toolbox menu. The script is written out in full
// because it finishes from there with ALT-X.
TEST(EclipsingBinary, EscAtTheDiagramOfferEndsTheToolbox) {
  const auto run = runner::RunScript(
      "WAIT 35\nF9\nF6\nESC\nLINE 0.1\nLINE 0.05\nLINE 0.1\nLINE 2.0\nLINE 1.0\nENTER\nSCREEN after\nALT-X\n",
      {{"MERIDAN.CFG", runner::kDefaultSettingsFile}});
  EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
  EXPECT_NE(Row(run, "after", 2).find("Main Menu"), std::string::npos);
}

// The parts are typed in the order of the dialog: right ascension, then the declination beginning
// with its sign, then both proper motions and both epochs. Each part must end in a newline, and
// refused entries go in where they are typed.
std::string PrecessionKeys(const std::string& ra, const std::string& dec, const std::string& rest) {
  return "F7\n" + ra + dec + rest + "SCREEN r\nENTER\n";
}

TEST(Precession, EntriesAskedAgainAndTheResult) {
  // Hours 24 and minutes 60 are asked again; 23.9 hours is accepted.
  const auto run = RunToolbox(PrecessionKeys("LINE 24\nLINE 23.9\nLINE 60\nLINE 0\nLINE 0\n",
                                             "LINE x\nLINE -\nLINE 16\nLINE 42\nLINE 58.02\n",
                                             "LINE 0.03425\nLINE 0\nLINE 2000.0\nLINE 2028.8666\n"));
  EXPECT_EQ(Row(run, "r", 5), "    Coordinates for initial epoch 2000.00");
  // The literal is split after \xF8 because a hex escape takes in every hex digit that follows, so
  // the 42 would otherwise become part of it.
  EXPECT_EQ(Row(run, "r", 6), "              23h00m00.00s  -16\xF8" "42'58.02\"");
  EXPECT_EQ(Row(run, "r", 10), "    Coordinates for final epoch 2028.87");
  // The minus sign is repeated on degrees, minutes and seconds, since the three are passed
  // separately and each part must count southwards.
  EXPECT_EQ(Row(run, "r", 11), "              " + PrecessedPositionText(PrecessCoordinates(
                                                      2000.0L, 2028.8666L, 23.9L, 0, 0, 0.03425L, -16, -42, -58.02L, 0)));
  // The total is the yearly motion times the years between the epochs: 0.03425 x 28.8666 = 0.989
  // seconds.
  EXPECT_EQ(Row(run, "r", 13), "Total proper motion :  RA 0.989 seconds,  Dec 0.000 arcseconds.");
  EXPECT_EQ(Row(run, "r", 18), "              Press ENTER to return to menu...");
}

// The minutes and seconds are still asked for at 90 degrees, so 30 and 15 have to be typed, but
// both are dropped. Keeping them would give a declination beyond the pole.
TEST(Precession, ThePoleHasNoMinutes) {
  const auto run = RunToolbox(PrecessionKeys("LINE 2\nLINE 44\nLINE 11.986\n", "LINE +\nLINE 90\nLINE 30\nLINE 15\n",
                                             "LINE 0\nLINE 0\nLINE 1950\nLINE 2000\n"));
  EXPECT_EQ(Row(run, "r", 6), "              02h44m11.99s  +90\xF8" "00'00.00\"");
  EXPECT_EQ(Row(run, "r", 11),
            "              " + PrecessedPositionText(PrecessCoordinates(1950, 2000, 2, 44, 11.986L, 0, 90, 0, 0, 0)));
}

TEST(Precession, PositionTexts) {
  const auto at = [](long double ra_h, long double ra_m, long double ra_s, long double dec_d, long double dec_m,
                     long double dec_s) {
    // The parts are simply added up, so a southern position needs the sign on each of them. With 0
    // degrees and -30 minutes the sum is -0.5 degrees, which keeps the sign that an integer 0
    // would lose.
    return PrecessedPositionText(
        {DegToRad(15 * (ra_h + ra_m / 60 + ra_s / 3600)), DegToRad(dec_d + dec_m / 60 + dec_s / 3600)});
  };
  const struct {
    const char* what;
    std::string got;
    const char* want;
  } cases[] = {
      {"theta Per", at(2, 46, 11.3412L, 49, 20, 54.5512L), "02h46m11.34s +49\xF8" "20'54.55\""},
      {"southern", at(6, 42, 54.86L, -16, -39, -46.65L), "06h42m54.86s -16\xF8" "39'46.65\""},
      {"just south of the equator", at(12, 0, 0, 0, -30, 0), "12h00m00.00s -00\xF8" "30'00.00\""},
      // A hair below a whole minute is written as the next minute, not as "60.00" seconds.
      {"seconds round up into the minute", at(5, 59, 59.999L, 10, 29, 59.999L), "06h00m00.00s +10\xF8" "30'00.00\""},
      {"right ascension rounds up to 24h", at(23, 59, 59.999L, 0, 0, 1), "00h00m00.00s +00\xF8" "00'01.00\""},
      {"near the pole", at(3, 48, 6.23L, 89, 27, 16.77L), "03h48m06.23s +89\xF8" "27'16.77\""},
      {"not a number", PrecessedPositionText({NAN, NAN}), "00h00m00.00s +00\xF8" "00'00.00\""},
  };
  // Seconds are written to two decimals, so 59.999 becomes 60.00 and has to carry: 5h59m59.999s
  // turns into 6h, and 23h59m59.999s wraps round to 0h.
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

}  // namespace
