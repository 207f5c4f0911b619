// The host's UTC offset against the settings' time zone (the runner's
// --zone stands for the host's): a notice beside the main menu's clock when
// they differ, none when they agree or the host's is not given, and the
// host's offset beside the setup screen's time-zone question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/runner.h"

namespace {

const std::string kDoubleLine = "\u2550";

std::string DoubleLines(int count) {
  std::string line;
  for (int k = 0; k < count; ++k) line += kDoubleLine;
  return line;
}

TEST(TimeZone, TheMenuSaysWhenTheSystemClockKeepsAnotherZone) {
  const std::string notice = "The system clock is UT+1.0 h; Meridan's time zone is UT+9.5 h (F10 to change)";
  const struct Case {
    std::string options, why;
    bool settings_file;
    int notice_row;  // 0: no notice
  } cases[] = {
      {"--zone 1", "another zone", true, 22},
      {"--zone 9.5", "the same zone", true, 0},
      {"", "no zone given: scripted runs as before", true, 0},
      // The settings notice keeps row 22; the zone notice moves to row 20.
      {"--zone 1", "next to the settings notice", false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const runner::Result run = runner::RunScriptWith(
        c.options, "WAIT 35\nSCREEN menu\nALT-X\n", "",
        c.settings_file ? runner::Files{{"MERIDAN.CFG", runner::kDefaultSettingsFile}} : runner::Files{});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    const std::vector<std::string> menu = runner::ScreenText(run, "menu");
    const std::vector<std::string> attr = runner::ScreenAttr(run, "menu");
    ASSERT_EQ(menu.size(), 25u);
    if (c.settings_file) {
      const std::string row22 = c.notice_row == 22 ? kDoubleLine + notice + DoubleLines(2) : DoubleLines(80);
      EXPECT_EQ(menu[21], row22);
    } else {
      EXPECT_NE(menu[21].find("MERIDAN.CFG not found"), std::string::npos) << menu[21];
    }
    if (c.notice_row != 0) {
      EXPECT_EQ(runner::AttrAt(attr, 2, c.notice_row) & 0x0F, 15) << "white, as the settings notices";
      if (c.notice_row == 20) {
        EXPECT_EQ(runner::Columns(menu[19], 2, static_cast<int>(notice.size())), notice);
      }
    }
    EXPECT_EQ(menu[19].find("system clock") != std::string::npos, c.notice_row == 20) << menu[19];
  }
}

TEST(TimeZone, TheSetupScreenShowsTheSystemOffsetBesideTheQuestion) {
  const std::string script = "F10\nLINE Y\nLINE 24\nLINE 1\nSCREEN zone\nLINE 2\nLINE 34 55\nLINE S\nLINE 138 30\n"
                             "LINE E\nENTER\nENTER\nENTER\nLINE 0\nENTER\nENTER\nLINE 0.02\nALT-X\n";
  const runner::Files files = {{"MERIDAN.CFG", runner::kDefaultSettingsFile}};
  const runner::Result east = runner::RunScriptWith("--zone -5", script, "", files);
  ASSERT_EQ(east.exit_code, 0) << east.stderr_text;
  const std::string row = runner::ScreenText(east, "zone").at(17);
  EXPECT_EQ(runner::Columns(row, 1, 29), "New Time Zone (UT + ? hours) ");
  EXPECT_EQ(runner::Columns(row, 50, 30), "(the system clock is UT-5.0 h)");
  const runner::Result unknown = runner::RunScriptWith("", script, "", files);
  ASSERT_EQ(unknown.exit_code, 0) << unknown.stderr_text;
  EXPECT_EQ(runner::ScreenText(unknown, "zone").at(17).find("system clock"), std::string::npos);
}

}  // namespace
