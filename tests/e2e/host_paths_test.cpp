// Paths as the host writes them: the reading dialog's help names the
// current directory and speaks of directories and patterns, the menu's
// CTRL-F2 line shows the last data file in the host's form (a stored name
// in the drive form of earlier versions included) and cuts a long one the
// way the reading messages do, so that it never runs over the rows below.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/runner.h"

namespace {

std::string SettingsWithLastFile(const std::string& name) {
  const std::string& defaults = runner::kDefaultSettingsFile;
  return defaults.substr(0, defaults.size() - 2) + name + "\r\n";  // line 7 is the last data file
}

TEST(HostPaths, TheReadingDialogSpeaksOfDirectoriesAndPatterns) {
  const runner::TempDir dir;
  const runner::Result run = runner::RunScriptIn(dir.path, "F2\nSCREEN dialog\nENTER\nALT-X\n");
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::vector<std::string> text = runner::ScreenText(run, "dialog");
  ASSERT_EQ(text.size(), 25u);
  EXPECT_EQ(text[1], runner::Columns("If the file is not in the current directory (" + dir.path + ")" +
                                         std::string(80, ' '),
                                     1, 80));
  EXPECT_EQ(text[2], runner::Columns("then include its directory in the file name; for a pattern such as *.csv or" +
                                         std::string(80, ' '),
                                     1, 80));
  EXPECT_EQ(text[3], runner::Columns("a directory Meridan will display a pick list of files/directories." +
                                         std::string(80, ' '),
                                     1, 80));
}

TEST(HostPaths, TheMenuShowsTheLastFileAsTheHostWritesItCutToItsRow) {
  const std::string long_dir = "/" + std::string(288, 'd');
  ASSERT_EQ((long_dir + "/SS.TXT").size(), 296u);
  const struct Case {
    std::string stored, shown;
  } cases[] = {
      {"/obs/ss.txt", "/obs/ss.txt"},
      {"C:\\OBS\\SS.TXT", "/OBS/SS.TXT"},  // the drive form of earlier versions
      // 44 columns, to the one before the last: the start, "...", the file's own name.
      {long_dir + "/SS.TXT", long_dir.substr(0, 34) + ".../SS.TXT"},
  };
  std::vector<std::string> first_menu;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    const runner::Result run =
        runner::RunScript("WAIT 35\nSCREEN menu\nALT-X\n", {{"MERIDAN.CFG", SettingsWithLastFile(c.stored)}});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    const std::vector<std::string> menu = runner::ScreenText(run, "menu");
    ASSERT_EQ(menu.size(), 25u);
    EXPECT_EQ(menu[15], runner::Columns("  CTRL-F2 - Read observations from " + c.shown + std::string(80, ' '), 1, 80));
    if (first_menu.empty()) first_menu = menu;
    for (int row = 17; row <= 20; ++row) EXPECT_EQ(menu[row - 1], first_menu[row - 1]) << "row " << row;
  }
}

}  // namespace
