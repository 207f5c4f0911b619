// The program's spine seen from outside: start-up lines, the main menu with
// its clock, the refusals and the shutdown, through the headless runner.
#include <gtest/gtest.h>

#include "shell/detect.h"
#include "shell/main_program.h"
#include "shell/program_state.h"
#include "tests/e2e/golden.h"
#include "tests/e2e/spine_screen.h"

namespace {

using spine::ExpectedScreen;
using spine::ExpectScreen;

// The main menu as drawn with the settings file present (golden/menu.*);
// its clock line is written afresh by PutClock.
ExpectedScreen MenuScreen() {
  ExpectedScreen s = golden::Screen("menu.menu");
  // The reading dialog's status line: its trailing blanks take whatever
  // colour the line cleared in.
  s.Fill(40, 24, 41, spine::kBlankOnGrey);
  return s;
}

// Row 23: blue labels, white values; the rest of the row cleared in blue.
void PutClock(ExpectedScreen& s, const std::string& zone, const std::string& date_time, const std::string& jd) {
  s.Put(3, 23, std::string(78, ' '), 0x71);
  int column = 3;
  auto put = [&](const std::string& text, int attr) {
    s.Put(column, 23, text, attr);
    column += static_cast<int>(text.size());
  };
  put("Local time " + zone + " hours) is  ", 0x71);
  put(date_time, 0x7F);
  put("    JD ", 0x71);
  put(jd, 0x7F);
}

std::string ConfigWithZone(const std::string& zone) {
  return "1  24\r\n" + zone + "  -0.60941  -2.41728\r\nYNCYY\r\n0.02  25\r\n0\r\n1.PCX\r\n\r\n";
}

TEST(SpineStartUp, StartLinesThenMenuThenShutdownWithDefaults) {
  const runner::Files files = {{"MERIDAN.$00", "t"}, {"MERIDAN.$01", "d"}, {"MERIDAN.$02", "p"},
                               {"MERIDAN.$03", "x"}, {"MERIDAN.$$$", "y"}, {"MERIDAN.$04", "kept"}};
  const auto run = runner::RunScript("SCREEN start\nTYPE -\nSCREEN menu\nALT-X\n", files, "2000-01-01T21:29:57");
  EXPECT_EQ(run.exit_code, 0) << run.stderr_text;

  ExpectedScreen start(0x70);
  start.Put(1, 1, "Checking operating system...", 0x70);
  start.Put(1, 2, "System = " + DetectOs(), 0x70);
  BuildTitleText();
  start.Put(1, 3, "Starting" + TitleText.Title + " beta version - some features are incomplete!", 0x70);
  ExpectScreen(run, "start", start);
  EXPECT_EQ(runner::ScreenText(run, "start")[2].substr(0, 22), "Starting Meridan 0.90 ");

  // The first drawing found no settings file and wrote the defaults, so the
  // second one shows the settings line.
  ExpectedScreen menu = MenuScreen();
  PutClock(menu, "(UT + 9.5", "2000 Jan 01  21:30:00", "2451545.0000");
  ExpectScreen(run, "menu", menu);

  ExpectedScreen farewell(0x07);
  farewell.Put(1, 1, "Latest MERIDAN.CFG saved, temporary files erased...", 0x07);
  farewell.Put(1, 4, "Thank you for using " + TitleText.Title, 0x07);
  ExpectScreen(run, "final", farewell);

  EXPECT_EQ(runner::ReadFile(run.dir + "/MERIDAN.CFG"), runner::kDefaultSettingsFile);
  for (const char* name : {"MERIDAN.$00", "MERIDAN.$01", "MERIDAN.$02", "MERIDAN.$03", "MERIDAN.$$$"})
    EXPECT_FALSE(runner::Exists(run.dir + "/" + name)) << name;
  EXPECT_EQ(runner::ReadFile(run.dir + "/MERIDAN.$04"), "kept");
}

TEST(SpineStartUp, FirstDrawingWithoutSettingsFileShowsTheNoticeInsteadOfTheSettingsLine) {
  // WAIT 35 lets the three-second start-up pause pass; the dump is the
  // first menu drawing, made while no MERIDAN.CFG exists.
  const auto run = runner::RunScript("WAIT 35\nSCREEN menu\nALT-X\n", {}, "2000-01-01T21:29:57");
  EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
  ExpectedScreen menu = MenuScreen();
  menu.Put(1, 25, std::string(80, ' '), 0x7E);  // row 25 stays as cleared, in yellow on grey
  menu.Put(11, 22, "MERIDAN.CFG not found; using DEFAULT values...", 0x7F);
  PutClock(menu, "(UT + 9.5", "2000 Jan 01  21:30:00", "2451545.0000");
  ExpectScreen(run, "menu", menu);
  // The reading module's rows: no reread line, and the status line's
  // visible part (its trailing blanks take whatever colour it cleared in).
  const auto text = runner::ScreenText(run, "menu");
  const auto attr = runner::ScreenAttr(run, "menu");
  ASSERT_EQ(text.size(), 25u);
  ASSERT_EQ(attr.size(), 25u);
  EXPECT_EQ(text[15], std::string(80, ' '));
  EXPECT_EQ(text[23], "Star :  ** no observations in memory **" + std::string(41, ' '));
  for (int column = 1; column <= 39; ++column)
    EXPECT_EQ(runner::AttrAt(attr, column, 24), column <= 7 ? 0x71 : 0x79) << "column " << column;
  EXPECT_EQ(runner::ReadFile(run.dir + "/MERIDAN.CFG"), runner::kDefaultSettingsFile);
}

TEST(SpineMenu, ClockLineForEachTimeZone) {
  const struct {
    const char *zone, *clock, *label, *date_time, *jd;
  } cases[] = {
      {"9.5", "2026-12-23T01:12:57", "(UT + 9.5", "2026 Dec 23  01:13:00", "2461397.1549"},
      {"0", "2000-01-01T11:59:57", "(UT + 0.0", "2000 Jan 01  12:00:00", "2451545.0000"},
      {"-5", "1999-12-31T18:59:57", "(UT - 5.0", "1999 Dec 31  19:00:00", "2451544.5000"},
      {"10", "2026-12-22T09:59:57", "(UT + 10.0", "2026 Dec 22  10:00:00", "2461396.5000"},
  };
  for (const auto& c : cases) {
    const auto run = runner::RunScript("TYPE -\nSCREEN menu\nALT-X\n", {{"MERIDAN.CFG", ConfigWithZone(c.zone)}}, c.clock);
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    ExpectedScreen menu = MenuScreen();
    PutClock(menu, c.label, c.date_time, c.jd);
    ExpectScreen(run, "menu", menu);
  }
}

TEST(SpineMenu, BothRefusalsAndLowerCaseKeys) {
  // No observations: F3 and 'a' (like F7) both give the no-magnitudes
  // refusal; '-' only redraws the menu.
  const auto run = runner::RunScript("F3\nSCREEN f3\nTYPE a\nSCREEN a\nTYPE -\nSCREEN dash\nF5\nALT-X\n",
                                     {{"MERIDAN.CFG", runner::kDefaultSettingsFile}}, "2000-01-01T21:29:57");
  EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
  for (const char* name : {"f3", "a"}) {
    const auto text = runner::ScreenText(run, name);
    const auto attr = runner::ScreenAttr(run, name);
    ASSERT_EQ(text.size(), 25u) << name;
    EXPECT_EQ(platform::Utf8ToCp437(text[21]).substr(14, 40), "   No numerical magnitudes to plot...   ") << name;
    EXPECT_EQ(runner::AttrAt(attr, 15, 22), 0x0C) << name;
    EXPECT_EQ(runner::AttrAt(attr, 54, 22), 0x0C) << name;
  }
  const auto dash = runner::ScreenText(run, "dash");
  ASSERT_EQ(dash.size(), 25u);
  EXPECT_EQ(dash[21], platform::Cp437ToUtf8(std::string(80, static_cast<char>(205))));  // redrawn, no refusal
  // Three refusals, each a 500 Hz tone of one tenth.
  const auto tones = runner::ReadLines(run.dir + "/tones.log");
  ASSERT_EQ(tones.size(), 3u);
  for (const auto& tone : tones) EXPECT_NE(tone.find(" 500 1"), std::string::npos) << tone;
}

TEST(SpineMenu, UnwritableSettingsFileIsNoticedAndReportedAtShutdown) {
  // A directory in the settings file's place: named for what it is, never written.
  const auto run = runner::RunScript("TYPE -\nSCREEN menu\nALT-X\n", {{"MERIDAN.CFG/keep", ""}}, "2000-01-01T21:29:57");
  EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
  ExpectedScreen menu = MenuScreen();
  menu.Put(1, 25, std::string(80, ' '), 0x7E);  // no settings line
  menu.Put(11, 22, "MERIDAN.CFG is a directory: DEFAULT values,", 0x7F);
  menu.Put(54, 22, " not saved", 0x7C);
  PutClock(menu, "(UT + 9.5", "2000 Jan 01  21:30:00", "2451545.0000");
  ExpectScreen(run, "menu", menu);
  const auto final_text = runner::ScreenText(run, "final");
  ASSERT_EQ(final_text.size(), 25u);
  EXPECT_EQ(final_text[0].substr(0, 57), "MERIDAN.CFG could NOT be saved; temporary files erased...");
  EXPECT_EQ(runner::AttrAt(runner::ScreenAttr(run, "final"), 1, 1), 0x0C);
  EXPECT_EQ(final_text[3].substr(0, 33), "Thank you for using  Meridan 0.90");
}

}  // namespace
