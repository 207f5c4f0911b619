// Reading observations through the whole program, as a user does it: F2 or
// CTRL-F2 on the main menu, the pick list, the star and interval, and the
// report rows and the menu's status and reread lines compared cell by cell.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shell/config.h"
#include "tests/support/runner.h"

namespace {

using runner::AttrAt;
using runner::Columns;

// The high digit of a cell's attribute is the background, 7 for grey, and the low digit the colour
// of the character.
constexpr int kYellowOnGrey = 0x7E, kBlackOnGrey = 0x70, kWhiteOnGrey = 0x7F, kBlueOnGrey = 0x71,
              kLightRedOnGrey = 0x7C, kLightBlueOnGrey = 0x79;

std::string Fixture(const std::string& name) {
  return runner::ReadFile(std::string(MERIDAN_TEST_DATA) + "/dialog/" + name);
}

// All other settings keep the defaults of ConfigRecord. An empty last_file stands for a user who
// has not read a file yet, so the menu has nothing to offer for rereading.
std::string Settings(char heliocentric, const std::string& last_file = "") {
  ConfigRecord config;
  config.AlwaysHeliocentric = heliocentric;
  config.LastDataFile = last_file;
  return ConfigFileText(config);
}

// The full name the pick list gives for a file in the run's directory.
std::string HostName(const std::string& dir, const std::string& name) { return dir + "/" + name; }

// F2, the typed name, Down to the file below "../" and Enter, the star and
// a JD interval.
std::string ReadScript(const std::string& typed, const std::string& star, const std::string& from,
                       const std::string& to) {
  // The script stops once the interval is typed. What is asked next depends on the settings and on
  // what was found, so the caller adds those answers.
  return "F2\nLINE " + typed + "\nDOWN\nENTER\nLINE " + star + "\nLINE J\nLINE " + from +
         "\nLINE " + to + "\n";
}

// Asserts that the row holds `text` from `column` on, every cell in `attr`.
void ExpectCells(const std::vector<std::string>& text, const std::vector<std::string>& attr,
                 int column, int row, const std::string& expected, int expected_attr) {
  // Row and column count from 1, the vector from 0. A fatal failure leaves only this function, not
  // the test that called it, but it does prevent an access past the last row.
  ASSERT_GE(text.size(), static_cast<size_t>(row));
  EXPECT_EQ(Columns(text[row - 1], column, static_cast<int>(expected.size())), expected)
      << "row " << row;
  // Each cell is checked, blanks included, so padding in the wrong colour fails too.
  for (size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(AttrAt(attr, column + static_cast<int>(k), row), expected_attr)
        << "row " << row << " column " << column + k;
}

TEST(ReadingRun, EachFormatReportsAndFillsTheMenuLines) {
  // The DBF case starts at 2454409.1 and so takes 6 estimates where the others take 8. Its
  // earliest row also shows that times are cut to the minute: 0.1900 day after noon is 273.6
  // minutes, printed as 16:33 and not 16:34.
  struct Case {
    const char* file;
    const char* star;
    const char* from;
    const char* to;
    const char* count_row;
    const char* earliest_row;
    const char* latest_row;
    const char* numeric_row;
    const char* range_row;
    const char* status_star;
    const char* status_range;
  } cases[] = {
      {"SSCYG8.TXT", "ss cyg", "2454000", "2455000",
       "      8 matching observations of SS CYG found.",
       "Earliest -  JD 2454409.0243   (2007 Nov 04 12:34 UT)",
       "  Latest -  JD 2454409.2999   (2007 Nov 04 19:11 UT)", "      8 numerical magnitudes found.",
       "Brightest -  11.80   Faintest -  12.30", "SS CYG", "2454000 - 2455000       8"},
      {"DELCEP8.RAW", "DEL CEP", "2449000", "2451000",
       "      8 matching observations of DEL CEP found.",
       "Earliest -  JD 2450000.2569   (1995 Oct 09 18:09 UT)",
       "  Latest -  JD 2450000.5800   (1995 Oct 10 01:55 UT)", "      8 numerical magnitudes found.",
       "Brightest -   3.50   Faintest -   4.30", "DEL CEP", "2449000 - 2451000       8"},
      {"SSCYG8.DBF", "SS CYG", "2454409.1", "2454410",
       "      6 matching observations of SS CYG found.",
       "Earliest -  JD 2454409.1900   (2007 Nov 04 16:33 UT)",
       "  Latest -  JD 2454409.3000   (2007 Nov 04 19:12 UT)", "      6 numerical magnitudes found.",
       "Brightest -  11.80   Faintest -  12.30", "SS CYG", "2454409 - 2454410       6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A new directory for each case, so that neither the settings saved at exit nor a leftover
    // file can affect the next one.
    const runner::TempDir run_dir;
    const std::string& dir = run_dir.path;
    // MERIDAN.$00 is put there beforehand so that its removal can be seen. The report is dumped
    // while the limits question waits, and the menu after that question has been answered with N.
    const runner::Result run = runner::RunScriptIn(
        dir,
        ReadScript(c.file, c.star, c.from, c.to) + "SCREEN report\nLINE N\nSCREEN menu\nALT-X\n",
        {{c.file, Fixture(c.file)}, {"MERIDAN.CFG", Settings('N')}, {"MERIDAN.$00", "x\r\n"}});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;

    const auto text = runner::ScreenText(run, "report");
    const auto attr = runner::ScreenAttr(run, "report");
    // The pick list gives the full path, so the row shows the directory too, although only the
    // bare name was typed.
    ExpectCells(text, attr, 1, 8, "Selected data file is " + HostName(dir, c.file), kBlackOnGrey);
    ExpectCells(text, attr, 3, 14, c.count_row, kYellowOnGrey);
    ExpectCells(text, attr, 3, 16, "Observations :   ", kBlackOnGrey);
    ExpectCells(text, attr, 20, 16, c.earliest_row, kBlackOnGrey);
    ExpectCells(text, attr, 20, 17, c.latest_row, kBlackOnGrey);
    ExpectCells(text, attr, 3, 18, c.numeric_row, kYellowOnGrey);
    ExpectCells(text, attr, 10, 19, c.range_row, kBlackOnGrey);
    ExpectCells(text, attr, 1, 20, "Set time and/or magnitude limits for lightcurve (Y/N) ? ",
                kYellowOnGrey);

    const auto menu = runner::ScreenText(run, "menu");
    const auto menu_attr = runner::ScreenAttr(run, "menu");
    ExpectCells(menu, menu_attr, 1, 24, "Star : ", kBlueOnGrey);
    ExpectCells(menu, menu_attr, 8, 24, c.status_star, kYellowOnGrey);
    // The rest of the line moves with the length of the star's name: the range label starts in
    // column 14 after SS CYG and in column 15 after DEL CEP.
    const int range_column = 8 + static_cast<int>(std::string(c.status_star).size());
    ExpectCells(menu, menu_attr, range_column, 24, "  JD range ", kBlueOnGrey);
    ExpectCells(menu, menu_attr, range_column + 11, 24, c.status_range, kYellowOnGrey);
    // The label "  JD range " takes 11 columns. The two whole Julian Days with their dash take 17
    // and the count 8, right-aligned, which makes the 25 columns before this text.
    ExpectCells(menu, menu_attr, range_column + 11 + 25, 24, " observations", kBlueOnGrey);
    ExpectCells(menu, menu_attr, 3, 16, "CTRL-F2 ", kWhiteOnGrey);
    ExpectCells(menu, menu_attr, 11, 16, "- Read observations from " + HostName(dir, c.file),
                kBlackOnGrey);

    EXPECT_FALSE(runner::Exists(dir + "/MERIDAN.$00"));
    // The chosen file is kept as the last data file and saved at exit.
    const auto settings = runner::ReadLines(dir + "/MERIDAN.CFG");
    // The last data file is the seventh line of the settings. The lines end in CR LF and are split
    // at the LF, so the CR is still part of the text compared below.
    ASSERT_EQ(settings.size(), 7u);
    EXPECT_EQ(settings[6], HostName(dir, c.file) + "\r");
  }
}

TEST(ReadingRun, RefusedTablesAndUnknownExtensionsReadNothing) {
  // Long enough to hold a table header, so it is the first byte that gives it away: the character
  // '0' where a dBASE III table has the value 3.
  std::string not_dbf(400, ' ');
  not_dbf[0] = '0';
  // Version 3, header length 225, record length 50.
  std::string odd_records(260, '\0');
  // A dBASE header keeps the header length in bytes 8 and 9 and the record length in bytes 10 and
  // 11, low byte first. Both values fit in one byte, so the high bytes stay zero.
  odd_records[0] = 3;
  odd_records[8] = static_cast<char>(225);
  odd_records[10] = 50;
  // The first four cases end as a reading problem. The .DAT case holds the same text that reads
  // well as SSCYG8.TXT, so its name alone decides, and it is reported as a lack of matches with no
  // message from a reader.
  struct Case {
    const char* file;
    std::string contents;
    const char* reader_message;  // on the row below the interval entry
    const char* report;
  } cases[] = {
      {"NOTDBF.DBF", not_dbf, "not a DBF file!", "File reading problem!"},
      {"people.dbf", Fixture("people.dbf"), "Unknown DBF header", "File reading problem!"},
      {"dbase3.dbf", Fixture("dbase3.dbf"), "Unknown DBF structure", "File reading problem!"},
      {"ODD.DBF", odd_records, "Unknown DBF structure", "File reading problem!"},
      {"SSCYG8.DAT", Fixture("SSCYG8.TXT"), "", "NO matching observations of SS CYG found!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const runner::TempDir run_dir;
    const std::string& dir = run_dir.path;
    // There is no answer to a limits question in this script, because nothing was read and the
    // question does not appear.
    const runner::Result run = runner::RunScriptIn(
        dir,
        ReadScript(c.file, "SS CYG", "2454000", "2455000") +
            "SCREEN report\nF8\nSCREEN menu\nALT-X\n",
        {{c.file, c.contents}, {"MERIDAN.CFG", Settings('N')}, {"MERIDAN.$00", "x\r\n"}});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    const auto text = runner::ScreenText(run, "report");
    const auto attr = runner::ScreenAttr(run, "report");
    // The reader writes its message on row 11, above the report; the .DAT case has none to
    // compare.
    if (*c.reader_message != '\0') {
      EXPECT_EQ(Columns(text[10], 1, static_cast<int>(std::string(c.reader_message).size())),
                c.reader_message);
    }
    ExpectCells(text, attr, 3, 14, c.report, kLightRedOnGrey);
    // Row 15 must stay blank, with no second line below the report.
    EXPECT_EQ(Columns(text[14], 1, 80), std::string(80, ' '));
    // The old timings go even when the reading fails, unlike the case of a blank star name, which
    // leaves them alone.
    EXPECT_FALSE(runner::Exists(dir + "/MERIDAN.$00"));

    const auto menu = runner::ScreenText(run, "menu");
    const auto menu_attr = runner::ScreenAttr(run, "menu");
    ExpectCells(menu, menu_attr, 8, 24, " ** no observations in memory **", kLightBlueOnGrey);
  }
}

TEST(ReadingRun, HeliocentricSettingAsksCoordinatesAndLabelsHjd) {
  const runner::TempDir run_dir;
  const std::string& dir = run_dir.path;
  // The first dump is taken when the interval has just been typed and the right ascension is being
  // asked for. The five answers are hours, minutes, sign, degrees and minutes, and only then does
  // the report appear.
  const runner::Result run = runner::RunScriptIn(
      dir,
      ReadScript("SSCYG8.TXT", "SS CYG", "2454000", "2455000") +
          "SCREEN asked\nLINE 21\nLINE 42\nLINE +\nLINE 43\nLINE 35\nSCREEN report\nLINE N\nALT-X\n",
      {{"SSCYG8.TXT", Fixture("SSCYG8.TXT")}, {"MERIDAN.CFG", Settings('Y')}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto asked = runner::ScreenText(run, "asked");
  const auto asked_attr = runner::ScreenAttr(run, "asked");
  ExpectCells(asked, asked_attr, 3, 15, "JD to HJD conversion requires star's coordinates...",
              kBlackOnGrey);
  ExpectCells(asked, asked_attr, 5, 16, "RA hours (0-23)    ?     ", kWhiteOnGrey);

  const auto text = runner::ScreenText(run, "report");
  const auto attr = runner::ScreenAttr(run, "report");
  ExpectCells(text, attr, 3, 16, "Observations :   Earliest - HJD ", kBlackOnGrey);
  ExpectCells(text, attr, 20, 17, "  Latest - HJD ", kBlackOnGrey);
  // The correction is at most the light time over about 1 AU, 0.006 day.
  const std::string earliest = Columns(text[15], 35, 12);
  // The uncorrected time is 2454409.0243. A shift of 0.006 day at most keeps it between .0183 and
  // .0303, so the first decimal stays 0, while the four printed decimals must differ.
  EXPECT_EQ(earliest.substr(0, 9), "2454409.0") << earliest;
  EXPECT_NE(earliest, "2454409.0243");
  // Beside it the HJD's own date and time, labelled as what it is.
  const std::string date = Columns(text[15], 47, 27);
  // The 27 columns are 16 for the date, 5 for the hour and minute, which depend on the correction
  // and are not compared, and 6 for the closing label.
  EXPECT_EQ(date.substr(0, 16), "   (2007 Nov 04 ") << date;
  EXPECT_EQ(date.substr(21), " HJD) ") << date;
  // The label begins 21 columns after column 47, so it stands in column 68 on the row of the
  // latest time as well.
  EXPECT_EQ(Columns(text[16], 68, 6), " HJD) ") << text[16];
}

TEST(ReadingRun, CtrlF2RereadsTheLastFileAndErasesTheTimings) {
  const runner::TempDir run_dir;
  const std::string& dir = run_dir.path;
  // F2 followed by Enter on an empty name goes back to the menu without picking a file. CTRL-F2
  // then goes straight to the selection screen, so the script has no file name and no pick list
  // keys after it.
  const runner::Result run = runner::RunScriptIn(
      dir,
      "F8\nSCREEN menu\nF2\nENTER\nSCREEN kept\nCTRL-F2\nSCREEN selection\nLINE ss cyg\nLINE J\n"
      "LINE 2454409.1\nLINE 2454409.19\nLINE N\nSCREEN after\nALT-X\n",
      {{"SSCYG8.TXT", Fixture("SSCYG8.TXT")},
       {"MERIDAN.CFG", Settings('N', "SSCYG8.TXT")},
       {"MERIDAN.$00", "x\r\n"}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  // F2 left at its file-name prompt keeps the file of the settings.
  for (const char* screen : {"menu", "kept"}) {
    SCOPED_TRACE(screen);
    const auto text = runner::ScreenText(run, screen);
    const auto attr = runner::ScreenAttr(run, screen);
    ExpectCells(text, attr, 3, 16, "CTRL-F2 ", kWhiteOnGrey);
    ExpectCells(text, attr, 11, 16, "- Read observations from SSCYG8.TXT", kBlackOnGrey);
  }
  // The name appears as the settings hold it, without a directory in front. The blank at the end
  // of the expected text makes sure that nothing follows it.
  EXPECT_EQ(Columns(runner::ScreenText(run, "selection")[7], 1, 33),
            "Selected data file is SSCYG8.TXT ");
  // Both ends of the interval round to the same whole day, 2454409.1 and 2454409.19 alike, so the
  // range looks empty although one estimate was found.
  const std::string status = "Star : SS CYG  JD range 2454409 - 2454409       1 observations";
  EXPECT_EQ(Columns(runner::ScreenText(run, "after")[23], 1, static_cast<int>(status.size())), status);
  EXPECT_FALSE(runner::Exists(dir + "/MERIDAN.$00"));
}

TEST(ReadingRun, ALongPathIsShortenedSoTheReasonStaysInView) {
  // With the file name the path has 61 characters. "Cannot open " adds 12 and the reason 17, which
  // makes 90 and would run past the 80 columns of the screen.
  const std::string dirs = "OBSERVATIONS-OF-THE-SEASON/FROM-THE-SECTION-ARCHIVE/";
  // SSCYG.TXT is a directory, so the reader cannot open it.
  const runner::Result run = runner::RunScriptIn(
      "",
      "F8\nCTRL-F2\nLINE SS CYG\nLINE J\nLINE 2454000\nLINE 2455000\nWAIT 1\nSCREEN report\nALT-X\n",
      {{dirs + "SSCYG.TXT/KEEP", ""}, {"MERIDAN.CFG", Settings('N', dirs + "SSCYG.TXT")}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto text = runner::ScreenText(run, "report");
  const auto attr = runner::ScreenAttr(run, "report");
  // The shortened message has 79 characters. The cut falls in the directory part, so the start of
  // the path, the file name and the system's reason all remain readable.
  const std::string message =
      "Cannot open OBSERVATIONS-OF-THE-SEASON/FROM-THE-S.../SSCYG.TXT - Is a directory";
  ExpectCells(text, attr, 1, 13, message, kLightRedOnGrey);
  ExpectCells(text, attr, 3, 14, "File reading problem!", kLightRedOnGrey);
}

TEST(ReadingRun, ANamedPipeIsRefusedWithoutWaitingForAWriter) {
  const runner::TempDir run_dir;
  // Opening a pipe for reading normally blocks until another process opens it for writing. Nothing
  // here ever does, so a reader that simply opened the file would hang the run instead of failing
  // it.
  ASSERT_EQ(::mkfifo((run_dir.path + "/PIPE.TXT").c_str(), 0644), 0);
  const runner::Result run = runner::RunScriptIn(
      run_dir.path,
      "F8\nCTRL-F2\nLINE SS CYG\nLINE J\nLINE 2454000\nLINE 2455000\nWAIT 1\nSCREEN report\nALT-X\n",
      {{"MERIDAN.CFG", Settings('N', "PIPE.TXT")}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto text = runner::ScreenText(run, "report");
  const auto attr = runner::ScreenAttr(run, "report");
  // The refusal carries the system's text for an invalid argument, and the run goes on to the
  // usual report of a reading problem.
  ExpectCells(text, attr, 1, 13, "Cannot open PIPE.TXT - Invalid argument", kLightRedOnGrey);
  ExpectCells(text, attr, 3, 14, "File reading problem!", kLightRedOnGrey);
}

// A prompt or an answer: its text from (column, row) and the colour of its
// cells; -1 where the colour is left open.
struct Placed {
  // The name given to the SCREEN line of the script that made the dump; row and column below count
  // from 1.
  const char* screen;
  int column, row;
  const char* text;
  int attr;
};

// Runs `script` on SSCYG8.TXT with the given heliocentric setting and checks
// every placed text on the screens it dumped.
void ExpectPlacedAfter(const std::string& script, char heliocentric,
                       const std::vector<Placed>& placed) {
  const runner::TempDir run_dir;
  // The program runs once for the whole list, and each entry then picks its own dump, so a script
  // may take several of them on the way.
  const runner::Result run = runner::RunScriptIn(
      run_dir.path, script,
      {{"SSCYG8.TXT", Fixture("SSCYG8.TXT")}, {"MERIDAN.CFG", Settings(heliocentric)}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  for (const Placed& p : placed) {
    SCOPED_TRACE(std::string(p.screen) + ": " + p.text);
    const auto text = runner::ScreenText(run, p.screen);
    const auto attr = runner::ScreenAttr(run, p.screen);
    // A colour of zero or more has every cell compared, a negative one only the text. The row is
    // checked against the size of the dump in both branches before it is used as an index.
    if (p.attr >= 0) {
      ExpectCells(text, attr, p.column, p.row, p.text, p.attr);
    } else {
      ASSERT_GE(text.size(), static_cast<size_t>(p.row));
      EXPECT_EQ(Columns(text[p.row - 1], p.column, static_cast<int>(std::string(p.text).size())),
                p.text);
    }
  }
}

// TYPE enters text without finishing the line, so the dumps called dec and limits in the UT run
// catch an answer still being edited. The coordinate prompts share row 16 and replace each other,
// so a dump shows only the one being asked.
TEST(ReadingRun, PromptsAndAnswersStandAtTheirPlaces) {
  // The UT forms and the coordinates, with heliocentric times.
  ExpectPlacedAfter(
      "F2\nLINE SSCYG8.TXT\nDOWN\nENTER\nLINE ss cyg\nLINE U\nLINE 2007 11 4\n"
      "LINE 2007 11 5\nLINE 21\nLINE 42\nLINE +\nLINE 43\nTYPE 35\nSCREEN dec\nENTER\n"
      "SCREEN report\nLINE Y\nLINE U\nLINE 2007 11 4\nLINE 2007 11 5\nLINE 11\nTYPE 13\n"
      "SCREEN limits\nENTER\nALT-X\n",
      'Y',
      {
          {"dec", 5, 16, "Dec minutes (0-59) ? ", kWhiteOnGrey},
          {"dec", 26, 16, "35", kYellowOnGrey},
          {"report", 1, 10, "From UT ? ", kWhiteOnGrey},
          {"report", 20, 10, "year ", kWhiteOnGrey},
          // A date typed as one line: each prompt shows its part.
          {"report", 25, 10, "2007     ", kYellowOnGrey},
          {"report", 48, 10, "11", kYellowOnGrey},
          {"report", 59, 10, "4", kYellowOnGrey},
          {"report", 35, 10, "month (1-12) ", kWhiteOnGrey},
          {"report", 55, 10, "day ", kWhiteOnGrey},
          {"report", 11, 11, "to UT ? ", kWhiteOnGrey},
          {"report", 20, 11, "year ", kWhiteOnGrey},
          {"report", 25, 11, "2007     ", kYellowOnGrey},
          {"report", 48, 11, "11", kYellowOnGrey},
          {"report", 59, 11, "5", kYellowOnGrey},
          {"report", 35, 11, "month (1-12) ", kWhiteOnGrey},
          {"report", 55, 11, "day ", kWhiteOnGrey},
          {"limits", 1, 22, "Time limits in JD or UT (J/U) ? U", -1},
          {"limits", 1, 23, "New latest UT ? ", -1},
          {"limits", 25, 23, "year 2007      ", -1},
          {"limits", 40, 23, "month (1-12) 11", -1},
          {"limits", 60, 23, "day 5", -1},
          {"limits", 1, 21, "Lightcurve magnitude limits :  brightest ? ", kWhiteOnGrey},
          {"limits", 44, 21, "11", kYellowOnGrey},
          {"limits", 50, 21, "faintest ? ", kWhiteOnGrey},
          {"limits", 61, 21, "13", kYellowOnGrey},
      });
  // The JD forms.
  ExpectPlacedAfter(
      ReadScript("SSCYG8.TXT", "ss cyg", "2454000", "2455000") +
          "LINE Y\nLINE J\nLINE 2454409.1\nLINE 2454409.2\nSCREEN limits\nLINE 11\nLINE 13\n"
          "ALT-X\n",
      'N',
      {
          {"limits", 1, 10, "From Julian Day : ", kWhiteOnGrey},
          {"limits", 19, 10, "2454000", kYellowOnGrey},
          {"limits", 30, 10, "to Julian Day : ", kWhiteOnGrey},
          {"limits", 46, 10, "2455000", kYellowOnGrey},
          {"limits", 1, 23, "New earliest JD ? 2454409.1", -1},
          {"limits", 30, 23, "latest JD ? 2454409.2", -1},
      });
}

// A dBASE III table with a 321-byte header that names 47-byte records while
// its records are 69 bytes long: the header length alone chooses the layout.
std::string NovaTable() {
  // Field descriptions in the header are left blank, so the table can be recognised by nothing but
  // the few bytes set below.
  std::string table(321, ' ');
  table[0] = 3;
  // The header length is stored low byte first: 321 is 1 * 256 + 65, so byte 8 holds 65 and byte 9
  // holds 1.
  table[8] = static_cast<char>(321 & 0xFF);
  table[9] = static_cast<char>(321 >> 8);
  table[10] = 47;
  table[11] = 0;
  // Observer (with the deletion flag), 8 + 1 skipped, star, 1 skipped, JD,
  // magnitude, 23 skipped, the mark.
  const auto record = [](const char* observer, const char* star, const char* jd, const char* mag,
                         char mark) {
    // The parts add up to 5 + 9 + 12 + 1 + 12 + 6 + 23 + 1 = 69 bytes. The arguments must have
    // exactly these widths, since nothing pads them and a short one would shift all the records
    // behind it.
    std::string r = observer + std::string(9, ' ') + star + " " + jd + mag + std::string(23, ' ');
    r += mark;
    return r;
  };
  // The second record differs from the others in the year of the nova, so a search that ignored
  // the year would find three estimates instead of two.
  table += record(" ABCD", "NV CYG 1975 ", "2442653.5000", "  1.80", 'V');
  table += record(" EFGH", "NV CYG 1976 ", "2442653.7500", "  2.10", 'V');
  // The asterisk is the dBASE mark of a deleted record. The test expects this record to be read
  // all the same, as it supplies the latest time and the faintest magnitude of the report.
  table += record("*IJKL", "NV CYG 1975 ", "2442654.2500", "  2.40", ':');
  // The end-of-file byte that closes a dBASE table; it must not be taken for the start of another
  // record.
  table += '\x1A';
  return table;
}

TEST(ReadingRun, NovaNameIsSearchedShortAndReportedAsTyped) {
  const runner::TempDir run_dir;
  const runner::Result run = runner::RunScriptIn(
      run_dir.path,
      ReadScript("NOVA.DBF", "nova cyg 1975", "2442000", "2443000") +
          "SCREEN report\nLINE N\nTYPE -\nSCREEN menu\nALT-X\n",
      {{"NOVA.DBF", NovaTable()}, {"MERIDAN.CFG", Settings('N')}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto text = runner::ScreenText(run, "report");
  const auto attr = runner::ScreenAttr(run, "report");
  // The table has the star as NV CYG 1975, so the two matches show that the short form was
  // searched, while the report keeps the typed name in capitals.
  ExpectCells(text, attr, 3, 14, "      2 matching observations of NOVA CYG 1975 found.",
              kYellowOnGrey);
  // A Julian Day begins at noon, so .5000 is 00:00 UT of the next calendar day and .2500, on the
  // row below, is 18:00.
  ExpectCells(text, attr, 20, 16, "Earliest -  JD 2442653.5000   (1975 Aug 29 00:00 UT)",
              kBlackOnGrey);
  ExpectCells(text, attr, 20, 17, "  Latest -  JD 2442654.2500   (1975 Aug 29 18:00 UT)",
              kBlackOnGrey);
  ExpectCells(text, attr, 10, 19, "Brightest -   1.80   Faintest -   2.40", kBlackOnGrey);
  const auto menu = runner::ScreenText(run, "menu");
  const std::string status = "Star : NOVA CYG 1975  JD range 2442000 - 2443000       2 observations";
  EXPECT_EQ(Columns(menu[23], 1, static_cast<int>(status.size())), status);
}

TEST(ReadingRun, EmptyLastDataFileOffersNoReread) {
  const runner::TempDir run_dir;
  // The second dump is taken after CTRL-F2 has been pressed with no file to read. It has to look
  // like the first, which shows that the key did not open the selection screen.
  const runner::Result run = runner::RunScriptIn(run_dir.path, "F8\nSCREEN menu\nCTRL-F2\nSCREEN still\nALT-X\n",
                                                 {{"MERIDAN.CFG", Settings('N')}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  for (const char* screen : {"menu", "still"}) {
    const auto text = runner::ScreenText(run, screen);
    // Row 16 is where the CTRL-F2 line stands when there is a last data file.
    EXPECT_EQ(text[15], std::string(80, ' ')) << screen;
    EXPECT_EQ(Columns(text[23], 1, 39), "Star :  ** no observations in memory **") << screen;
  }
}

}  // namespace
