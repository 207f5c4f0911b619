// The RAW reader: its columns, the JD parts, magnitudes and the fainter-than
// sign, the comment-code marks, and a real excerpt.
#include "observations/raw_parser.h"
#include "observations/raw_reader.h"

#include <string>
#include <vector>

#include "reader_fixture.h"

namespace {

// A RAW line from its fields, each put at its columns (padded or cut).
std::string RawLine(const std::string& name, const std::string& days, const std::string& fraction,
                    char sign, const std::string& magnitude, char mark, const std::string& comment,
                    const std::string& observer) {
  // The last field, the observer, ends at column 64, so the line has exactly the length the format
  // needs.
  std::string line(64, ' ');
  auto put = [&line](size_t column, size_t width, const std::string& text) {
    line.replace(column - 1, width, (text + std::string(width, ' ')).substr(0, width));
  };
  put(14, 10, name);
  put(31, 7, days);
  // Columns passed to put count from 1, but direct indexing counts from 0: index 37 is column 38,
  // between the days (31-37) and the fraction (39-42). Likewise the sign at index 44 is column 45
  // and the mark at index 49 is column 50.
  line[37] = '.';
  put(39, 4, fraction);
  line[44] = sign;
  put(46, 4, magnitude);
  line[49] = mark;
  put(51, 9, comment);
  put(60, 5, observer);
  return line;
}

// ExpectLineCases reads these members by name, so renaming one breaks the template. The defaults
// let a rejected line be written with its first two values alone, since the rest is not compared.
struct RawCase {
  std::string line;
  bool accepted;
  long double jd = 0;
  long double magnitude = 0;
  char mark = ' ';
  // The field is five columns wide and keeps its trailing blanks, so "AB" comes back as five
  // characters.
  std::string observer = "AB   ";
};

class RawReader : public ReaderTest {};

// A plain TEST is enough because the parser works on a string and a query, without the console or
// the store.
TEST(RawParser, FieldRulesLineByLine) {
  // A fraction of "5" is padded to "5   ", which is no number, so the JD keeps only its whole
  // days. A '<' turns 13.8 into -13.8, but 4.5 into NoMagnitude, while a typed -1.5 stays an
  // ordinary bright estimate. A comment replaces the mark only if it starts with C and a known
  // letter follows: "CIV" gives V and "CWOSI" gives O, but "C" and "IV" leave X.
  const std::vector<RawCase> cases = {
      {RawLine("SS CYG", "2449876", "1234", ' ', "13.8", ' ', "", "ABCDE"), true,
       2449876.1234L, 13.8L, ' ', "ABCDE"},
      {RawLine("SS CYG", "2449876", "0512", ' ', "13.8", 'V', "", "AB"), true, 2449876.0512L,
       13.8L, 'V', "AB   "},
      {RawLine("SS CYG", "2449876", "5", ' ', "13.8", ' ', "", "AB"), true, 2449876, 13.8L},
      {RawLine("SS CYG", "2449876", "1234", ' ', "0.0", ' ', "", "AB"), true, 2449876.1234L,
       NoMagnitude},
      {RawLine("SS CYG", "2449876", "1234", ' ', "", ' ', "", "AB"), true, 2449876.1234L,
       NoMagnitude},
      {RawLine("SS CYG", "2449876", "1234", ' ', "ABCD", ' ', "", "AB"), true, 2449876.1234L,
       NoMagnitude},
      {RawLine("SS CYG", "2449876", "1234", ' ', "9.5", ' ', "", "AB"), true, 2449876.1234L,
       NoMagnitude},  // "9.5 ": the trailing blank makes it no number
      {RawLine("SS CYG", "2449876", "1234", ' ', " 9.5", ' ', "", "AB"), true, 2449876.1234L,
       9.5L},
      {RawLine("SS CYG", "2449876", "1234", '<', "13.8", ' ', "", "AB"), true, 2449876.1234L,
       -13.8L},
      {RawLine("SS CYG", "2449876", "1234", '<', " 4.5", ' ', "", "AB"), true, 2449876.1234L,
       NoMagnitude},
      {RawLine("SS CYG", "2449876", "1234", ' ', "-1.5", ' ', "", "AB"), true, 2449876.1234L,
       -1.5L},
      {RawLine("SS CYG", "2449876", "1234", ' ', "12.0", 'X', "CIV", "AB"), true, 2449876.1234L,
       12.0L, 'V'},
      {RawLine("SS CYG", "2449876", "1234", ' ', "12.0", 'X', "CWOSI", "AB"), true,
       2449876.1234L, 12.0L, 'O'},
      {RawLine("SS CYG", "2449876", "1234", ' ', "12.0", 'X', "C", "AB"), true, 2449876.1234L,
       12.0L, 'X'},
      {RawLine("SS CYG", "2449876", "1234", ' ', "12.0", 'X', "IV", "AB"), true, 2449876.1234L,
       12.0L, 'X'},
      {RawLine("SS CYG", "244987X", "1234", ' ', "12.0", ' ', "", "AB"), false},  // JD 0.1234
      {RawLine(" SS CYG", "2449876", "1234", ' ', "12.0", ' ', "", "AB"), false},
      {RawLine("ss cyg", "2449876", "1234", ' ', "12.0", ' ', "", "AB"), false},
      {RawLine("SS CYGNI", "2449876", "1234", ' ', "12.0", ' ', "", "AB"), false},
      {RawLine("SS CYG", "2449877", "0001", ' ', "12.0", ' ', "", "AB"), false},
      {RawLine("SS CYG", "2449876", "1234", ' ', "12.0", ' ', "", "AB") + "IGNORED", true,
       2449876.1234L, 12.0L, ' ', "AB   "},
      {RawLine("SS CYG", "2449876", "1234", ' ', "12.0", ' ', "", "AB").substr(0, 45), true,
       2449876.1234L, NoMagnitude, ' ', ""},  // ends before the magnitude
      {"             SS CYG", false},
      {"", false},
  };
  // The end is sharp: 2449877.0001 is already outside. Days that cannot be read count as 0, so
  // "244987X" with fraction 1234 gives 0.1234 and falls before the start.
  const ObservationQuery query = {"SS CYG", 2449876, 2449877};
  // The JD is put together from two numbers, so it may differ from the literal in its last bits.
  // The tolerance of 1e-9 allows for that and is still far below the 0.0001 step of the four-digit
  // fraction.
  ExpectLineCases(
      cases,
      [&query](const std::string& line, ObservationFields& fields) {
        return ParseRawLine(line, query, fields);
      },
      1e-9);
}

TEST_F(RawReader, AReadingThatFindsNothingSaysWhy) {
  // Both cases read the same file, which holds only DEL CEP: the first fails on the name, the
  // second on the interval, and each reason has its own wording. One other star also checks the
  // singular "1 other".
  const struct {
    const char* star;
    long double jd_start, jd_end;
    const char* why;
  } cases[] = {
      {"SS CYG", 0, 1e7, "  no line for this star; the file holds 1 other: DEL CEP"},
      {"DEL CEP", 2460000, 2460001, "  300 lines of this star, all outside the interval"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.star);
    platform::ClrScr();
    Read(ReadRawFile, DataFile("DELCEP.RAW"), c.star, c.jd_start, c.jd_end);
    EXPECT_EQ(ObsList.MatchCount, 0);
    EXPECT_EQ(Row(13), c.why);
    EXPECT_EQ(ColourAt(3, 13), 12);
  }
  // A reading that finds something leaves row 13 empty.
  platform::ClrScr();
  Read(ReadRawFile, DataFile("DELCEP.RAW"), "DEL CEP", 0, 1e7);
  EXPECT_GT(ObsList.MatchCount, 0);
  EXPECT_EQ(Row(13), "");
}

TEST_F(RawReader, AnUnreadableFileIsReportedAndTheProgressRowsShowTheCount) {
  Read(ReadRawFile, dir.path.string(), "SS CYG", 0, 1e7);
  EXPECT_FALSE(Flags.ReadSucceeded);
  // With a start position of 0, rfind tests only whether the row begins with this text, so the
  // path and the system's reason may vary.
  EXPECT_EQ(Row(13).rfind("Cannot open ", 0), 0u) << Row(13);

  Read(ReadRawFile, DataFile("DELCEP.RAW"), "DEL CEP", 2450010, 2450020);
  EXPECT_TRUE(Flags.ReadSucceeded);
  EXPECT_EQ(Row(12), std::string(1, ' ') + std::string(26, '\xDB') +
                         "100% of file scanned : 110 matching observations");
  // Column 1 is blank and the 26 blocks fill columns 2 to 27, so this is the last cell of the bar;
  // the percentage takes columns 28 to 31. ColourAt gives the foreground alone, without the
  // background.
  EXPECT_EQ(ColourAt(27, 12), 10);  // the bar in light green,
  EXPECT_EQ(ColourAt(29, 12), 0);   // its percentage in black
  EXPECT_EQ(ColourAt(40, 12), 0);   // and the counts
}

uint64_t NoMemoryLeft() { return 1; }

TEST_F(RawReader, StopsWhenMemoryRunsShortNamingTheJD) {
  std::string lines;
  // Julian days begin at noon, so the fraction .5000 is midnight, which is why the expected
  // message gives 00:00 UT.
  const std::string line = RawLine("SS CYG", "2450000", "5000", ' ', "12.0", ' ', "", "AB");
  // All lines are equal, so the JD in the message is the same wherever the reading stops, and the
  // test need not know the block size.
  for (int i = 0; i < kMoreThanTheFirstBlock; ++i) lines += line + "\n";
  // The probe must be in place before the reading starts, since it is consulted when the store has
  // to grow.
  SetAvailableMemoryProbe(NoMemoryLeft);
  Read(ReadRawFile, dir.Write("many.raw", lines), "SS CYG", 0, 1e7);
  EXPECT_LT(ObsList.MatchCount, kMoreThanTheFirstBlock);
  EXPECT_GT(ObsList.MatchCount, 0);
  // The message is longer than a row and goes on at the start of the next.
  EXPECT_EQ(Row(13) + Row(14),
            "Available memory insufficient! - stopping RAW file search at JD 2450000.5000 "
            "(1995 Oct 10 00:00 UT)");
}

TEST_F(RawReader, RealExcerptOfDeltaCephei) {
  Read(ReadRawFile, DataFile("DELCEP.RAW"), "DEL CEP", 0, 1e7);
  EXPECT_EQ(ObsList.MatchCount, 300);
  // The subtraction is done in long double and only the small difference is cast. Casting the JDs
  // first would round each to steps of about 5e-10, close to the tolerance.
  EXPECT_NEAR(static_cast<double>(ObsList.EarliestJD - 2450000.2569L), 0.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(ObsList.LatestJD - 2450033.6236L), 0.0, 1e-9);
  // Index 0 is the first matching line of the file, because the store keeps the order of reading.
  EXPECT_STREQ(Observations()[0].Observer, "GCP  ");
  EXPECT_EQ(Observations()[0].Magnitude, 3.9L);
}

}  // namespace
