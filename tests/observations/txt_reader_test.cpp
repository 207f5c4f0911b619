// The VSOLJ parser and reader: name forms, dates, magnitudes and marks, the line cut,
// unreadable files, the memory stop and a real excerpt.
#include "observations/txt_reader.h"
#include "observations/txt_parser.h"

#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "astro/calendar.h"
#include "observations/scanner.h"
#include "reader_fixture.h"
#include "shell/console.h"

namespace {

// 1998 October 12, 0 h UT.
constexpr long double kJD19981012 = 2451098.5L;
constexpr long double kSecond = 1.0L / 86400;

struct TxtCase {
  std::string line;
  bool accepted;
  long double jd = 0;  // expected ObsJD, when accepted
  long double magnitude = 0;
  char mark = ' ';
  std::string observer;
};

class TxtReader : public ReaderTest {};

TEST(TxtParser, FieldRulesLineByLine) {
  const long double at_20_00_57 = kJD19981012 + (20 * 3600 + 57) * kSecond;
  const long double at_01_13_43 = kJD19981012 + (3600 + 13 * 60 + 43) * kSecond;
  const std::vector<TxtCase> cases = {
      {"CYGSS 19981012.834 138 KTS", true, at_20_00_57, 13.8L, ' ', "KTS"},
      {"SS CYG 19981012.834 138 KTS", true, at_20_00_57, 13.8L, ' ', "KTS"},
      {"cygss 19981012.834 138 kts", true, at_20_00_57, 13.8L, ' ', "KTS"},
      {"ss cyg   19981012.834   138    KTS", true, at_20_00_57, 13.8L, ' ', "KTS"},
      {"CYGSS 981012.834 138 KTS", true, at_20_00_57, 13.8L, ' ', "KTS"},
      {"CYGSS 19981012.0512 <138 KTS", true, at_01_13_43, -13.8L, ' ', "KTS"},
      {"CYGSS 19981012.0625 138 KTS", true, kJD19981012 + 5400 * kSecond, 13.8L, ' ', "KTS"},
      {"CYGSS 19981012.834 138", true, at_20_00_57, 13.8L, ' ', "?"},
      {"CYGSS 19981012.834 138   ", true, at_20_00_57, 13.8L, ' ', "?"},
      {"CYGSS 19981012.834 13.8: KTS", true, at_20_00_57, 13.8L, '?', "KTS"},
      {"CYGSS 19981012.834 138V KTS", true, at_20_00_57, 13.8L, 'v', "KTS"},
      {"CYGSS 19981012.834 138P KTS", true, at_20_00_57, 13.8L, 'p', "KTS"},
      {"CYGSS 19981012.834 138V: KTS", true, at_20_00_57, 13.8L, 'v', "KTS"},
      {"CYGSS 19981012.834 ABC KTS", true, at_20_00_57, NoMagnitude, ' ', "KTS"},
      {"CYGSS 19981012.834 9 KTS", true, at_20_00_57, 9.0L, ' ', "KTS"},
      {"CYGSS 19981012.834 98 KTS", true, at_20_00_57, 9.8L, ' ', "KTS"},
      {"CYGSS 19981012.834 985 KTS", true, at_20_00_57, 9.85L, ' ', "KTS"},
      {"CYGSS 19981012.834 1385 KTS", true, at_20_00_57, 13.85L, ' ', "KTS"},
      {"CYGSS 19981012.834 13850 KTS", true, at_20_00_57, NoMagnitude, ' ', "KTS"},
      {"CYGSS 19981012.834 <45 KTS", true, at_20_00_57, NoMagnitude, ' ', "KTS"},
      {"CYGSS 19981012.834 < KTS", true, at_20_00_57, NoMagnitude, ' ', "KTS"},
      {"CYGSS 19981012.834 138 ABCDEFGHIJKL", true, at_20_00_57, 13.8L, ' ', "ABCDEFGHI"},
      {"CYGSS 19981012.834 138 A B", true, at_20_00_57, 13.8L, ' ', "A B"},
      {"CYGSS 19981012 138 KTS", false},   // no point: the date is no date
      {"CYGSS 1012.834 138 KTS", false},   // point too early: no year
      {"CYGSS .834 138 KTS", false},
      {"CYGSS 19981012.834", true, at_20_00_57, NoMagnitude, ' ', "?"},
      {"CYGSS", false},                    // no blank
      {"", false},
      {" CYGSS 19981012.834 138 KTS", false},
      {"CYGSSX 19981012.834 138 KTS", false},
      {"CYGRR 19981012.834 138 KTS", false},
      {"RR CYG 19981012.834 138 KTS", false},
      {"SS CAS 19981012.834 138 KTS", false},
      {"CYGSS 19981013.834 138 KTS", false},  // outside the interval
  };
  const TxtQuery query = MakeTxtQuery({"SS CYG", kJD19981012, kJD19981012 + 0.9L});
  ExpectLineCases(
      cases,
      [&query](const std::string& line, ObservationFields& fields) {
        return ParseTxtLine(line, query, fields);
      },
      1e-7);
}

TEST_F(TxtReader, TheQueryIsBroughtIntoTheLinesNameForm) {
  const std::string file = dir.Write("forms.txt",
                                     "CYGV1500 19981012.5 60 AAA\n"
                                     "V1500 CYG 19981012.5 61 BBB\n"
                                     "CARR 19981012.5 70 CCC\n"
                                     "XYZ 19981012.5 80 DDD\n");
  const struct {
    const char* star;
    const char* observers;
  } queries[] = {
      {"V1500 CYG", "AAA BBB "}, {"R CAR", "CCC "}, {"XYZ", "DDD "},
      {"CYGV1500", ""},  // typed in the compact form: rewritten to 500CYGV, no match
      {"CYG", ""},       // too short for the rewrite
  };
  for (const auto& query : queries) {
    SCOPED_TRACE(query.star);
    Read(ReadTxtFile, file, query.star, kJD19981012, kJD19981012 + 1);
    std::string observers;
    for (size_t i = 0; i < ObservationCount(); ++i)
      observers += std::string(Observations()[i].Observer) + " ";
    EXPECT_EQ(observers, query.observers);
  }
}

TEST_F(TxtReader, IntervalEndsAreIncludedAndTwoDigitYearsAreOfTheNineteenHundreds) {
  const std::string file = dir.Write("ends.txt",
                                     "CYGSS 19981012.0 100 AAA\n"
                                     "CYGSS 19981012.5 110 BBB\n"
                                     "CYGSS 981013 120 CCC\n"
                                     "CYGSS 981013.0 130 DDD\n");
  // The interval's ends as the calendar gives them, so equality is exact.
  const long double start = CalendarToJD(1998, 10, 12, 0, 0, 0, 0);
  const long double end = CalendarToJD(1998, 10, 13, 0, 0, 0, 0);
  Read(ReadTxtFile, file, "SS CYG", start, end);
  ASSERT_EQ(ObsList.MatchCount, 3);
  EXPECT_EQ(Observations()[0].ObsJD, start);
  EXPECT_EQ(Observations()[2].ObsJD, end);
  EXPECT_STREQ(Observations()[2].Observer, "DDD");
  EXPECT_EQ(ObsList.ScanCount, 4);
}

TEST_F(TxtReader, ALongLineIsCutAt255AndTheMarkEndsTheText) {
  const std::string padded = "CYGSS 19981012.5" + std::string(240, ' ') + "138 KTS";
  const std::string file =
      dir.Write("long.txt", padded + "\nCYGSS 19981012.6 120 AAA\n"
                                     "\x1A" "CYGSS 19981012.7 120 BBB\n");
  Read(ReadTxtFile, file, "SS CYG", kJD19981012, kJD19981012 + 1);
  ASSERT_EQ(ObsList.MatchCount, 2);
  EXPECT_EQ(Observations()[0].Magnitude, NoMagnitude);  // the magnitude lay past column 255
  EXPECT_STREQ(Observations()[0].Observer, "?");
  EXPECT_STREQ(Observations()[1].Observer, "AAA");
}

TEST_F(TxtReader, LinesAcrossBufferRefillsAndALineLongerThanTheBufferAreReadWhole) {
  // The star's lines in both name forms and cases among other stars' lines,
  // empty lines and lone CRs, of many lengths, so that line ends and the
  // lines passed over unparsed fall everywhere in the scanner's 64-byte
  // windows and across its refills; a line of 3 MB in the middle; the last
  // line without a line end.
  const char* const others[] = {"R LEO", "AQLETA", "", "\r", "CYGCH", "SS CAS", "s", "SSX CYG"};
  const char* const forms[] = {"CYGSS", "SS CYG", "cygss", "ss cyg"};
  std::string text;
  int lines = 0, star_lines = 0;
  for (int i = 0; i < 120000; ++i, ++lines) {
    const std::string padding(static_cast<size_t>(1 + i % 67), ' ');
    const std::string line_end = i % 3 == 0 ? "\r\n" : "\n";
    if (i % 2 == 0) {
      text += std::string(forms[i / 2 % 4]) + " 19981012.5" + padding + "120 " +
              std::to_string(star_lines++) + line_end;
    } else {
      text += std::string(others[i / 2 % 8]) + (i % 5 == 0 ? "" : " 19981012.5 120 X") + padding +
              line_end;
      if (i / 2 % 8 == 3) ++lines;  // a lone CR, always followed by a blank, ends a line
    }
    if (i == 60000) {
      text += "CYGSS 19981012.5 130 LONG" + std::string(3 << 20, 'x') + "\n";
      ++lines;
    }
  }
  text += "CYGSS 19981012.5 140 LAST";
  ++lines;
  Read(ReadTxtFile, dir.Write("refills.txt", text), "SS CYG", kJD19981012, kJD19981012 + 1);
  ASSERT_EQ(ObsList.ScanCount, lines);
  ASSERT_EQ(ObsList.MatchCount, star_lines + 2);
  int64_t out_of_order = 0;
  for (int n = 0, k = 0; n < star_lines; ++n, ++k) {
    if (k == 30001) {  // the long line follows the star's line of i = 60000
      EXPECT_STREQ(Observations()[k].Observer, "LONGXXXXX");
      EXPECT_EQ(Observations()[k].Magnitude, 13.0L);
      ++k;
    }
    out_of_order += std::string(Observations()[k].Observer) != std::to_string(n);
  }
  EXPECT_EQ(out_of_order, 0);
  EXPECT_STREQ(Observations()[star_lines + 1].Observer, "LAST");
}

TEST_F(TxtReader, ALineRunningIntoTheNextBufferIsReadFromItsStart) {
  // Lines of 128 bytes whose second half reads as one of the star's: a line
  // cut at a 64-byte window where the buffer ends would be taken for one.
  // (With the rows off the lines are passed over up to the buffer's end.)
  // A first line of 64 bytes puts the windows' edges, and the end of a
  // buffer of a power of two bytes, at the halves.
  std::string text = std::string(63, 'x') + "\n";
  for (int i = 1; i < 9000; ++i) {
    std::string line = "R LEO 19981012.5 120 A";
    line.resize(64, ' ');
    line += "SS CYG 19981012.5 120 CUT";
    line.resize(127, ' ');
    text += line + "\n";
  }
  const std::string file = dir.Write("halves.txt", text);
  for (const bool shown : {true, false}) {
    SetReadProgressShown(shown);
    Read(ReadTxtFile, file, "SS CYG", kJD19981012, kJD19981012 + 1);
    EXPECT_EQ(ObsList.ScanCount, 9000);
    EXPECT_EQ(ObsList.MatchCount, 0);
  }
  SetReadProgressShown(true);
}

TEST_F(TxtReader, ProgressRowsShowTheScanAndTheFinalCountInLightGreen) {
  std::string lines;
  for (int i = 0; i < 25; ++i)
    lines += (i % 5 == 0 ? "CYGSS" : "CYGRR") + std::string(" 19981012.5 120 AAA\n");
  Read(ReadTxtFile, dir.Write("progress.txt", lines), "SS CYG", kJD19981012, kJD19981012 + 1);
  EXPECT_EQ(ObsList.MatchCount, 5);
  EXPECT_EQ(Row(12), std::string(1, ' ') + std::string(26, '\xDB') +
                         "100% of file scanned : 5 matching observations");
  EXPECT_EQ(ColourAt(2, 12), 10);
  EXPECT_EQ(ColourAt(40, 12), 10);  // the final counts line is light green too
}

TEST_F(TxtReader, AFileThatCannotBeReadLeavesAMessageAndNothingRead) {
  Read(ReadTxtFile, dir.path.string(), "SS CYG", 0, 1e7);
  EXPECT_FALSE(Flags.ReadSucceeded);
  EXPECT_FALSE(Flags.HaveObservations);
  EXPECT_EQ(ObservationCount(), 0u);
  EXPECT_EQ(Row(13).rfind("Cannot open " + dir.path.string() + " - ", 0), 0u) << Row(13);
  EXPECT_EQ(ColourAt(1, 13), 12);

  Read(ReadTxtFile, (dir.path / "vanished.txt").string(), "SS CYG", 0, 1e7);
  EXPECT_FALSE(Flags.ReadSucceeded);
  EXPECT_NE(Row(13).find("No such file or directory"), std::string::npos) << Row(13);
}

uint64_t NoMemoryLeft() { return 1; }

// What a reading leaves: the store, the counts and the rows it wrote.
struct Outcome {
  std::vector<std::tuple<long double, long double, std::string, char>> observations;
  int64_t scan_count, match_count;
  std::vector<std::string> rows;
  std::vector<int> colours;
  bool operator==(const Outcome&) const = default;
};

Outcome Left() {
  Outcome outcome{{}, ObsList.ScanCount, ObsList.MatchCount, {}, {}};
  for (size_t i = 0; i < ObservationCount(); ++i) {
    const ObsRecord& obs = Observations()[i];
    outcome.observations.emplace_back(obs.ObsJD, obs.Magnitude, obs.Observer, obs.Mark);
  }
  for (const int row : {12, 13}) {
    outcome.rows.push_back(ScreenRowText(row));
    for (int column = 1; column <= platform::kTextColumns; ++column)
      outcome.colours.push_back(platform::CellAt(column, row).attr);
  }
  return outcome;
}

// The plain reading the TXT reader must agree with: every line handed to
// the parser.
void ReadTxtFileLineByLine(std::string_view file, const ObservationQuery& selection) {
  const TxtQuery query = MakeTxtQuery(selection);
  ScanLines(
      file, ScanLayout{" of file scanned : ", Colour::LightGreen, kTxtMaxLine},
      [&query](std::string_view line, ObservationFields& fields) {
        return ParseTxtLine(line, query, fields);
      },
      [&query](std::string_view line) { return TxtStopText(line, query); });
}

TEST_F(TxtReader, PassingOverOtherStarsGivesWhatReadingEveryLineGives) {
  // The star's lines in both forms and cases among look-alikes, other stars,
  // short and empty lines, lone CRs, lines past the cut and past the
  // buffer, at random lengths, so line starts and ends fall everywhere in
  // the 64-byte windows and across refills; and a long stretch without the
  // star of lines of 32 bytes, whose ends all fall in the same places.
  const char* const heads[] = {
      "CYGSS", "SS CYG", "cygss", "ss cyg", "Ss cYg", "CYGSSX", "CYGS", "CYGSX", "SSCYG",
      "SS", "S", "SS C", "SS  CYG", "SS CYGX", "SS CAS", "XSS CYG", " CYGSS", "CYGCH",
      "CYG SS", "R LEO", "", "\r", "SS\r", "CYGSS\r", "CY\rGSS", "SS\rCYG", "cyg",
  };
  std::mt19937 random(8);
  std::string text;
  for (int i = 0; i < 60000; ++i) {
    const std::string head = i % 2 == 0 ? heads[random() % 5] : heads[random() % std::size(heads)];
    text += head;
    if (random() % 8 != 0) {
      text += " 19981012." + std::to_string(random() % 10000) +
              std::string(1 + random() % 40, ' ') + std::to_string(80 + random() % 60) + " " +
              std::to_string(i);
    }
    if (random() % 500 == 0) text += std::string(300 + random() % 300, 'x');
    if (i == 30000) text += std::string(200000, 'y');
    if (i == 45000)
      for (int n = 0; n < 5000; ++n) text += "\nR LEO 19981012.5 120 X         ";
    text += random() % 3 == 0 ? "\r\n" : "\n";
  }
  const std::string ending = "CYGSS 19981012.5 140 LAST";
  const std::string files[] = {dir.Write("mixed.txt", "SS CYG 19981012.1 99 FIRST\n" + text + ending),
                               dir.Write("marked.txt", text + ending + "\nSS C\x1A" + text)};
  const struct {
    const std::string& file;
    bool memory_short, progress_shown;
  } variants[] = {{files[0], false, true}, {files[0], true, true}, {files[0], false, false},
                  {files[1], false, true}, {files[1], true, true}};
  for (const auto& [file, memory_short, progress_shown] : variants) {
    SCOPED_TRACE(file + (memory_short ? ", memory short" : "") +
                 (progress_shown ? "" : ", progress rows off"));
    SetAvailableMemoryProbe(memory_short ? NoMemoryLeft : nullptr);
    SetReadProgressShown(progress_shown);
    platform::SetTextAttr(0x07);
    platform::ClrScr();
    Read(ReadTxtFileLineByLine, file, "SS CYG", kJD19981012, kJD19981012 + 1);
    const Outcome every_line = Left();
    platform::SetTextAttr(0x07);
    platform::ClrScr();
    Read(ReadTxtFile, file, "SS CYG", kJD19981012, kJD19981012 + 1);
    const Outcome passing_over = Left();
    EXPECT_GT(every_line.match_count, 20000);
    EXPECT_EQ(every_line.rows[1].empty(), !memory_short) << every_line.rows[1];
    EXPECT_EQ(passing_over.scan_count, every_line.scan_count);
    EXPECT_EQ(passing_over.match_count, every_line.match_count);
    EXPECT_EQ(passing_over.rows, every_line.rows);
    EXPECT_TRUE(passing_over == every_line);
  }
  SetReadProgressShown(true);
}

TEST_F(TxtReader, StopsWhenMemoryRunsShortAndKeepsWhatItRead) {
  std::string lines;
  for (int i = 0; i < kMoreThanTheFirstBlock; ++i) lines += "SS CYG 19981012.5 120 AAA\n";
  SetAvailableMemoryProbe(NoMemoryLeft);
  Read(ReadTxtFile, dir.Write("many.txt", lines), "SS CYG", kJD19981012, kJD19981012 + 1);
  EXPECT_GT(ObsList.MatchCount, 0);
  EXPECT_LT(ObsList.MatchCount, kMoreThanTheFirstBlock);
  EXPECT_EQ(ObservationCount(), static_cast<size_t>(ObsList.MatchCount));
  EXPECT_EQ(Row(13), "Available memory insufficient! - stopping TXT file search at 1998 10 12");
}

TEST_F(TxtReader, RealExcerptOfTwoStars) {
  // 2007 November 10 and 20, 0 h UT.
  Read(ReadTxtFile, DataFile("SSCYG_KHICYG.TXT"), "SS CYG", 2454414.5L, 2454424.5L);
  EXPECT_EQ(ObsList.MatchCount, 119);
  EXPECT_EQ(ObsList.ScanCount, 300);
  Read(ReadTxtFile, DataFile("SSCYG_KHICYG.TXT"), "SS CYG", 0, 1e7);
  EXPECT_EQ(ObsList.MatchCount, 200);
  EXPECT_EQ(ObsList.NumericCount, 200);
  int fainter = 0;
  for (size_t i = 0; i < ObservationCount(); ++i) fainter += Observations()[i].Magnitude < -5;
  EXPECT_EQ(fainter, 8);
  Read(ReadTxtFile, DataFile("SSCYG_KHICYG.TXT"), "KHI CYG", 0, 1e7);
  EXPECT_EQ(ObsList.MatchCount, 100);
  EXPECT_STREQ(Observations()[0].Observer, "KIS");
  EXPECT_EQ(Observations()[0].Magnitude, 5.4L);
}

}  // namespace
