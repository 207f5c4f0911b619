// The text viewer through the whole program: F1 on the main menu, F1 again for MERIDAN.TXT, the viewer's paging on files of
// several sizes and contents, and the missing help file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/e2e/spine_screen.h"
#include "tests/support/runner.h"

namespace {

using spine::ExpectedScreen;

// Text-mode attributes, background in the high hex digit and foreground in the low: light red on
// black around the page, black on light grey within it.
constexpr int kFrame = 0x0C, kText = 0x70;

// With the default prefix this must give the same text as Numbered(), apart from the line ends:
// one is the file, the other the rows expected from it.
std::string Lines(int count, const std::string& prefix = "line ") {
  std::string text;
  for (int k = 1; k <= count; ++k) text += prefix + std::to_string(k) + "\r\n";
  return text;
}

// The viewer's screen: the key line, the rule, the page rows from `first`
// of `lines`, the header and the line count.
ExpectedScreen ViewerScreen(const std::vector<std::string>& lines, int first, const std::string& header,
                            const std::string& count) {
  ExpectedScreen s(kFrame);
  s.Put(1, 1, "\xDB     movement keys = Up/Down, PageUp/PageDown, Home, End.        ESC = exit.  \xDB", kFrame);
  s.Put(1, 2, "\xDB" + std::string(78, '\xC4') + "\xDB", kFrame);
  for (int row = 3; row <= 24; ++row) {
    s.Fill(1, row, 80, kText);
    const int line = first + row - 3;
    if (line <= static_cast<int>(lines.size())) s.Put(1, row, lines[line - 1], kText);
  }
  s.Put(2, 25, header, kFrame);
  s.Put(65, 25, std::string(16, ' '), kFrame);
  s.Put(65, 25, count, kFrame);
  return s;
}

std::vector<std::string> Numbered(int count) {
  std::vector<std::string> lines;
  for (int k = 1; k <= count; ++k) lines.push_back("line " + std::to_string(k));
  return lines;
}

runner::Result View(const std::string& contents, const std::string& keys) {
  // The first F1 opens the About page, the second the viewer; the two ESCs go back the same way.
  // `keys` must end in a newline, or its last directive would run into ESC.
  return runner::RunScript("F1\nF1\n" + keys + "ESC\nESC\nALT-X\n", {{"MERIDAN.TXT", contents}});
}

// The About page itself is kept as screens in golden/about.*.

TEST(TextViewerRun, TenLinesStayAtTheTopWhateverKey) {
  // Ten lines fit in the 22 rows, so no movement key has anywhere to go, and q and F4 must change
  // nothing either.
  const auto run = View(Lines(10), "SCREEN opened\nEND\nPGDN\nDOWN\nTYPE q\nF4\nUP\nSCREEN after\n");
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto want = ViewerScreen(Numbered(10), 1, "textfile viewer:  MERIDAN.TXT - 10 lines.", "lines 1..10");
  spine::ExpectScreen(run, "opened", want);
  spine::ExpectScreen(run, "after", want);
}

TEST(TextViewerRun, HundredLinesPageAndStayInRange) {
  // PGDN moves 21 lines, keeping one line of the old page: 1, 22, 43, 64, then six DOWNs reach 70.
  // The last top line is 100 - 22 + 1 = 79, so PGDN from 70 stops there instead of at 91.
  const auto run = View(Lines(100),
                        "END\nSCREEN end\nHOME\nPGDN\nPGDN\nPGDN\nDOWN\nDOWN\nDOWN\nDOWN\nDOWN\nDOWN\nSCREEN at70\n"
                        "PGDN\nSCREEN pgdn\nUP\nSCREEN up\nHOME\nUP\nSCREEN home\n");
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::string header = "textfile viewer:  MERIDAN.TXT - 100 lines.";
  const auto lines = Numbered(100);
  spine::ExpectScreen(run, "end", ViewerScreen(lines, 79, header, "lines 79..100"));
  spine::ExpectScreen(run, "at70", ViewerScreen(lines, 70, header, "lines 70..91"));
  spine::ExpectScreen(run, "pgdn", ViewerScreen(lines, 79, header, "lines 79..100"));
  spine::ExpectScreen(run, "up", ViewerScreen(lines, 78, header, "lines 78..99"));
  spine::ExpectScreen(run, "home", ViewerScreen(lines, 1, header, "lines 1..22"));
}

TEST(TextViewerRun, EmptyFileSaysSo) {
  const auto run = View("", "SCREEN empty\n");
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  spine::ExpectScreen(run, "empty", ViewerScreen({}, 1, "textfile viewer:  MERIDAN.TXT - {empty}", "lines 1..0"));
}

TEST(TextViewerRun, LongLinesAreCutAndUnprintableBytesShowAsASquare) {
  const std::string wide(120, 'w');
  // The literals are split because a hex escape takes in every hex digit after it: "\x01b" would
  // be one byte. The NUL is pushed separately because a literal converted to a string ends at its
  // first NUL.
  std::string binary = "a\x01" "b";
  binary.push_back('\0');
  binary += "c\x7F" "d\xFF" "e\tf";
  const auto run = View(std::string(80, 'x') + wide.substr(80) + "\n" + binary + "\n\xB0\xDB\n", "SCREEN shown\n");
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::string square = "\xFE";
  // A w on screen would mean the cut after 80 cells failed. The tab runs to the next multiple of
  // eight: e is the 9th cell, seven blanks follow, and f is the 17th.
  spine::ExpectScreen(run, "shown",
                      ViewerScreen({std::string(80, 'x'), "a" + square + "b" + square + "c" + square + "d" + square +
                                                               "e       f",
                                    "\xB0\xDB"},
                                   1, "textfile viewer:  MERIDAN.TXT - 3 lines.", "lines 1..3"));
}

TEST(TextViewerRun, StopsAtTwoThousandLinesAndKeepsTheLastRowInPlace) {
  // The file is 100 lines over the limit, so END must stop at 2000 - 22 + 1 = 1979, not at 2079.
  const auto run = View(Lines(2100), "END\nSCREEN end\n");
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  // "lines 1979..2000" ends in the screen's last cell without scrolling it.
  spine::ExpectScreen(run, "end", ViewerScreen(Numbered(2000), 1979,
                                               "textfile viewer:  MERIDAN.TXT - the first 2000 lines only.",
                                               "lines 1979..2000"));
}

TEST(TextViewerRun, EscLeavesTheViewerPageOnScreenAndEscAgainReturnsToTheMenu) {
  // View() does not fit here, as screens are dumped between the two ESCs. PGDN comes first so that
  // the page left behind differs from a newly opened one.
  const auto run = runner::RunScript("F1\nF1\nPGDN\nESC\nSCREEN left\nTYPE z\nSCREEN still\nESC\nSCREEN menu\nALT-X\n",
                                     {{"MERIDAN.TXT", Lines(50)}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto want = ViewerScreen(Numbered(50), 22, "textfile viewer:  MERIDAN.TXT - 50 lines.", "lines 22..43");
  spine::ExpectScreen(run, "left", want);
  spine::ExpectScreen(run, "still", want);
  EXPECT_EQ(runner::ScreenText(run, "menu")[1].substr(22, 17), "**  Main Menu  **");
}

// The help text installed beside the program, read from the source tree.
std::vector<std::string> InstalledHelp() {
  std::vector<std::string> lines;
  for (std::string line : runner::ReadLines(MERIDAN_TEST_DATA "/../../docs/MERIDAN.TXT")) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(HelpFileRun, FromAnotherDirectoryF1OpensTheHelpInstalledBesideTheProgram) {
  const auto run = runner::RunScript("F1\nF1\nSCREEN help\nESC\nESC\nALT-X\n");  // no MERIDAN.TXT here
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto help = InstalledHelp();
  ASSERT_GT(help.size(), 100u);
  spine::ExpectScreen(run, "help",
                      ViewerScreen(help, 1, "textfile viewer:  MERIDAN.TXT - " + std::to_string(help.size()) + " lines.",
                                   "lines 1..22"));
}

// The program alone in a directory of its own, without a help file beside it.
runner::Result RunWithoutInstalledHelp(const std::string& script) {
  runner::Result result;
  auto dir = std::make_shared<const runner::TempDir>();
  // The result shares ownership of the directory, so the dumps in it can still be read after this
  // function returns.
  result.owned_dir = dir;
  result.dir = dir->path + "/run";
  ::mkdir(result.dir.c_str(), 0755);
  runner::WriteFile(result.dir + "/script.txt", script);
  // The copy sits one level above the working directory, so neither place holds a help file.
  const std::string copy = dir->path + "/meridan-headless";
  const std::string command = "cp '" MERIDAN_HEADLESS_BIN "' '" + copy + "' && cd '" + result.dir + "' && '" + copy +
                              "' script.txt 2> stderr.txt > stdout.txt";
  const int status = std::system(command.c_str());
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.stderr_text = runner::ReadFile(result.dir + "/stderr.txt");
  return result;
}

TEST(HelpFileRun, MissingEverywhereSaysSoAndReturnsToTheMenu) {
  // No key is sent between the two dumps: the message must give way to the menu by itself during
  // the WAIT.
  const auto run = RunWithoutInstalledHelp("F1\nF1\nSCREEN missing\nWAIT 20\nSCREEN menu\nALT-X\n");
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto text = runner::ScreenText(run, "missing");
  ASSERT_EQ(text.size(), 25u);
  // The message is 47 characters, and 33 blanks fill the row to 80, so leftovers of an earlier
  // status row would fail the test.
  EXPECT_EQ(text[24], "MERIDAN.TXT was not found in current directory." + std::string(33, ' '));
  EXPECT_EQ(runner::AttrAt(runner::ScreenAttr(run, "missing"), 1, 25), 0x7C);
  EXPECT_EQ(runner::ScreenText(run, "menu")[1].substr(22, 17), "**  Main Menu  **");
}

}  // namespace
