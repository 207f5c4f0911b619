// The setup screen through the whole program: F10 on the main menu, the
// detection summary and the settings row by row, a change session with its
// re-asks, leaving without saving, and a save that cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>
#include <string>
#include <vector>

#include "core/constants.h"
#include "shell/config.h"
#include "shell/detect.h"
#include "shell/program_state.h"
#include "tests/e2e/spine_screen.h"
#include "tests/support/runner.h"

namespace {

using spine::ExpectedScreen;

// Text-mode attributes: the high digit 2 is the green background these four share, the low digit
// the text colour (0 black, F white, E yellow, C light red).
constexpr int kLabel = 0x20, kValue = 0x2F, kYellow = 0x2E, kRed = 0x2C;
// The degree sign as its single code-page-437 byte, so that it counts as one column in PutRow.
// Text from a dump is UTF-8, so a direct comparison with Row needs Cp437ToUtf8 first.
const std::string kDegree = "\xF8";

// A row of label and value pieces written one after the other from column 1.
struct Piece {
  // Code-page-437 bytes, one per screen column; UTF-8 here would shift the pieces that follow.
  std::string text;
  int attr;
};
// Pieces must carry their own spacing, since nothing is put between them.
void PutRow(ExpectedScreen& s, int row, const std::vector<Piece>& pieces) {
  int column = 1;
  for (const Piece& p : pieces) {
    s.Put(column, row, p.text, p.attr);
    // "Time Zone = " is 12 bytes from column 1, so its value starts at column 13.
    column += static_cast<int>(p.text.size());
  }
}

// The settings lines from row 3 as the setup screen shows them.
void PutSettings(ExpectedScreen& s, int first_row, const std::vector<std::vector<Piece>>& rows) {
  for (size_t k = 0; k < rows.size(); ++k) PutRow(s, first_row + static_cast<int>(k), rows[k]);
}

// Ten rows, so they fill rows 3 to 12, or 4 to 13 when a notice takes row 3; both end above the
// question on row 16.
std::vector<std::vector<Piece>> DefaultSettingRows() {
  return {
      {{"Printer type is a ", kLabel}, {"24-pin dot matrix", kValue}, {" on printer port ", kLabel}, {"LPT1", kValue}},
      {{"Time Zone = ", kLabel}, {"UT +9.5h", kValue}},
      {{"Latitude = ", kLabel}, {"34" + kDegree + "55'S", kValue}, {"    Longitude = ", kLabel},
       {"138" + kDegree + "30'E", kValue}},
      {{"Negative observations also plotted : ", kLabel}, {"Yes", kValue}},
      {{"Observed times always converted to Heliocentric JDs : ", kLabel}, {"No", kValue}},
      {{"PCX files to be saved as : ", kLabel}, {"Colour", kValue}},
      {{"XMS memory used by program : ", kLabel}, {"Not available", kValue}},
      {{"Magnitude limits for lightcurves : ", kLabel}, {"Automatic", kValue}},
      {{"In Windows 3.x, graphics screens demand Full Screen mode : ", kLabel}, {"Yes", kValue}},
      {{"Default VSNET chart scale is ", kLabel}, {"0.02", kValue}, {" arcseconds/unit.", kLabel}},
  };
}

// The whole screen but row 24, whose memory figure is the host's of the
// moment; CheckMemoryRow looks at that one.
ExpectedScreen SetupScreen(int first_settings_row, const std::vector<std::vector<Piece>>& settings) {
  // Fills TitleText in the test's own process and so has to come before the title is read below.
  BuildTitleText();
  ExpectedScreen s(kYellow);
  s.Put(1, 1, TitleText.Title + "   Program setup recorded in MERIDAN.CFG", kYellow);
  PutSettings(s, first_settings_row, settings);
  s.Put(1, 16, "Change this setup (Y/N) ? ", kYellow);
  s.Put(1, 22, std::string(80, '\xCD'), kLabel);
  s.Put(20, 22, "  Hardware & operating system detection  ", kLabel);
  PutRow(s, 23, {{"Display is ", kLabel}, {"VGA compatible.", kValue}, {"  CPU is ", kLabel},
                 {"386 or better", kValue}, {"  coprocessor", kLabel}, {" detected", kValue}});
  // The index is zero-based, so 23 is screen row 24.
  s.skip[23] = true;
  // Asked of the host at run time, so the expected text follows the machine the test runs on.
  PutRow(s, 25, {{"system - ", kLabel}, {DetectOs(), kValue}});
  return s;
}

// The figure varies in value and in number of digits, so the columns behind it are worked out from
// the matched text.
void CheckMemoryRow(const runner::Result& run, const std::string& name) {
  const auto text = runner::ScreenText(run, name);
  const auto attr = runner::ScreenAttr(run, name);
  // A failed ASSERT leaves this helper but not the calling test; here it keeps text[23] from being
  // read when the dump is absent.
  ASSERT_EQ(text.size(), 25u) << run.stderr_text;
  std::smatch m;
  // regex_match must cover the whole row, hence the trailing " *" for the blanks up to column 80.
  ASSERT_TRUE(std::regex_match(text[23], m, std::regex("Available memory - conventional ([0-9]+) kB,  XMS not installed *")))
      << text[23];
  // The words before the figure take 32 columns, so it starts at 33. With three digits figure_end
  // is 36, the first column after it; " kB,  XMS " is ten more, which puts "not installed" at
  // column 46.
  const int figure_end = 33 + static_cast<int>(m[1].length());
  EXPECT_EQ(runner::AttrAt(attr, 1, 24), kLabel);
  for (int column = 33; column < figure_end; ++column) EXPECT_EQ(runner::AttrAt(attr, column, 24), kValue) << column;
  EXPECT_EQ(runner::AttrAt(attr, figure_end, 24), kLabel);
  EXPECT_EQ(runner::AttrAt(attr, figure_end + 10, 24), kValue);  // "not installed"
}

// Takes a screen row counted from 1 and gives it as UTF-8 without trailing blanks; a blank row
// comes back empty.
std::string Row(const runner::Result& run, const std::string& name, int row) {
  const auto text = runner::ScreenText(run, name);
  // The placeholder makes the caller's comparison fail with the dump's name instead of indexing an
  // empty vector.
  if (text.size() != 25u) return "(no dump " + name + ")";
  std::string line = text[row - 1];
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

TEST(SetupScreenRun, ShowsDetectionAndDefaultSettingsAndLeavesWithoutSavingOnAnythingButY) {
  const std::string settings = runner::kDefaultSettingsFile;
  const auto run = runner::RunScript("F10\nSCREEN setup\nLINE n\nSCREEN after\nF10\nENTER\nSCREEN again\nALT-X\n",
                                     {{"MERIDAN.CFG", settings}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  spine::ExpectScreen(run, "setup", SetupScreen(3, DefaultSettingRows()));
  CheckMemoryRow(run, "setup");
  // Anything but Y (N, Enter alone) is back on the menu at once, nothing asked.
  for (const char* name : {"after", "again"})
    EXPECT_EQ(Row(run, name, 2).find("**  Main Menu  **"), 22u) << name << ": " << Row(run, name, 2);
  // Compared byte for byte, so even a rewrite with equal values in another format would fail.
  EXPECT_EQ(runner::ReadFile(run.dir + "/MERIDAN.CFG"), settings);
}

TEST(SetupScreenRun, MissingSettingsFileShowsTheNoticeAndTheDefaults) {
  // The menu writes the file when it finds it missing; removing the file is
  // not something a script can do, so the file is a directory here, which
  // neither the menu nor the setup screen can replace.
  const auto run = runner::RunScript("F10\nSCREEN setup\nLINE N\nALT-X\n", {{"MERIDAN.CFG/keep", ""}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  // The settings start on row 4 because the notice takes row 3.
  ExpectedScreen want = SetupScreen(4, DefaultSettingRows());
  want.Put(1, 3, "MERIDAN.CFG", kValue);
  // The file name fills columns 1 to 11, so the rest of the notice continues at 12.
  want.Put(12, 3, " not found; using DEFAULT values...", kValue);
  spine::ExpectScreen(run, "setup", want);
}

TEST(SetupScreenRun, ChangeSessionReasksOutOfRangeAnswersAndSavesEverySetting) {
  // Answers are taken in the order the questions come, so a question added or removed shifts all
  // the later ones. Here 7 is refused before 9 (type), 3 before 2 (port), and abc and 30 before -5
  // (time zone).
  const auto run = runner::RunScript(
      "F10\nLINE Y\nSCREEN first\n"
      "LINE 7\nSCREEN reask\nLINE 9\nLINE 3\nLINE 2\n"
      "LINE abc\nLINE 30\nLINE -5\n"
      "LINE 0 30\nLINE s\n"               // both numbers typed on one line
      "LINE 74\nSCREEN minutes\nLINE 0\nLINE w\n"
      "LINE n\nLINE y\nLINE m\nLINE 100\nLINE n\nLINE n\nLINE 0.5\nSCREEN saved\n"
      "F10\nSCREEN again\nLINE N\nALT-X\n",
      {{"MERIDAN.CFG", runner::kDefaultSettingsFile}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;

  // The Y/N question is gone from row 16 once the session starts; the questions use row 18.
  EXPECT_EQ(Row(run, "first", 16), "");
  EXPECT_EQ(Row(run, "first", 18), "Printer type: 9-pin (9), 24-pin (24), or laser (99) ?");
  // Had 7 been accepted, the port question would stand here.
  EXPECT_EQ(Row(run, "reask", 18), "Printer type: 9-pin (9), 24-pin (24), or laser (99) ?");
  // Degrees typed alone bring up the minutes question on the same row, unlike the latitude's "0
  // 30".
  EXPECT_EQ(Row(run, "minutes", 18), "New Longitude - degrees (0-180) ? 74   minutes (0-59) ?");
  EXPECT_EQ(runner::AttrAt(runner::ScreenAttr(run, "minutes"), 1, 18), kYellow);
  EXPECT_EQ(Row(run, "saved", 18), "New MERIDAN.CFG saved...");

  // Fields not set below keep the record's defaults. The expected bytes come from ConfigFileText,
  // so this checks the values; the literal layout is checked in the next test.
  ConfigRecord want;
  want.PrinterType = 9;
  want.PrinterPort = 2;
  want.TimeZone = -5;
  // Angles are kept in radians, south negative and west positive. With 0 degrees the sign can come
  // only from the letter S: 0 degrees 30 minutes is -0.5 degrees.
  want.Latitude = -0.5L * kPi / 180;
  want.Longitude = 74 * kPi / 180;
  want.PlotNegative = 'N';
  want.AlwaysHeliocentric = 'Y';
  want.PcxColour = 'M';
  want.XmsKb = 100;  // no XMS driver: nothing to limit it by
  want.AutoMagLimits = 'N';
  want.WindowsFullScreen = 'N';
  want.VsnetChartScale = 0.5;
  EXPECT_EQ(runner::ReadFile(run.dir + "/MERIDAN.CFG"), ConfigFileText(want));

  // F10 shows the saved values again. Single-digit degrees and minutes are padded to two columns,
  // and XMS still reads "Not available" although 100 was stored.
  ExpectedScreen again = SetupScreen(3, {
      {{"Printer type is a ", kLabel}, {"9-pin dot matrix", kValue}, {" on printer port ", kLabel}, {"LPT2", kValue}},
      {{"Time Zone = ", kLabel}, {"UT -5.0h", kValue}},
      {{"Latitude = ", kLabel}, {" 0" + kDegree + "30'S", kValue}, {"    Longitude = ", kLabel},
       {"74" + kDegree + " 0'W", kValue}},
      {{"Negative observations also plotted : ", kLabel}, {"No", kValue}},
      {{"Observed times always converted to Heliocentric JDs : ", kLabel}, {"Yes", kValue}},
      {{"PCX files to be saved as : ", kLabel}, {"Monochrome (black & white)", kValue}},
      {{"XMS memory used by program : ", kLabel}, {"Not available", kValue}},
      {{"Magnitude limits for lightcurves : ", kLabel}, {"User-selected", kValue}},
      {{"In Windows 3.x, graphics screens demand Full Screen mode : ", kLabel}, {"No", kValue}},
      {{"Default VSNET chart scale is ", kLabel}, {"0.50", kValue}, {" arcseconds/unit.", kLabel}},
  });
  spine::ExpectScreen(run, "again", again);
}

TEST(SetupScreenRun, EnterOrAnotherLetterGivesEachCharacterItsOtherValue) {
  // The laser answer 99 leads to the port question, where 4 stands for the system printer. The 0
  // before the last 2 is the refused chart scale.
  const auto run = runner::RunScript(
      "F10\nLINE Y\nLINE 99\nSCREEN port\nLINE 4\nLINE 0\nLINE 51 30\nLINE N\nLINE 138 30\nLINE E\n"
      "ENTER\nLINE x\nLINE c\nLINE 0\nENTER\nLINE Y\nLINE 0\nLINE 2\nF10\nSCREEN again\nLINE N\nALT-X\n",
      {{"MERIDAN.CFG", runner::kDefaultSettingsFile}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::string cfg = runner::ReadFile(run.dir + "/MERIDAN.CFG");
  const std::vector<std::string> lines = runner::ReadLines(run.dir + "/MERIDAN.CFG");
  // Stops here with the file's text in the message, before the lines are indexed.
  ASSERT_EQ(lines.size(), 7u) << cfg;
  EXPECT_EQ(Row(run, "port", 18), "Printer port: LPT1 (1), LPT2 (2) or the system printer (4) ?");
  // The port is written before the printer type, the reverse of the order they are asked in.
  EXPECT_EQ(lines[0], "4  99\r");
  // The XMS answer 0, typed between c and the second Enter, adds no letter to this line.
  EXPECT_EQ(lines[2], "YNCYY\r");  // Enter, x, c, Enter, Y
  EXPECT_EQ(lines[3], " 2.00000000000000E+0000  25\r");  // a scale of 0 is asked again
  EXPECT_EQ(Row(run, "again", 4), "Time Zone = UT +0.0h");
  // Row returns UTF-8 while kDegree is a code-page-437 byte, so the expected text is converted
  // first.
  EXPECT_EQ(Row(run, "again", 5), platform::Cp437ToUtf8("Latitude = 51" + kDegree + "30'N    Longitude = 138" + kDegree + "30'E"));
  EXPECT_EQ(Row(run, "again", 3), "Printer type is a laser/inkjet on printer port the system printer");
}

TEST(SetupScreenRun, KeepsTheLastDataFileReadSinceTheLastSave) {
  // F2 reads STAR.TXT before the change session, whose save then has to carry that name along with
  // the answers.
  const auto run = runner::RunScript(
      "F2\nLINE STAR.TXT\nDOWN\nENTER\nLINE ss cyg\nLINE J\nLINE 2451000\nLINE 2452000\nLINE N\n"
      "F10\nLINE Y\nLINE 24\nLINE 1\nLINE 9.5\nLINE 34 55\nLINE S\nLINE 138 30\nLINE E\n"
      "ENTER\nENTER\nENTER\nLINE 0\nENTER\nENTER\nLINE 0.02\nSCREEN saved\nALT-X\n",
      {{"MERIDAN.CFG", runner::kDefaultSettingsFile}, {"STAR.TXT", "SS CYG 19981012.5 12.4 AAA\n"}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  EXPECT_EQ(Row(run, "saved", 18), "New MERIDAN.CFG saved...");
  const std::vector<std::string> lines = runner::ReadLines(run.dir + "/MERIDAN.CFG");
  ASSERT_EQ(lines.size(), 7u);
  // The name must run up to the carriage return but may have other text before it on the line.
  EXPECT_NE(lines[6].find("STAR.TXT\r"), std::string::npos) << lines[6];
}

TEST(SetupScreenRun, SaveThatCannotBeWrittenSaysSoAndLeavesTheFileWhole) {
  std::string settings = runner::kDefaultSettingsFile;
  // Port 2 with a laser differs from the defaults, so a file rewritten with default values would
  // not pass the comparison at the end.
  settings.replace(0, 5, "2  99");
  // A read-only settings file is read but never replaced, by an
  // administrator neither.
  const runner::TempDir dir;
  runner::WriteFile(dir.path + "/MERIDAN.CFG", settings);
  // The mode is set after the file is written, since an ordinary user could not write it
  // afterwards.
  ASSERT_EQ(::chmod((dir.path + "/MERIDAN.CFG").c_str(), 0444), 0);
  // No files are passed to the runner, so the program meets the read-only file prepared above.
  const auto run = runner::RunScriptIn(dir.path,
      "F10\nLINE Y\nLINE 9\nLINE 1\nLINE 1\nLINE 10 0\nLINE N\nLINE 10 0\nLINE W\n"
      "ENTER\nENTER\nENTER\nLINE 0\nENTER\nENTER\nLINE 0.02\nSCREEN failed\nALT-X\n");
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  EXPECT_EQ(Row(run, "failed", 18), "MERIDAN.CFG could NOT be saved; the file on disk is unchanged...");
  EXPECT_EQ(runner::AttrAt(runner::ScreenAttr(run, "failed"), 1, 18), kRed);
  // Neither the new answers nor a partial write may reach the file.
  EXPECT_EQ(runner::ReadFile(run.dir + "/MERIDAN.CFG"), settings);
  // One matching 500 Hz tone is enough. The answers in this script are all in range, so the tone
  // is not owed to a question asked again.
  bool error_beep = false;
  for (const std::string& line : runner::ReadLines(run.dir + "/tones.log"))
    error_beep = error_beep || line.find(" 500 1") != std::string::npos;
  EXPECT_TRUE(error_beep);
}

}  // namespace
