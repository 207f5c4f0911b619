// Files from the command line and the desktop, through the headless runner:
// FILE after the script is read after the start-up screen as if typed at
// "File name ? "; a drop (the script's DROP, as the window's drop event)
// starts the reading dialog at the main menu and is ignored elsewhere; and
// the window program's --help, --version and unknown options.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/runner.h"

namespace {

// SS Cyg in November 2007 (see tests/data/dialog/PROVENANCE.txt).
runner::Files DataAndSettings() {
  return {{"SSCYG8.TXT", runner::ReadFile(MERIDAN_TEST_DATA "/dialog/SSCYG8.TXT")},
          {"MERIDAN.CFG", runner::kDefaultSettingsFile}};
}

std::string Row(const runner::Result& run, const std::string& screen, int row) {
  const std::vector<std::string> text = runner::ScreenText(run, screen);
  return text.size() >= static_cast<size_t>(row) ? text[row - 1] : "";
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

TEST(CommandLine, AFileIsReadAfterTheStartUpScreenAsIfTyped) {
  const runner::Result run = runner::RunScriptWith(
      "", "WAIT 35\nSCREEN first\nDOWN\nENTER\nSCREEN selected\nLINE ss cyg\nLINE J\nLINE 2454000\nLINE 2455000\nLINE N\n"
           "WAIT 30\nSCREEN menu\nALT-X\n",
      "sscyg8.txt", DataAndSettings());
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  EXPECT_TRUE(StartsWith(Row(run, "first", 8), "File name ?   sscyg8.txt")) << Row(run, "first", 8);
  EXPECT_TRUE(StartsWith(Row(run, "selected", 8), "Selected data file is " + run.dir + "/SSCYG8.TXT"))
      << Row(run, "selected", 8);
  EXPECT_TRUE(StartsWith(Row(run, "menu", 16), "  CTRL-F2 - Read observations from " + run.dir + "/SSCYG8.TXT"))
      << Row(run, "menu", 16);
}

TEST(CommandLine, ADropStartsTheDialogAtTheMenuAndIsIgnoredElsewhere) {
  const struct Case {
    std::string script, why;
    bool read;
  } cases[] = {
      {"WAIT 35\nDROP SSCYG8.TXT\nWAIT 1\nSCREEN after\nESC\nENTER\nALT-X\n", "at the menu", true},
      // On the About screen the drop is ignored; back at the menu nothing waits.
      {"WAIT 35\nF1\nWAIT 1\nDROP SSCYG8.TXT\nWAIT 1\nESC\nWAIT 5\nSCREEN after\nALT-X\n", "on the About screen", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const runner::Result run = runner::RunScript(c.script, DataAndSettings());
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_EQ(StartsWith(Row(run, "after", 8), "File name ?   SSCYG8.TXT"), c.read) << Row(run, "after", 8);
    EXPECT_EQ(Row(run, "after", 2).find("**  Main Menu  **") != std::string::npos, !c.read) << Row(run, "after", 2);
  }
}

#ifdef MERIDAN_WINDOW_BIN
// The options end before any window is opened, so no display is needed.
TEST(CommandLine, HelpVersionAndUnknownOptions) {
  const runner::TempDir dir;
  const struct Case {
    std::string args;
    int code;
    std::string out_start, err_start;
  } cases[] = {
      {"--help", 0, "usage: meridan [FILE]", ""},
      {"--version", 0, " Meridan 0.90", ""},
      {"--colour", 2, "", "meridan: unknown option --colour\nusage: meridan [FILE]"},
      {"A.TXT B.TXT", 2, "", "meridan: one file only, not also B.TXT\nusage: meridan [FILE]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const int status = std::system(("cd '" + dir.path + "' && env -u DISPLAY '" MERIDAN_WINDOW_BIN "' " + c.args +
                                    " > out.txt 2> err.txt")
                                       .c_str());
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.code);
    const std::string out = runner::ReadFile(dir.path + "/out.txt"), err = runner::ReadFile(dir.path + "/err.txt");
    EXPECT_TRUE(StartsWith(out, c.out_start) && (c.out_start.empty() == out.empty())) << out;
    EXPECT_TRUE(StartsWith(err, c.err_start) && (c.err_start.empty() == err.empty())) << err;
    EXPECT_FALSE(runner::Exists(dir.path + "/MERIDAN.CFG")) << "the program did not start";
  }
}
#endif

}  // namespace
