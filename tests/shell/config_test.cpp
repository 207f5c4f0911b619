/*
 * Checks how the program settings travel between the ConfigRecord in memory, the seven-line text
 * file MERIDAN.CFG and the menu's rows 22 and 25. The file tests write or damage a settings file
 * under a Session, load or save it, and compare the outcome with a record or an exact text. The
 * later tests call SettingsLine and read the screen back by row and colour attribute.
 * ProgramConfig is a global that SaveConfig, LoadConfig and SettingsLine share, so tests that
 * depend on its contents set them first, usually with SetDefaultConfig.
 */
#include "shell/config.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <utility>

#include "tests/shell/screen_helpers.h"

namespace {

using shell_test::Attr;
using shell_test::RowTrimmed;
using shell_test::Session;

// Compares the records field by field and exactly, reals included, so a caller whose reals were
// rounded by the file must level them beforehand. A field added to ConfigRecord has to be added
// here as well, or its loss would go unnoticed. The label tells which table case failed.
void ExpectSameRecord(const ConfigRecord& a, const ConfigRecord& b, const std::string& label) {
  EXPECT_EQ(a.PrinterPort, b.PrinterPort) << label;
  EXPECT_EQ(a.PrinterType, b.PrinterType) << label;
  EXPECT_EQ(a.TimeZone, b.TimeZone) << label;
  EXPECT_EQ(a.Latitude, b.Latitude) << label;
  EXPECT_EQ(a.Longitude, b.Longitude) << label;
  EXPECT_EQ(a.PlotNegative, b.PlotNegative) << label;
  EXPECT_EQ(a.AlwaysHeliocentric, b.AlwaysHeliocentric) << label;
  EXPECT_EQ(a.PcxColour, b.PcxColour) << label;
  EXPECT_EQ(a.AutoMagLimits, b.AutoMagLimits) << label;
  EXPECT_EQ(a.WindowsFullScreen, b.WindowsFullScreen) << label;
  EXPECT_EQ(a.VsnetChartScale, b.VsnetChartScale) << label;
  EXPECT_EQ(a.ChartLabelLimit, b.ChartLabelLimit) << label;
  EXPECT_EQ(a.XmsKb, b.XmsKb) << label;
  EXPECT_EQ(a.NextPcxName, b.NextPcxName) << label;
  EXPECT_EQ(a.LastDataFile, b.LastDataFile) << label;
}

// The comparison is on the raw bytes, so a change of spacing, digit count or line ends fails here
// even if the file would still load to the same values.
TEST(ConfigFile, DefaultsAreWrittenByteForByte) {
  Session session;
  SetDefaultConfig();
  ASSERT_TRUE(SaveConfig());
  EXPECT_EQ(runner::ReadFile(session.Path("MERIDAN.CFG")), runner::kDefaultSettingsFile);
}

TEST(ConfigFile, RoundTripKeepsEveryField) {
  Session session;
  // The second pass gives every field a value other than its default. A field that saving or
  // loading drops would come back as the default and show up, which the first pass alone could not
  // reveal.
  for (const bool defaults : {true, false}) {
    SetDefaultConfig();
    if (!defaults) {
      // The values are positional, in the order ConfigRecord declares its fields; the five letters
      // are the flags, from PlotNegative to WindowsFullScreen. Reordering the record shifts them.
      ProgramConfig = {2, 99, -5.0L, 0.7853981633974483L, 1.2345678901234e-3L, 'N', 'Y', 'M', 'N', 'N',
                       1.5L, 200, 64000, "STAR12.PCX", "/DATA/ss_cyg.txt"};
    }
    const ConfigRecord saved = ProgramConfig;
    ASSERT_TRUE(SaveConfig());
    ConfigRecord loaded;
    loaded.PrinterPort = 77;  // must be overwritten
    LoadConfigInto(loaded);
    // The file keeps 15 significant digits; reading it back and saving
    // again gives the same file.
    const std::string text = ConfigFileText(loaded);
    EXPECT_EQ(text, ConfigFileText(saved));
    // The reals come back to 15 significant digits, the rest exactly.
    for (const auto& [got, want] : {std::pair{loaded.TimeZone, saved.TimeZone}, {loaded.Latitude, saved.Latitude},
                                    {loaded.Longitude, saved.Longitude},
                                    {loaded.VsnetChartScale, saved.VsnetChartScale}})
      EXPECT_LE(fabsl(got - want), 1e-14L * fabsl(want)) << static_cast<double>(want);
    // The four reals have already been checked within a tolerance. Taking over their loaded values
    // lets the exact comparison below judge the remaining fields without tripping over digits
    // beyond the fifteenth.
    ConfigRecord rounded = saved;
    rounded.TimeZone = loaded.TimeZone;
    rounded.Latitude = loaded.Latitude;
    rounded.Longitude = loaded.Longitude;
    rounded.VsnetChartScale = loaded.VsnetChartScale;
    ExpectSameRecord(loaded, rounded, defaults ? "defaults" : "changed");
  }
}

TEST(ConfigFile, FreeFormNumbersLoadAndAreSavedInTheScientificForm) {
  Session session;
  runner::WriteFile(session.Path("MERIDAN.CFG"), "2 9\r\n9.5 -0.5 -2.4\r\nNNMNY\r\n0.05 30\r\n100\r\nA.PCX\r\nX.RAW\r\n");
  LoadConfig();
  EXPECT_EQ(ProgramConfig.PrinterPort, 2);
  EXPECT_EQ(ProgramConfig.PrinterType, 9);
  EXPECT_EQ(ProgramConfig.TimeZone, 9.5L);
  EXPECT_EQ(ProgramConfig.Latitude, -0.5L);
  EXPECT_EQ(ProgramConfig.Longitude, -2.4L);
  EXPECT_EQ(ProgramConfig.PcxColour, 'M');
  EXPECT_EQ(ProgramConfig.XmsKb, 100);
  EXPECT_EQ(ProgramConfig.LastDataFile, "X.RAW");
  ASSERT_TRUE(SaveConfig());
  EXPECT_EQ(runner::ReadLines(session.Path("MERIDAN.CFG"))[1],
            " 9.50000000000000E+0000  -5.00000000000000E-0001  -2.40000000000000E+0000\r");
}

TEST(ConfigFile, DamagedFilesLoadWhatTheyCanAndTakeDefaultsForTheRest) {
  struct Case {
    const char* label;
    std::string file;
    void (*adjust)(ConfigRecord&);  // what differs from the defaults
  };
  // Each field stands or falls alone: in "x  9" the port takes its default and the type is still
  // read as 9. A number with a tail, such as 0.2x, is refused whole instead of being read as 0.2.
  // 1e99999 exceeds even a long double, and only that field falls back. A flags line holding just
  // N sets the first flag and leaves four defaults. The binary case passes its length of 10
  // because the text contains a zero byte, where a plain C string would end.
  const Case cases[] = {
      {"empty file", "", [](ConfigRecord&) {}},
      {"only two lines", "2  9\r\n1.0  0.1  0.2\r\n",
       [](ConfigRecord& c) { c.PrinterPort = 2, c.PrinterType = 9, c.TimeZone = 1, c.Latitude = 0.1L, c.Longitude = 0.2L; }},
      {"text for numbers", "x  9\r\n1.0  abc  0.2x\r\n", [](ConfigRecord& c) { c.PrinterType = 9, c.TimeZone = 1; }},
      {"bytes out of range", "256  -1\r\n0 0 0\r\nYNCYY\r\n0.02  999\r\n65536\r\n",
       [](ConfigRecord& c) { c.TimeZone = 0, c.Latitude = 0, c.Longitude = 0; }},
      {"largest values", "255  0\r\n0 0 0\r\nYNCYY\r\n0.02  255\r\n65535\r\n",
       [](ConfigRecord& c) {
         // These are the upper ends the fields accept: 255 for the byte fields and 65535 for
         // XmsKb. The case before goes one too far with 256 and 65536 and gets the defaults.
         c.PrinterPort = 255, c.PrinterType = 0, c.TimeZone = 0, c.Latitude = 0, c.Longitude = 0;
         c.ChartLabelLimit = 255, c.XmsKb = 65535;
       }},
      {"short flags line", "1  24\r\n9.5 0 0\r\nN\r\n", [](ConfigRecord& c) { c.PlotNegative = 'N', c.Latitude = 0, c.Longitude = 0; }},
      {"empty PCX name", "1 24\n9.5 -0.60941 -2.41728\nYNCYY\n0.02 25\n0\n\nLAST.DBF\n",
       [](ConfigRecord& c) { c.LastDataFile = "LAST.DBF"; }},
      {"binary junk", std::string("\x01\x02\xff\x00\x1a more", 10), [](ConfigRecord&) {}},
      {"infinite real", "1 24\r\n1e99999 0 0\r\n", [](ConfigRecord& c) { c.Latitude = 0, c.Longitude = 0; }},
      {"reals out of range", "1 24\r\n24.5 -6.3 6.3\r\nYNCYY\r\n0  25\r\n", [](ConfigRecord&) {}},
      {"reals at their limits", "1 24\r\n-24 6.28 -6.28\r\nYNCYY\r\n-0.5  25\r\n",
       [](ConfigRecord& c) { c.TimeZone = -24, c.Latitude = 6.28L, c.Longitude = -6.28L; }},
      // A file that lost a line: the last data file moves up into the PCX name's place.
      {"data file as PCX name", "1 24\r\n9.5 0 0\r\nYNCYY\r\n0.02 25\r\n0\r\nPEAK.TXT\r\n",
       [](ConfigRecord& c) { c.Latitude = 0, c.Longitude = 0; }},
      {"PCX name with a directory", "1 24\r\n9.5 0 0\r\nYNCYY\r\n0.02 25\r\n0\r\n..\\victim\\notes.txt\r\n",
       [](ConfigRecord& c) { c.Latitude = 0, c.Longitude = 0; }},
      {"plain PCX name", "1 24\r\n9.5 0 0\r\nYNCYY\r\n0.02 25\r\n0\r\nplot.pcx\r\n",
       [](ConfigRecord& c) { c.Latitude = 0, c.Longitude = 0, c.NextPcxName = "plot.pcx"; }},
  };
  for (const Case& c : cases) {
    Session session;
    runner::WriteFile(session.Path("MERIDAN.CFG"), c.file);
    // A fresh ConfigRecord carries the defaults, so adjust only has to state the differences.
    ConfigRecord want;
    c.adjust(want);
    ConfigRecord got;
    // No case expects port 9. If loading left a field untouched instead of giving it the default,
    // this value would survive and fail the comparison.
    got.PrinterPort = 9;
    LoadConfigInto(got);
    ExpectSameRecord(got, want, c.label);
  }
}

TEST(ConfigFile, SitesTheSetupScreenCanStoreLoadBack) {
  // The setup screen stores degrees and minutes as typed (each up to 255);
  // the pole is written one rounding step beyond pi/2.
  constexpr long double kDegree = 3.14159265358979323846L / 180;
  const struct {
    const char* label;
    long double latitude, longitude;
  } cases[] = {
      {"south pole", -90 * kDegree, -138.5L * kDegree},
      {"north pole", 90 * kDegree, 74 * kDegree},
      {"largest entries", (255 + 255 / 60.0L) * kDegree, -(255 + 255 / 60.0L) * kDegree},
  };
  // The largest entry is 259.25 degrees, about 4.52 radians, well beyond a real latitude, so a
  // load limit of pi/2 would refuse sites the screen can store. Fifteen digits of a number below
  // 10 are off by at most 5e-15, which stays inside the 1e-14 allowed below.
  for (const auto& c : cases) {
    Session session;
    SetDefaultConfig();
    ProgramConfig.Latitude = c.latitude;
    ProgramConfig.Longitude = c.longitude;
    ASSERT_TRUE(SaveConfig());
    LoadConfig();
    EXPECT_LE(fabsl(ProgramConfig.Latitude - c.latitude), 1e-14L) << c.label;
    EXPECT_LE(fabsl(ProgramConfig.Longitude - c.longitude), 1e-14L) << c.label;
  }
}

TEST(ConfigFile, PathsOfAnyLengthTheSystemAllowsComeBackWhole) {
  Session session;
  // 300 goes past what a one-byte length can hold, and 4000 comes close to the usual Linux path
  // limit of 4096. A fixed line buffer in the loader or writer would cut one of them.
  for (const size_t length : {size_t{300}, size_t{4000}}) {
    SetDefaultConfig();
    ProgramConfig.LastDataFile = "/" + std::string(length, 'L');
    ProgramConfig.NextPcxName = std::string(length, 'P') + ".PCX";
    const ConfigRecord saved = ProgramConfig;
    ASSERT_TRUE(SaveConfig());
    LoadConfig();
    EXPECT_TRUE(ProgramConfig.LastDataFile == saved.LastDataFile) << length;
    EXPECT_EQ(ProgramConfig.NextPcxName, saved.NextPcxName) << length;
  }
}

// A last data file stored in the drive form of earlier versions is read as
// the host path it names, in the host's spelling, and saved in that form.
TEST(ConfigFile, ALastDataFileInTheDriveFormIsReadAsTheHostPath) {
  Session session;
  ASSERT_EQ(mkdir(session.Path("Obs").c_str(), 0755), 0);
  runner::WriteFile(session.Path("Obs/ss_cyg.txt"), "");
  // The first case drops the drive, turns the backslashes and takes the spelling of the directory
  // and file made above. The second names nothing that exists, so its capitals stay as stored. The
  // third is already a host path and must pass through unchanged.
  const struct Case {
    std::string stored, loaded;
  } cases[] = {
      {"C:" + session.Path("OBS\\SS_CYG.TXT"), session.Path("Obs/ss_cyg.txt")},
      {"c:\\DATA\\NEW.TXT", "/DATA/NEW.TXT"},
      {session.Path("Obs/ss_cyg.txt"), session.Path("Obs/ss_cyg.txt")},
  };
  for (const Case& c : cases) {
    runner::WriteFile(session.Path("MERIDAN.CFG"), runner::kDefaultSettingsFile.substr(0, runner::kDefaultSettingsFile.size() - 2) +
                                                       c.stored + "\r\n");
    LoadConfig();
    EXPECT_EQ(ProgramConfig.LastDataFile, c.loaded) << c.stored;
    ASSERT_TRUE(SaveConfig());
    EXPECT_EQ(runner::ReadLines(session.Path("MERIDAN.CFG")).at(6), c.loaded + "\r") << c.stored;
  }
}

// Each text owns one line of the file, so a line feed inside a name would push what follows into
// the wrong place. On loading, the emptied data file stays empty, but an empty PCX name is
// replaced by 1.PCX.
TEST(ConfigFile, ATextWithAControlCharacterIsWrittenEmptyAndKeepsTheFileSevenLines) {
  Session session;
  SetDefaultConfig();
  ProgramConfig.LastDataFile = "/DATA/A\nB.TXT";  // Unix allows a line feed in a name
  ProgramConfig.NextPcxName = "X\r.PCX";
  ASSERT_TRUE(SaveConfig());
  const auto lines = runner::ReadLines(session.Path("MERIDAN.CFG"));
  // This has to be an ASSERT, since the next two lines index into the result.
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[5], "\r");
  EXPECT_EQ(lines[6], "\r");
  LoadConfig();
  EXPECT_EQ(ProgramConfig.LastDataFile, "");
  EXPECT_EQ(ProgramConfig.NextPcxName, "1.PCX");
}

TEST(ConfigFile, SaveReportsAFileThatCannotBeWritten) {
  Session session;
  ::mkdir(session.Path("MERIDAN.CFG").c_str(), 0755);  // a directory cannot be replaced by a file
  SetDefaultConfig();
  EXPECT_FALSE(SaveConfig());
}

// The next PCX name must name a file F10 may create here: a plain name
// ending in .PCX, nothing with a drive, a directory or a wildcard.
TEST(ConfigFile, OnlyPlainPcxNamesServeAsTheNextName) {
  const struct {
    const char* name;
    bool plain;
  } cases[] = {
      {"1.PCX", true},       {"31999.PCX", true},   {"PLOT.PCX", true},     {"plot.pcx", true},
      {"A B.PCX", true},     {"PEAK.TXT", false},   {".PCX", false},        {"", false},
      {"1.PCX.TXT", false},  {"C:1.PCX", false},    {"DATA\\1.PCX", false}, {"../1.PCX", false},
      {"/tmp/1.PCX", false}, {"*.PCX", false},      {"A?.PCX", false},      {"A\tB.PCX", false},
  };
  // The ending matches in either case and a blank inside the name is allowed, but a tab is not. A
  // bare .PCX fails because nothing stands before the ending.
  for (const auto& c : cases) EXPECT_EQ(IsPlainPcxName(c.name), c.plain) << c.name;
}

TEST(ConfigFile, ACopyOfTheSettingsSharesTheNextPcxName) {
  SetDefaultConfig();
  ProgramConfig.NextPcxName = "7.PCX";
  ConfigRecord copy;
  copy.NextPcxName = "1.PCX";
  // With no save function the call just brings the program's name into the copy, replacing 1.PCX
  // with 7.PCX, and reports success.
  EXPECT_TRUE(ShareNextPcxName(copy, nullptr));
  EXPECT_EQ(copy.NextPcxName, "7.PCX");
  EXPECT_EQ(ProgramConfig.NextPcxName, "7.PCX");

  // A save that advances the copy's name advances the program's, and what
  // it returns is passed on.
  EXPECT_FALSE(ShareNextPcxName(copy, [](ConfigRecord& c) {
    // The copy already holds the program's name when the save runs, and its name goes back to the
    // program afterwards even though the save returns false: 7.PCX becomes 8.PCX.
    EXPECT_EQ(c.NextPcxName, "7.PCX");
    c.NextPcxName = "8.PCX";
    return false;
  }));
  EXPECT_EQ(ProgramConfig.NextPcxName, "8.PCX");
  ProgramConfig.NextPcxName = "20.PCX";
  // The copy still holds 8.PCX here. The save sees 20.PCX only because the name is taken from the
  // program anew on each call.
  EXPECT_TRUE(ShareNextPcxName(copy, [](ConfigRecord& c) { return c.NextPcxName == "20.PCX"; }));
  EXPECT_EQ(ProgramConfig.NextPcxName, "20.PCX");
}

// This check is stricter than loading, which fills gaps with defaults: one bad number or a lost
// final line end makes the text incomplete. The seventh line may be empty, but its line end must
// be there.
TEST(ConfigFile, ASettingsTextIsCompleteOnlyWithItsSevenLinesAndNumbers) {
  ConfigRecord config;
  const std::string whole = ConfigFileText(config);
  EXPECT_TRUE(CompleteSettingsText(whole));
  EXPECT_TRUE(CompleteSettingsText("1 24\n9.5 -0.5 -2.4\nYNCYY\n0.02 25\n0\n1.PCX\n\n")) << "free form, LF ends";
  EXPECT_FALSE(CompleteSettingsText(""));
  EXPECT_FALSE(CompleteSettingsText(whole.substr(0, whole.size() - 2))) << "the last line end is missing";
  EXPECT_FALSE(CompleteSettingsText(whole.substr(0, 40))) << "cut in line 2";
  std::string text_for_number = whole;
  text_for_number[0] = 'x';
  EXPECT_FALSE(CompleteSettingsText(text_for_number));
}

TEST(StartupSettings, MissingFileGivesDefaultsAndWritesNothing) {
  Session session;
  // A value other than the default 9.5 shows that startup really resets the record when no file is
  // found. Unlike SettingsLine, startup leaves the directory without a file.
  ProgramConfig.TimeZone = 3;
  StartupSettings();
  EXPECT_EQ(ProgramConfig.TimeZone, 9.5L);
  EXPECT_FALSE(runner::Exists(session.Path("MERIDAN.CFG")));
  runner::WriteFile(session.Path("meridan.cfg"), "1 24\r\n-5 0 0\r\n");
  StartupSettings();  // found whatever its case
  EXPECT_EQ(ProgramConfig.TimeZone, -5.0L);
}

TEST(SettingsLine, ShowsTheSettingsWhenTheFileExists) {
  const struct {
    char colour, negative;
    const char* want;
  } cases[] = {
      {'C', 'Y', "Next PCX filename = 1.PCX (colour)          Negative obs will be displayed."},
      {'M', 'N', "Next PCX filename = 1.PCX (monochrome)      Negative obs will not be displayed."},
  };
  for (const auto& c : cases) {
    Session session;
    SetDefaultConfig();
    ASSERT_TRUE(SaveConfig());
    // Changed after the save, so the file still holds the defaults and the row can only show these
    // values if it is drawn from ProgramConfig.
    ProgramConfig.PcxColour = c.colour;
    ProgramConfig.PlotNegative = c.negative;
    platform::TextBackground(7);
    platform::GotoXY(1, 25);
    platform::Write("old text on row 25");
    SettingsLine();
    EXPECT_EQ(RowTrimmed(25), c.want);
    // 0x71 is blue on light grey. The second half of the row starts at column 45, so both halves
    // are checked.
    EXPECT_EQ(Attr(1, 25), 0x71);
    EXPECT_EQ(Attr(45, 25), 0x71);
    EXPECT_EQ(RowTrimmed(24), "");  // nothing scrolled
  }
}

TEST(SettingsLine, ALongPcxNameNeverScrollsTheScreen) {
  Session session;
  SetDefaultConfig();
  ASSERT_TRUE(SaveConfig());
  // The name starts at column 21, so 100 characters would run to column 120 and wrap past the
  // bottom row if written unchecked.
  ProgramConfig.NextPcxName = std::string(100, 'P');
  platform::GotoXY(1, 1);
  platform::Write("top");
  SettingsLine();
  EXPECT_EQ(RowTrimmed(1), "top");
  // The name runs on under the second half, which overwrites it; the row
  // never reaches column 80.
  EXPECT_EQ(RowTrimmed(25).substr(44, 31), "Negative obs will be displayed.");
  EXPECT_EQ(shell_test::Row(25)[79], ' ');
}

TEST(SettingsLine, MissingFileShowsTheNoticeResetsAndWritesTheDefaults) {
  Session session;
  SetDefaultConfig();
  ProgramConfig.TimeZone = 1;
  ProgramConfig.NextPcxName = "7.PCX";
  platform::TextBackground(7);
  SettingsLine();
  EXPECT_EQ(RowTrimmed(22), "          MERIDAN.CFG not found; using DEFAULT values...");
  // White on light grey. The notice is 46 characters long and starts at column 11, so column 56
  // holds its last dot.
  EXPECT_EQ(Attr(11, 22), 0x7F);
  EXPECT_EQ(Attr(56, 22), 0x7F);
  EXPECT_EQ(RowTrimmed(25), "");
  EXPECT_EQ(ProgramConfig.TimeZone, 9.5L);
  EXPECT_EQ(runner::ReadFile(session.Path("MERIDAN.CFG")), runner::kDefaultSettingsFile);
  // The next drawing finds the file and shows the settings line.
  SettingsLine();
  EXPECT_EQ(RowTrimmed(25).substr(0, 34), "Next PCX filename = 1.PCX (colour)");
}

TEST(SettingsLine, AnUnwritableFileIsNotedAfterTheNotice) {
  Session session;
  ::symlink("NO/SUCH/DIR/FILE", session.Path("MERIDAN.CFG").c_str());  // a link to where nothing can be made
  platform::TextBackground(7);
  SettingsLine();
  EXPECT_EQ(RowTrimmed(22), "          MERIDAN.CFG not found; using DEFAULT values... (cannot be written)");
  // The addition starts at column 58, one blank after the notice, and is light red instead of
  // white.
  EXPECT_EQ(Attr(58, 22), 0x7C);
}

// Something that is no file under the settings file's name is named for
// what it is; the defaults serve and nothing is written there.
TEST(SettingsLine, WhatIsNoFileIsNamedForWhatItIs) {
  const struct {
    const char* what;
    int (*make)(const char* path);
    const char* notice;
  } cases[] = {
      {"directory", [](const char* path) { return ::mkdir(path, 0755); }, "MERIDAN.CFG is a directory: DEFAULT values,"},
      {"FIFO", [](const char* path) { return ::mkfifo(path, 0644); }, "MERIDAN.CFG is a named pipe: DEFAULT values,"},
      {"link to /dev/null", [](const char* path) { return ::symlink("/dev/null", path); },
       "MERIDAN.CFG is a link to a device: DEFAULT values,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session session;
    // Each make function returns 0 on success, as the system calls do. The FIFO has no writer, so
    // a plain blocking open for reading would hang the test instead of failing it.
    ASSERT_EQ(c.make(session.Path("MERIDAN.CFG").c_str()), 0);
    ProgramConfig.TimeZone = 3;
    platform::TextBackground(7);
    SettingsLine();
    const std::string notice = c.notice;
    EXPECT_EQ(RowTrimmed(22), "          " + notice + " not saved");
    EXPECT_EQ(Attr(11, 22), 0x7F);
    // The notice starts at column 11, so a blank follows it at 11 plus its length and the red "not
    // saved" begins one further on. For the directory that is 11 + 43 + 1 = 55.
    EXPECT_EQ(Attr(11 + static_cast<int>(notice.size()) + 1, 22), 0x7C);
    EXPECT_EQ(ProgramConfig.TimeZone, 9.5L);
    EXPECT_EQ(RowTrimmed(25), "");
  }
}

// A next PCX name the file held that could not be used is named on the
// menu, and 1.PCX serves until the file is saved with it.
TEST(SettingsLine, ARefusedPcxNameIsNoted) {
  Session session;
  runner::WriteFile(session.Path("MERIDAN.CFG"), "1 24\r\n9.5 0 0\r\nYNCYY\r\n0.02 25\r\n0\r\nPEAK.TXT\r\n");
  // The refusal is found while loading and shown only later, by SettingsLine. Here the settings
  // row is still drawn beneath the notice, unlike the cases where the file itself cannot be used.
  StartupSettings();
  platform::TextBackground(7);
  SettingsLine();
  EXPECT_EQ(RowTrimmed(22), "          Next PCX name PEAK.TXT in MERIDAN.CFG refused; using 1.PCX");
  EXPECT_EQ(RowTrimmed(25).substr(0, 34), "Next PCX filename = 1.PCX (colour)");
  ASSERT_TRUE(SaveConfig());
  // Clearing the screen removes the first notice, so row 22 can only hold what the second call
  // writes.
  platform::ClrScr();
  SettingsLine();
  EXPECT_EQ(RowTrimmed(22), "") << "the file now holds 1.PCX";
}

}  // namespace
