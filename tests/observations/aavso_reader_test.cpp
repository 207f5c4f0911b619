// The AAVSO readers on the scanner: the store they fill, the skipped lines
// on row 13, the memory stop, and which reader the dialog picks for a file
// by its content and name.
#include "observations/aavso_reader.h"

#include <string>

#include "core/number_text.h"
#include "observations/read_dialog.h"
#include "reader_fixture.h"

namespace {

// Runs the AAVSO readers over small files written to the fixture's directory and checks what a
// reading leaves in shared state: the flags, ObsList with its observations, the skipped-line
// counts and the message rows of the screen. Star and interval go to Read as arguments, while the
// band is set in StarQuery beforehand. Each reading replaces the results of the one before, so
// checks must come before the next Read. The choice of reader is tested apart, through
// ReaderForFile, which needs just a file's name and contents.
class AavsoReader : public ReaderTest {};

// Observer codes differ on every complete line, so the list of observers shows exactly which lines
// were accepted. The last line has neither a star name nor a line end, and must be neither matched
// nor counted as skipped.
constexpr const char* kDownload =
    "JD,Magnitude,Band,Observer Code,Validation Flag,Star Name\n"
    "2454409.5,12.2,Vis.,AAA,Z,SS Cyg\r\n"
    "2454410.5,<13.8,Vis.,BBB,T,SS Cyg\r\n"   // failed validation
    "2454411.5,11.9,V,CCC,Z,SS Cyg\r\n"
    "2454412.5,9.9,V,DDD,Z,RU Peg\r\n"       // another star
    "JD?,12.0,Vis.,EEE,Z,SS Cyg\r\n"         // unreadable
    "2454413.5,<14.1,Visual,FFF,V,SS Cyg\r\n"
    "2454414.5,12";                          // cut before its star: no star's

// Star and band are matched before a line can count as skipped. The failed line BBB and the
// unreadable line EEE are both Vis., so they count for all bands and for VIS. but not for V or B.
// FFF, written Visual, is found under VIS. too.
TEST_F(AavsoReader, FillsTheStoreAndNamesTheSkippedLines) {
  const std::string file = dir.Write("ss.csv", kDownload);
  const struct {
    const char* band;
    int64_t count;
    const char* observers;
    int64_t failed, unreadable;
  } cases[] = {
      {"", 3, "AAA CCC FFF ", 1, 1},
      {"VIS.", 2, "AAA FFF ", 1, 1},
      {"V", 1, "CCC ", 0, 0},
      {"B", 0, "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.band);
    StarQuery.Band = c.band;
    // Cases share one screen: the V case expects row 13 empty right after the VIS. case has put
    // its skipped-lines message there.
    platform::ClrScr();
    Read(ReadAavsoDownload, file, "SS CYG", 2454000, 2455000);
    EXPECT_TRUE(Flags.ReadSucceeded);
    ASSERT_EQ(ObsList.MatchCount, c.count);
    std::string observers;
    for (size_t i = 0; i < ObservationCount(); ++i) observers += std::string(Observations()[i].Observer) + " ";
    EXPECT_EQ(observers, c.observers);
    EXPECT_EQ(LastAavsoSkipped().failed_validation, c.failed);
    EXPECT_EQ(LastAavsoSkipped().unreadable, c.unreadable);
    const int64_t skipped = c.failed + c.unreadable;
    // The 5 lines are AAA, BBB, CCC, EEE and FFF: the failed and the unreadable line still count
    // as lines of this star. RU Peg and the line cut before its star name do not.
    if (skipped == 0 && c.count == 0) {
      // Nothing found and nothing skipped: the line says why.
      EXPECT_EQ(Row(13), "  5 lines of this star, all in other bands");
    } else if (skipped == 0) {
      EXPECT_EQ(Row(13), "");
    } else {
      EXPECT_EQ(Row(13), "  " + IntText(skipped, 7) + " lines skipped: " + IntText(c.failed) +
                             " failed validation, " + IntText(c.unreadable) + " unreadable");
      // The message starts with two blanks, so column 3 is its first visible character.
      EXPECT_EQ(ColourAt(3, 13), 12);
    }
    // The literal is split after \xDB because a hex escape takes every hex digit that follows, and
    // would swallow the 100 of the percentage.
    EXPECT_EQ(Row(12).substr(26), "\xDB" "100% of file scanned : " + IntText(c.count) +
                                      " matching observations");
  }
  // All bands: the store's statistics over the three accepted.
  StarQuery.Band = "";
  Read(ReadAavsoDownload, file, "SS CYG", 2454000, 2455000);
  EXPECT_EQ(ObsList.NumericCount, 3);
  EXPECT_EQ(ObsList.Brightest, 11.9L);
  // A fainter-than magnitude is stored negated, <14.1 as -14.1, but enters the statistics by its
  // size: it is the faintest here, not the brightest.
  EXPECT_EQ(ObsList.Faintest, 14.1L);
  EXPECT_EQ(ObsList.EarliestJD, 2454409.5L);
  EXPECT_EQ(ObsList.LatestJD, 2454413.5L);
  EXPECT_EQ(Observations()[2].Magnitude, -14.1L);
}

// The three lines part the cases: a good one, one with magnitude na, which is stored but left out
// of NumericCount, and one with an empty JD, which is unreadable. The lines carry no observer, so
// WJRA can only come from the #OBSCODE line.
TEST_F(AavsoReader, ExtendedReportIntoTheStore) {
  const std::string file = dir.Write("REPORT.TXT",
                                     "#TYPE=EXTENDED\n#OBSCODE=WJRA\n#DELIM=;\n#DATE=JD\n"
                                     "YZ Boo;2461266.763171;10.555;0.002;V;NO;STD\n"
                                     "YZ Boo;2461266.8;na;0.002;V;NO;STD\n"
                                     "YZ Boo;;10.6;0.002;V;NO;STD\n");
  StarQuery.Band = "";
  Read(ReadAavsoExtended, file, "YZ BOO", 2461000, 2462000);
  ASSERT_EQ(ObsList.MatchCount, 2);
  EXPECT_EQ(ObsList.NumericCount, 1);
  EXPECT_STREQ(Observations()[0].Observer, "WJRA");
  EXPECT_EQ(Observations()[0].ObsJD, 2461266.763171L);
  EXPECT_EQ(LastAavsoSkipped().unreadable, 1);
  EXPECT_FALSE(LastAavsoTimesHeliocentric());

  // This report names no delimiter and is split at commas. One match, not three, shows that the
  // store starts afresh.
  Read(ReadAavsoExtended, dir.Write("HJD.TXT", "#TYPE=EXTENDED\n#DATE=HJD\nYZ Boo,2461266.5,10.5,na,V\n"),
       "YZ BOO", 2461000, 2462000);
  ASSERT_EQ(ObsList.MatchCount, 1);
  EXPECT_TRUE(LastAavsoTimesHeliocentric());
}

// Stands in for the real memory probe, so the stop can be reached without filling memory.
uint64_t NoMemoryLeft() { return 1; }

TEST_F(AavsoReader, StopsWhenMemoryRunsShortNamingTheLastJD) {
  std::string lines;
  // Every line has the same JD, so the message expected below does not depend on which line the
  // reading stops at.
  for (int i = 0; i < kMoreThanTheFirstBlock; ++i) lines += "2450000.5\t12.0\n";
  SetAvailableMemoryProbe(NoMemoryLeft);
  Read(ReadAavsoDownload, dir.Write("many.tsv", lines), "ANY", 0, 1e7);
  EXPECT_LT(ObsList.MatchCount, kMoreThanTheFirstBlock);
  EXPECT_GT(ObsList.MatchCount, 0);
  // The message is longer than one row and runs on into row 14, so the two are joined before
  // comparing.
  EXPECT_EQ(Row(13) + Row(14),
            "Available memory insufficient! - stopping AAVSO download file search at JD "
            "2450000.5000 (1995 Oct 10 00:00 UT)");
}

TEST_F(AavsoReader, UnreadableFileIsAReadingProblem) {
  Read(ReadAavsoDownload, dir.path.string() + "/MISSING.CSV", "SS CYG", 0, 1e7);
  EXPECT_FALSE(Flags.ReadSucceeded);
  EXPECT_EQ(Row(13).rfind("Cannot open ", 0), 0u) << Row(13);
}

// Contents can outweigh the name: report.raw with a #type=extended line is an Extended report. For
// .DBF, .CSV and .TSV the name settles it, whatever the file holds. The #TYPE line must be the
// first that is not blank, so LATE.TXT stays Txt.
TEST_F(AavsoReader, TheDialogPicksTheReaderByContentAndName) {
  const struct {
    const char* name;
    const char* contents;
    ReaderKind kind;
  } cases[] = {
      {"REPORT.TXT", "#TYPE=EXTENDED\n#OBSCODE=X\n", ReaderKind::AavsoExtended},
      {"report.raw", "\n  #type=extended\n", ReaderKind::AavsoExtended},
      {"REPORT", "#TYPE=EXTENDED\n", ReaderKind::AavsoExtended},
      {"LATE.TXT", "#OBSCODE=X\n#TYPE=EXTENDED\n", ReaderKind::Txt},
      {"VSOLJ.TXT", "CYGSS 19981012.834 138 KTS\n", ReaderKind::Txt},
      {"VSOLJ", "SS CYG 19981012.834 138 KTS, hazy\n", ReaderKind::Txt},
      {"EMPTY.TXT", "", ReaderKind::Txt},
      {"MUCEP.TXT", "2400020\t3.86\t\t\tVisual\tAFW\n", ReaderKind::AavsoDownload},
      {"HEADER.TXT", "# a note\n\nJD,Magnitude,Band\n", ReaderKind::AavsoDownload},
      {"delcep.vis", "2450000.2569\t3.9\t99.999\tVis\r\n", ReaderKind::AavsoDownload},
      {"DATA", "2454409.5,<12.2\n", ReaderKind::AavsoDownload},
      {"ANY.CSV", "CYGSS 19981012.834 138 KTS\n", ReaderKind::AavsoDownload},
      {"ANY.TSV", "", ReaderKind::AavsoDownload},
      {"TABLE.DBF", "#TYPE=EXTENDED\n", ReaderKind::Dbf},
      {"SS.RAW", "             SS CYG          2450000.5000   12.0\n", ReaderKind::Raw},
      {"SS.DAT", "CYGSS 19981012.834 138 KTS\n", ReaderKind::None},
      // A byte-order mark, lone CRs, lines before a download's header, and
      // blank-separated JD and magnitude lines.
      {"BOM.TXT", "\xEF\xBB\xBF#TYPE=EXTENDED\n", ReaderKind::AavsoExtended},
      {"MAC.TXT", "#TYPE=EXTENDED\r#OBSCODE=X\rYZ Boo,2461266.7,10.5,0.002,V\r", ReaderKind::AavsoExtended},
      {"BOMHEAD.TXT", "\xEF\xBB\xBFJD,Magnitude,Star Name\n", ReaderKind::AavsoDownload},
      {"SEP.TXT", "sep=,\n,,,\nJD,Magnitude,Star Name\n", ReaderKind::AavsoDownload},
      {"TITLE.TXT", "Observations of SS Cyg\nJD,Magnitude\n", ReaderKind::AavsoDownload},
      {"AEUMA.TXT", "## Created with a pipeline\n#DELIM=space\n2459609.96 11.10 0.0022\n",
       ReaderKind::AavsoDownload},
      {"TITLES.TXT", "a\nb\nc\nd\nJD,Magnitude\n", ReaderKind::Txt},  // more titles than a download has
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReaderForFile(dir.Write(c.name, c.contents)), c.kind);
  }
}

// SS Cyg's 20 lines (11.0 to 12.9) and Z Cam's 20 (11.1 to 13.0) after a
// header in the download's standard order, behind `before`.
std::string SsCygAndZCam(const std::string& before) {
  std::string text = before +
                     "JD,Magnitude,Uncertainty,HQuncertainty,Band,Observer Code,Comment Code(s),"
                     "Comp Star 1,Comp Star 2,Charts,Comments,Transformed,Airmass,Validation Flag,"
                     "Cmag,Kmag,HJD,Star Name\n";
  for (int i = 0; i < 20; ++i) {
    // For i = 19 this gives SS Cyg 12.9 at JD 2454419.5, and below Z Cam 13.0 at 2454419.7. Z Cam
    // is always 0.1 fainter, so one stray last line would show in Faintest.
    text += "2454" + std::to_string(400 + i) + ".5," + RealText(11.0L + i / 10.0L, 4, 1) +
            ",,,Vis.,AAA,,,,,,No,,Z,,,,SS Cyg\n";
    text += "2454" + std::to_string(400 + i) + ".7," + RealText(11.1L + i / 10.0L, 4, 1) +
            ",,,Vis.,BBB,,,,,,No,,Z,,,,Z Cam\n";
  }
  return text;
}

TEST_F(AavsoReader, TheHeaderIsFoundAmongTheFirstLines) {
  // What may precede the header: nothing, a sep= line, a title, commas with a blank line, and a
  // byte-order mark before sep=. Were the star column missed and every line taken, 40 lines would
  // match instead of 20.
  const char* const befores[] = {"", "sep=,\n", "SS Cyg and Z Cam from the database\n", ",,,,,\n\n",
                                 "\xEF\xBB\xBFsep=,\n"};
  for (const char* before : befores) {
    SCOPED_TRACE(before);
    Read(ReadAavsoDownload, dir.Write("sscyg_zcam.txt", SsCygAndZCam(before)), "SS CYG", 0, 1e7);
    EXPECT_EQ(ReaderForFile(dir.path.string() + "/sscyg_zcam.txt"), ReaderKind::AavsoDownload);
    EXPECT_EQ(ObsList.MatchCount, 20);
    EXPECT_EQ(ObsList.Faintest, 12.9L);  // not Z Cam's 13.0
    EXPECT_EQ(ObsList.Brightest, 11.0L);
    EXPECT_TRUE(LastAavsoFileHadStarNames());
  }
}

TEST_F(AavsoReader, ALineWithoutItsStarNameIsNoStars) {
  // 30 SS Cyg lines; after the 10th a line whose quoted comment holds
  // commas and that ends before the star column.
  std::string text = "JD,Magnitude,Band,Observer Code,Comments,Star Name\n";
  for (int i = 0; i < 30; ++i) {
    text += "2454" + std::to_string(400 + i) + ".5,11.5,Vis.,AAA,,SS Cyg\n";
    // Quoted, the comment is one field and the line has five, so the sixth, the star, is absent.
    // Its 13.5 would change both the count and Faintest if the line were given to the star of the
    // line before.
    if (i == 9) text += "2454409.6,13.5,Vis.,BBB,\"faint, hazy, low\"\n";
  }
  Read(ReadAavsoDownload, dir.Write("ss30.csv", text), "SS CYG", 0, 1e7);
  EXPECT_EQ(ObsList.MatchCount, 30);
  EXPECT_EQ(ObsList.Faintest, 11.5L);
  // Without a star column every line is the star's, and the reader says so.
  Read(ReadAavsoDownload, dir.Write("two.tsv", "2454400.5\t11.5\n2454401.5\t11.6\n"), "OMI CET", 0, 1e7);
  EXPECT_EQ(ObsList.MatchCount, 2);
  EXPECT_FALSE(LastAavsoFileHadStarNames());
}

// Stars are counted once each, in file order: SS Cyg has two lines, yet the file holds 4 others
// for X CAM, of which three are named before the dots. Z Cam's single line at 2454400.6 lies past
// the interval's end of 2454000.
TEST_F(AavsoReader, AReadingThatFindsNothingSaysWhy) {
  const std::string others = "JD,Magnitude,Band,Star Name\n2454400.5,11.5,Vis.,SS Cyg\n"
                             "2454400.6,11.5,Vis.,Z Cam\n2454400.7,11.5,Vis.,SS Cyg\n"
                             "2454400.8,11.5,Vis.,RU Peg\n2454400.9,11.5,Vis.,U Gem\n";
  const struct {
    const char* what;
    std::string text;
    const char* star;
    long double jd_end;
    const char* why;
  } cases[] = {
      {"other stars", others, "X CAM", 1e7,
       "  no line for this star; the file holds 4 others: SS CYG, Z CAM, RU PEG, ..."},
      {"outside the interval", others, "Z CAM", 2454000,
       "  1 line of this star, outside the interval"},
      {"not this format", "just\nsome\nwords\n", "Z CAM", 1e7,
       "  no line could be read as an AAVSO download file"},
      {"extended, other stars", "#TYPE=EXTENDED\nYZ Boo,2461266.7,10.5,0.002,V\n", "Z CAM", 1e7,
       "  no line for this star; the file holds 1 other: YZ BOO"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    platform::ClrScr();
    const std::string file = dir.Write("why.csv", c.text);
    // The reader is chosen here by the first character and passed directly, so the .csv name does
    // not matter even for the Extended report.
    Read(c.text[0] == '#' ? ReadAavsoExtended : ReadAavsoDownload, file, c.star, 0, c.jd_end);
    EXPECT_EQ(ObsList.MatchCount, 0);
    EXPECT_EQ(Row(13), c.why);
  }
}

}  // namespace
