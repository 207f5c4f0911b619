// The selection screen run in this process under the headless back end with
// a key script, so that what it leaves in the store can be checked: the
// interval entry, the heliocentric conversion, the time and magnitude limits.
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "apps/screens.h"
#include "astro/heliocentric.h"
#include "observations/read_dialog.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/headless.h"
#include "platform/text_screen.h"
#include "shell/config.h"
#include "shell/program_state.h"
#include "tests/support/runner.h"

namespace {

// SS Cyg on 1998 October 12 to 15 at 12:00 UT: JD 2451099.0 to 2451102.0.
constexpr const char* kFourNights =
    "CYGSS 19981012.5 120 AAA\n"
    "SS CYG 19981013.5 12.5 BBB\n"
    "CYGKHI 19981013.5 50 CCC\n"
    "CYGSS 19981014.5 130 DDD\n"
    "CYGSS 19981015.5 <140 EEE\n";
// Only the four SS Cyg lines count here; the CYGKHI line belongs to another star. A Julian Day
// begins at noon, so day 12.5 gives a whole number, 2451099.0.
constexpr long double kNightJD[4] = {2451099.0L, 2451100.0L, 2451101.0L, 2451102.0L};
// A magnitude without a point is in tenths, so 120 is 12.0, while 12.5 is taken as written. The
// "<140" estimate has a negative sign here, yet it counts as 14.0 in the magnitude range that the
// limit tests expect.
constexpr long double kNightMag[4] = {12.0L, 12.5L, 13.0L, -14.0L};
bool StartsWith(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

// Answers the star, the J or U question and both ends of an interval wide enough for all four
// nights. It stops there, so each test adds the answers to whatever is asked next.
constexpr const char* kWholeInterval = "LINE ss cyg\nLINE J\nLINE 2451000\nLINE 2452000\n";

class SelectionRun : public ::testing::Test {
 protected:
  // The screen runs in this process on global records, so they are reset before each test. The
  // change of directory lets bare names such as SS.TXT be opened, and a fatal failure here keeps
  // the test body from running.
  void SetUp() override {
    char buffer[PATH_MAX];
    ASSERT_NE(::getcwd(buffer, sizeof buffer), nullptr);
    old_dir_ = buffer;
    // With an empty dir_, Put would build "/SS.TXT" and write to the root directory.
    ASSERT_FALSE(dir_.empty());
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    ResetProgramState();
  }
  void TearDown() override {
    ASSERT_EQ(::chdir(old_dir_.c_str()), 0);
  }

  void Put(const std::string& name, const std::string& contents) {
    runner::WriteFile(dir_ + "/" + name, contents);
  }

  // Runs the selection screen for `file` under the script; false when the
  // script ran out while the screen still waited for a key.
  bool Select(const std::string& file, const std::string& script) {
    platform::headless::Options options;
    // SCREEN lines of the script write their dumps here, where ScreenText later looks for them
    // through a Result built by hand with the same directory.
    options.out_dir = dir_;
    platform::headless::StartForTest(script, options);
    // Every exception becomes false, not just the one for a script that ran out, so a throw from
    // the dialog for another cause looks the same to the caller.
    try {
      SelectionDialog(file);
    } catch (...) {
      return false;
    }
    return true;
  }

  // Reads the screen as it stands after the run, with rows and columns counted from 1. Trailing
  // blanks are kept, so an empty row equals 80 spaces.
  static std::string Row(int row) {
    std::string text;
    for (int column = 1; column <= platform::kTextColumns; ++column)
      text += static_cast<char>(platform::CellAt(column, row).ch);
    return text;
  }

  runner::TempDir temp_;  // removed after TearDown has left it
  // Members are initialised in the order of their declaration, so temp_ must stay above this line,
  // which reads its path.
  std::string dir_ = temp_.path, old_dir_;
};

TEST_F(SelectionRun, IntervalEntriesAreAskedAgainUntilAllowed) {
  // The matches follow from the nights at 2451099.0, 2451100.0, 2451101.0 and 2451102.0. From
  // 2451099.5 to 2451101.5 there are two. A UT date means 0 h, so October 12 to 15 is 2451098.5 to
  // 2451101.5 and leaves out the estimate made at noon on the 15th.
  struct Case {
    const char* what;
    const char* interval_keys;
    long double start, end;
    int matches;
  } cases[] = {
      {"JD, negative start and end before start asked again",
       "LINE J\nLINE -5\nLINE 2451099.5\nLINE 2451000\nLINE x1\nLINE 2451101.5\n", 2451099.5L,
       2451101.5L, 2},
      {"UT typed on one line; the end date lies outside",
       "LINE U\nLINE 1998 10 12\nLINE 1998 10 15\n", 2451098.5L, 2451101.5L, 3},
      {"UT month 13 and day 32 asked again, end before start asked again",
       "LINE u\nLINE 1998 13\nLINE 10\nLINE 32\nLINE 12\nLINE 1998 10 11\nLINE 1998 10 16\n",
       2451098.5L, 2451102.5L, 4},
      {"any other answer keeps the last interval", "LINE X\n", 2451099.5L, 2451100.5L, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("SS.TXT", kFourNights);
    // Set anew for each case, because the previous one left its own interval in the global record.
    // The last case expects exactly these two values back, with only the night at 2451100.0
    // between them.
    StarQuery.JDStart = 2451099.5L;
    StarQuery.JDEnd = 2451100.5L;
    ASSERT_TRUE(Select("SS.TXT", std::string("LINE ss cyg\n") + c.interval_keys + "LINE N\n"));
    EXPECT_EQ(StarQuery.JDStart, c.start);
    EXPECT_EQ(StarQuery.JDEnd, c.end);
    EXPECT_EQ(ObsList.MatchCount, c.matches);
  }
}

TEST_F(SelectionRun, NoIntervalYetReadsEveryTimeButNotUnreadableTimes) {
  // A RAW line of the star whose JD columns are blank: the reader gives it
  // JD 0, which the every time of a first reading must not take in.
  std::string line = std::string(13, ' ') + "SS CYG    " + std::string(22, ' ') + "12.5V";
  // The fields above fill 13 + 10 + 22 + 5 = 50 columns; blanks bring the record to 64 before the
  // line end is added.
  line += std::string(64 - line.size(), ' ');
  Put("SS.RAW", line + "\r\n");
  // Enter at the interval question asks for every time, as no interval has been set. The script
  // needs no answer about limits, since without a match that question does not come.
  ASSERT_TRUE(Select("SS.RAW", "LINE SS CYG\nENTER\n"));
  EXPECT_EQ(ObsList.MatchCount, 0);
  EXPECT_FALSE(Flags.HaveObservations);
  EXPECT_TRUE(StartsWith(Row(14), "  NO matching observations of SS CYG found!")) << Row(14);

  // Still nothing at the next reading that keeps the interval, while a
  // chosen interval is kept as it was.
  ASSERT_TRUE(Select("SS.RAW", "LINE SS CYG\nLINE X\n"));
  EXPECT_EQ(ObsList.MatchCount, 0);

  // Enter on a first reading takes every estimate of the file, however far
  // apart; the interval becomes the one they span.
  StarQuery = StarQueryRecord{};
  // The two added estimates lie two centuries apart, so a built-in default interval of ordinary
  // width would lose at least one of them.
  Put("SS.TXT", std::string(kFourNights) + "CYGSS 18990101.5 110 OLD\nCYGSS 20991231.5 115 NEW\n");
  ASSERT_TRUE(Select("SS.TXT", "LINE SS CYG\nENTER\nLINE N\n"));
  // Four nights and the two added estimates; the CYGKHI line is still left out.
  EXPECT_EQ(ObsList.MatchCount, 6);
  EXPECT_EQ(StarQuery.JDStart, ObsList.EarliestJD);
  EXPECT_EQ(StarQuery.JDEnd, ObsList.LatestJD);
  EXPECT_EQ(ObsList.EarliestJD, 2414656.0L);  // 1899 January 1, 12 h
  Put("SS.TXT", kFourNights);
  ASSERT_TRUE(Select("SS.TXT", std::string(kWholeInterval) + "LINE N\n"));
  ASSERT_TRUE(Select("SS.TXT", "LINE SS CYG\nLINE X\nLINE N\n"));
  // A typed interval stays as typed and does not shrink to the nights found, which run only from
  // 2451099.0 to 2451102.0. This differs from the interval taken by Enter above.
  EXPECT_EQ(StarQuery.JDStart, 2451000.0L);
  EXPECT_EQ(StarQuery.JDEnd, 2452000.0L);
  EXPECT_EQ(ObsList.MatchCount, 4);
}

TEST_F(SelectionRun, ADateTypedAsOneLineShowsEachPartAtItsPrompt) {
  Put("SS.TXT", kFourNights);
  ASSERT_TRUE(Select("SS.TXT", "LINE ss cyg\nLINE U\nLINE 1998 10 12\nLINE 1998 10 15\nSCREEN dates\nLINE N\n"));
  EXPECT_EQ(StarQuery.JDStart, 2451098.5L);
  EXPECT_EQ(StarQuery.JDEnd, 2451101.5L);
  // The vector counts from 0, so element 9 is screen row 10.
  const auto dates = runner::ScreenText(runner::Result{0, dir_, ""}, "dates");
  EXPECT_EQ(runner::Columns(dates.at(9), 1, 60),
            "From UT ?          year 1998      month (1-12) 10     day 12");
  EXPECT_EQ(runner::Columns(dates.at(10), 1, 60),
            "          to UT ?  year 1998      month (1-12) 10     day 15");
}

TEST_F(SelectionRun, BlankSeparatedPhotometryReadsAsTheTwoColumnForm) {
  // TESS photometry of AE UMa: '#' header lines and a blank line, then BJD,
  // magnitude and error separated by blanks. The file names no star.
  Put("AE_UMA.TXT", runner::ReadFile(std::string(MERIDAN_TEST_DATA) +
                                     "/short-period/AE_UMa_TESS.head212.txt"));
  ASSERT_TRUE(Select("AE_UMA.TXT", "LINE ae uma\nENTER\nENTER\nSCREEN report\nLINE N\n"));
  EXPECT_EQ(ReaderForFile("AE_UMA.TXT"), ReaderKind::AavsoDownload);
  EXPECT_EQ(ObsList.MatchCount, 200);
  EXPECT_EQ(ObsList.NumericCount, 200);
  // These comparisons are exact and in long double, so the reader has to keep all the digits the
  // file gives, down to the tenth decimal of the day.
  EXPECT_EQ(ObsList.EarliestJD, 2459609.9654914765L);
  EXPECT_EQ(ObsList.LatestJD, 2459610.2418814045L);
  EXPECT_EQ(ObsList.Brightest, 10.774930000305176L);
  EXPECT_EQ(ObsList.Faintest, 11.205596923828125L);
  EXPECT_TRUE(StartsWith(Row(14), "      200 estimates taken for AE UMA - the file holds no star names."))
      << Row(14);
  EXPECT_TRUE(StartsWith(Row(15), std::string(80, ' '))) << Row(15);  // every time can be drawn
}

TEST_F(SelectionRun, TimesBeforeJD2000000AreCountedOnTheReport) {
  // Reduced Julian Days (JD - 2440000) as published epoch photometry gives them.
  Put("HIP.TSV", "# JD-2440000\tHpmag\n7913.3154\t9.92\n7913.4021\t9.95\n2451000.5\t9.9\n");
  ASSERT_TRUE(Select("HIP.TSV", "LINE v star\nENTER\nENTER\nLINE N\n"));
  // The reduced times are taken as they stand, without adding 2440000: 7913.3154 and 7913.4021
  // match but fall below 2000000, and only 2451000.5 can be drawn.
  EXPECT_EQ(ObsList.MatchCount, 3);
  EXPECT_TRUE(StartsWith(Row(15), "        2 estimates before JD 2000000: the lightcurve cannot show them."))
      << Row(15);
  // Column 3 is a blank of the padded count, yet it already has the colour of the message. The
  // mask drops the background and leaves the foreground colour.
  EXPECT_EQ(platform::CellAt(3, 15).attr & 0x0F, 12);  // light red
}

TEST_F(SelectionRun, TimeLimitsTakeMagnitudesAwayButKeepTheCounts) {
  // The J and the UT form of the same limits, 1998 Oct 13 0h to Oct 15 0h.
  const char* forms[] = {"LINE J\nLINE 2451099.5\nLINE 2451101.5\n",
                         "LINE U\nLINE 1998 10 13\nLINE 1998 10 15\n"};
  for (const char* form : forms) {
    SCOPED_TRACE(form);
    Put("SS.TXT", kFourNights);
    // Each pass reads the file again with the wide interval, because the pass before it has taken
    // magnitudes out of the store and narrowed the interval.
    ASSERT_TRUE(Select("SS.TXT", std::string(kWholeInterval) + "LINE Y\n" + form +
                                     "LINE 11.5\nLINE 14.5\n"));
    ASSERT_EQ(ObservationCount(), 4u);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(Observations()[k].ObsJD, kNightJD[k]) << k;
      // Only 2451100.0 and 2451101.0 lie between 2451099.5 and 2451101.5. The outer two keep their
      // times and their places in the store but lose their magnitudes.
      const bool inside = k == 1 || k == 2;
      EXPECT_EQ(Observations()[k].Magnitude, inside ? kNightMag[k] : NoMagnitude) << k;
    }
    EXPECT_EQ(ObsList.MatchCount, 4);
    EXPECT_EQ(ObsList.NumericCount, 4);
    // The limits themselves become the range, not the outermost estimates inside them: 2451099.5
    // and not 2451100.0, which makes the span 2.0 days.
    EXPECT_EQ(ObsList.EarliestJD, 2451099.5L);
    EXPECT_EQ(ObsList.LatestJD, 2451101.5L);
    EXPECT_EQ(ObsList.TimeSpan, 2.0L);
    EXPECT_EQ(ObsList.Brightest, 11.5L);
    EXPECT_EQ(ObsList.Faintest, 14.5L);
    EXPECT_EQ(ObsList.MagRange, 3.0L);
    // The stored interval moves to the limits as well, away from the 2451000 to 2452000 typed
    // first.
    EXPECT_EQ(StarQuery.JDStart, 2451099.5L);
    EXPECT_EQ(StarQuery.JDEnd, 2451101.5L);
    EXPECT_TRUE(StartsWith(Row(22), "Time limits in JD or UT (J/U) ? ")) << Row(22);
    EXPECT_TRUE(StartsWith(Row(21), "Lightcurve magnitude limits :  brightest ? ")) << Row(21);
  }
}

TEST_F(SelectionRun, MagnitudeLimitsFollowAutoMagLimits) {
  // With 'Y' one question covers both kinds of limit, and N or Enter ends the dialog. With 'N' the
  // question is about time alone, and the magnitude limits are asked for whichever way it is
  // answered.
  struct Case {
    char auto_limits;
    const char* answer_keys;
    bool asked;
    const char* question;
  } cases[] = {
      {'Y', "LINE N\n", false, "Set time and/or magnitude limits for lightcurve (Y/N) ? "},
      {'Y', "ENTER\n", false, "Set time and/or magnitude limits for lightcurve (Y/N) ? "},
      {'N', "LINE N\nLINE 10\nLINE 16\n", true, "Set time limits for lightcurve (Y/N) ? "},
      {'N', "LINE Y\nLINE J\nLINE 2451000\nLINE 2452000\nLINE 10\nLINE 16\n", true,
       "Set time limits for lightcurve (Y/N) ? "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.auto_limits) + " " + c.answer_keys);
    Put("SS.TXT", kFourNights);
    ProgramConfig.AutoMagLimits = c.auto_limits;
    // The dump comes before the first answer, so it shows the question while it still waits.
    ASSERT_TRUE(Select("SS.TXT", std::string(kWholeInterval) + "SCREEN question\n" + c.answer_keys));
    const std::string question = runner::ScreenText({0, dir_, ""}, "question").at(19);
    EXPECT_TRUE(StartsWith(question, c.question)) << question;
    // Without typed limits the range comes from the estimates, 12.0 to 14.0, where the faint end
    // is the "<140" entry with its sign dropped.
    EXPECT_EQ(ObsList.Brightest, c.asked ? 10.0L : 12.0L);
    EXPECT_EQ(ObsList.Faintest, c.asked ? 16.0L : 14.0L);
    EXPECT_EQ(ObsList.MagRange, c.asked ? 6.0L : 2.0L);
    // The last case types time limits of 2451000 and 2452000, yet the span stays 2451102 - 2451099
    // = 3 days: limits wider than the estimates do not stretch it.
    EXPECT_EQ(ObsList.TimeSpan, 3.0L);
  }
}

TEST_F(SelectionRun, HeliocentricConversionAsksTheCoordinatesAgainUntilAllowed) {
  // The keys mix refused and accepted answers. In the first case 24 and abc are refused before 5,
  // 60 before 30, and x before the minus sign; the expected fields hold just the accepted ones.
  struct Case {
    const char* what;
    const char* keys;
    long double ra_h, ra_m;
    char sign;
    long double dec_d, dec_m;
  } cases[] = {
      {"southern star; RA 24, a word and sign x refused",
       "LINE 24\nLINE abc\nLINE 5\nLINE 60\nLINE 30\nLINE x\nLINE -\nLINE 30\nLINE 15\n", 5, 30,
       '-', 30, 15},
      {"the pole: 59 minutes become 0", "LINE 12\nLINE 0\nLINE +\nLINE 91\nLINE 90\nLINE 59\n", 12,
       0, '+', 90, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Put("SS.TXT", kFourNights);
    ProgramConfig.AlwaysHeliocentric = 'Y';
    ASSERT_TRUE(Select("SS.TXT", std::string(kWholeInterval) + "SCREEN coordinates\n" + c.keys +
                                     "SCREEN report\nLINE N\n"));
    EXPECT_EQ(StarQuery.RAHours, c.ra_h);
    EXPECT_EQ(StarQuery.RAMinutes, c.ra_m);
    EXPECT_EQ(StarQuery.DecSign, c.sign);
    EXPECT_EQ(StarQuery.DecDegrees, c.dec_d);
    EXPECT_EQ(StarQuery.DecMinutes, c.dec_m);
    // The expected times come from the same function the conversion rests on, so equality shows
    // that the typed coordinates reached it and that each time was converted exactly once. The
    // bound in the loop checks the size of the correction on its own.
    const auto hjd = [&](long double jd) {
      return HeliocentricJD(c.ra_h, c.ra_m, c.sign, c.dec_d, c.dec_m, jd);
    };
    ASSERT_EQ(ObservationCount(), 4u);
    for (size_t k = 0; k < 4; ++k) {
      EXPECT_EQ(Observations()[k].ObsJD, hjd(kNightJD[k])) << k;
      // The correction is at most the light time over 1.02 AU, 8.5 minutes.
      EXPECT_LT(std::abs(static_cast<double>(Observations()[k].ObsJD - kNightJD[k])), 0.0059) << k;
      // Guards against a conversion that was skipped, which the bound above would let through.
      EXPECT_NE(Observations()[k].ObsJD, kNightJD[k]) << k;
    }
    EXPECT_EQ(ObsList.EarliestJD, hjd(kNightJD[0]));
    EXPECT_EQ(ObsList.LatestJD, hjd(kNightJD[3]));
    EXPECT_EQ(StarQuery.JDStart, 2451000.0L);  // the interval stays as typed
    EXPECT_EQ(StarQuery.JDEnd, 2452000.0L);

    const runner::Result run{0, dir_, ""};
    const auto asked = runner::ScreenText(run, "coordinates");
    EXPECT_TRUE(StartsWith(asked.at(14), "  JD to HJD conversion requires star's coordinates...  "));
    EXPECT_EQ(runner::Columns(asked.at(15), 1, 30), "    RA hours (0-23)    ?      ");
    const auto report = runner::ScreenText(run, "report");
    EXPECT_EQ(runner::Columns(report.at(15), 3, 32), "Observations :   Earliest - HJD ");
    EXPECT_EQ(runner::Columns(report.at(16), 20, 15), "  Latest - HJD ");
  }
}

TEST_F(SelectionRun, PoleMinutesDoNotMoveTheResult) {
  // 90 degrees with 59 minutes typed gives what 90 degrees 0 minutes gives,
  // while at 89 degrees the minutes count.
  const auto first_hjd = [&](const char* degrees, const char* minutes) {
    // Every call reads the original times again, so no result builds on times that an earlier call
    // has already converted.
    Put("SS.TXT", kFourNights);
    ProgramConfig.AlwaysHeliocentric = 'Y';
    // EXPECT and not ASSERT, because a fatal assertion can stand only in a function that returns
    // void.
    EXPECT_TRUE(Select("SS.TXT", std::string(kWholeInterval) + "LINE 3\nLINE 0\nLINE +\nLINE " +
                                     degrees + "\nLINE " + minutes + "\nLINE N\n"));
    // An empty store gives 0 instead of an index past the end; the test still fails through the
    // checks that follow or the one above.
    return ObservationCount() > 0 ? Observations()[0].ObsJD : 0.0L;
  };
  EXPECT_EQ(first_hjd("90", "59"), first_hjd("90", "0"));
  EXPECT_NE(first_hjd("89", "59"), first_hjd("89", "0"));
}

TEST_F(SelectionRun, BlankStarNameLeavesStoreFlagsAndTimingsAlone) {
  Put("SS.TXT", kFourNights);
  Put("MERIDAN.$00", "timings\r\n");
  ASSERT_TRUE(Select("SS.TXT", std::string(kWholeInterval) + "LINE N\n"));
  ASSERT_EQ(ObsList.MatchCount, 4);
  ASSERT_FALSE(runner::Exists(dir_ + "/MERIDAN.$00"));

  // The first reading removed the file, so it is put back to show that a blank name leaves it in
  // place.
  Put("MERIDAN.$00", "timings\r\n");
  ASSERT_TRUE(Select("SS.TXT", "LINE    \n"));
  // The name is emptied although the observations of the earlier star stay in memory.
  EXPECT_TRUE(StarQuery.StarName.empty());
  EXPECT_EQ(ObsList.MatchCount, 4);
  EXPECT_EQ(ObservationCount(), 4u);
  EXPECT_TRUE(Flags.HaveObservations);
  EXPECT_TRUE(Flags.HaveMagnitudes);
  EXPECT_TRUE(runner::Exists(dir_ + "/MERIDAN.$00"));
}

TEST_F(SelectionRun, NameWithoutExtensionIsReadAsVsoljText) {
  Put("DATA", kFourNights);
  ASSERT_TRUE(Select("DATA", std::string(kWholeInterval) + "LINE N\n"));
  EXPECT_EQ(ObsList.MatchCount, 4);
  // The name is stored in capitals although it was typed as "ss cyg", and it matches both the
  // CYGSS and the SS CYG lines.
  EXPECT_EQ(StarQuery.StarName, "SS CYG");
}

TEST_F(SelectionRun, ObservationsWithoutMagnitudesAskNoLimits) {
  Put("SS.TXT", "CYGSS 19981012.5 ABC AAA\nCYGSS 19981013.5 <X BBB\n");
  ASSERT_TRUE(Select("SS.TXT", kWholeInterval));  // no question is waiting for an answer
  EXPECT_TRUE(Flags.HaveObservations);
  EXPECT_FALSE(Flags.HaveMagnitudes);
  EXPECT_TRUE(StartsWith(Row(14), "        2 matching observations of SS CYG found.")) << Row(14);
  EXPECT_TRUE(StartsWith(Row(18), "  NO numeric magnitudes found.")) << Row(18);
  EXPECT_EQ(platform::CellAt(3, 18).attr, 0x74);
  EXPECT_EQ(Row(20), std::string(80, ' '));
  // With no number to set them, the two limits stay the wrong way round, Brightest above Faintest.
  // Code that uses them has to look at HaveMagnitudes first.
  EXPECT_EQ(ObsList.Brightest, 1000.0L);
  EXPECT_EQ(ObsList.Faintest, -1000.0L);
  // The times count even where the magnitude cannot be read: October 12.5 to 13.5 is one day.
  EXPECT_EQ(ObsList.TimeSpan, 1.0L);
}

TEST_F(SelectionRun, FileGoneAfterThePickIsAReadingProblem) {
  // The names cover the text, RAW and DBF readers and a name without extension; each has to end in
  // the same report with an empty store.
  for (const char* name : {"GONE.TXT", "GONE.RAW", "GONE.DBF", "GONE"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Select(name, kWholeInterval));
    EXPECT_FALSE(Flags.HaveObservations);
    EXPECT_EQ(ObservationCount(), 0u);
    EXPECT_TRUE(StartsWith(Row(14), "  File reading problem!")) << Row(14);
  }
}

TEST_F(SelectionRun, StatusLineShowsWhatIsInMemory) {
  struct Case {
    bool magnitudes, analysis;
    const char* row;
    int star_attr;  // of column 8
  } cases[] = {
      {true, false, "Star : SS CYG  JD range 2451000 - 2452001       4 observations", 0x7E},
      {true, true, "Star : SS CYG ** period analysis in memory **", 0x7E},
      {false, true, "Star : SS CYG ** period analysis in memory **", 0x7E},
      {false, false, "Star :  ** no observations in memory **", 0x79},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    platform::headless::StartForTest("");
    StarQuery.StarName = "SS CYG";
    // The fractions show that the line rounds and does not cut: 2451000.4 appears as 2451000 and
    // 2452000.6 as 2452001.
    StarQuery.JDStart = 2451000.4L;
    StarQuery.JDEnd = 2452000.6L;
    ObsList.MatchCount = 4;
    // True in all four cases, even the one that reports no observations in memory: the line goes
    // by the magnitudes and the analysis, and the analysis wins when both are there.
    Flags.HaveObservations = true;
    Flags.HaveMagnitudes = c.magnitudes;
    Flags.AnalysisInMemory = c.analysis;
    StatusLine();
    EXPECT_EQ(Row(24), c.row + std::string(80 - std::string(c.row).size(), ' '));
    EXPECT_EQ(platform::CellAt(1, 24).attr, 0x71);
    EXPECT_EQ(platform::CellAt(8, 24).attr, c.star_attr);
  }
}

TEST(ReaderForFile, ChoosesByTheFileNamesThreeLetterExtension) {
  // The extension is looked for in the file name alone, so the .RAW of a directory does not count,
  // and case makes no difference. Names shorter than an extension, even the empty one, must come
  // out as text without a read before their start.
  struct Case {
    const char* name;
    ReaderKind kind;
  } cases[] = {
      {"C:\\OBS\\SS.RAW", ReaderKind::Raw}, {"ss.raw", ReaderKind::Raw},
      {"SS.DBF", ReaderKind::Dbf},          {"SS.TXT", ReaderKind::Txt},
      {"DATA", ReaderKind::Txt},            {"C:\\OBS.RAW\\DATA", ReaderKind::Txt},
      {"A", ReaderKind::Txt},               {"", ReaderKind::Txt},
      {".RAW", ReaderKind::Raw},            {"SS.CSV", ReaderKind::AavsoDownload},
      {"SS.TEXT", ReaderKind::Txt},         {"SS.T", ReaderKind::Txt},
      {"ss.tsv", ReaderKind::AavsoDownload},
  };
  for (const Case& c : cases) EXPECT_EQ(ReaderForFile(c.name), c.kind) << c.name;
}

}  // namespace
