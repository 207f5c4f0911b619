// The DBF reader: the format refusals, the three layouts (and a 321/47
// table read with the 69-byte one), the field rules, the nova names, the
// end of the table, and real tables.
#include "observations/dbf_parser.h"
#include "observations/dbf_reader.h"

#include <cstdint>
#include <string>
#include <vector>

#include "reader_fixture.h"

namespace {

// A table header of the given version and lengths, padded to header_bytes.
std::string Header(uint8_t version, int header_bytes, int record_bytes) {
  // Every byte starts as zero and the writes below go up to index 11, so header_bytes must be at
  // least 12.
  std::string header(static_cast<size_t>(header_bytes), '\0');
  header[0] = static_cast<char>(version);
  // Both lengths are stored low byte first. A header length of 321 is 0x0141, so byte 8 gets 0x41
  // and byte 9 gets 0x01.
  header[8] = static_cast<char>(header_bytes & 0xFF);
  header[9] = static_cast<char>(header_bytes >> 8);
  header[10] = static_cast<char>(record_bytes & 0xFF);
  header[11] = static_cast<char>(record_bytes >> 8);
  return header;
}

// A record of `length` bytes with the common fields at their positions and
// `mark` at `mark_position` (1-based, 0 for none).
std::string Record(size_t length, const std::string& observer, const std::string& name,
                   const std::string& jd, const std::string& magnitude, char mark = ' ',
                   size_t mark_position = 0) {
  std::string record(length, ' ');
  auto put = [&record](size_t position, size_t width, const std::string& text) {
    // Padding by a full width and then cutting to it makes the replacement exactly as long as what
    // it replaces, so later fields never shift. A name of 13 characters such as "NOVA CYG 1975"
    // loses its last one in the 12-character field.
    record.replace(position - 1, width, (text + std::string(width, ' ')).substr(0, width));
  };
  // The fields cover positions 1-5, 15-26, 28-39 and 40-45; the JD and the magnitude touch without
  // a blank between them. The length must be at least 45, or the last replacement would stretch
  // the record.
  put(1, 5, observer);
  put(15, 12, name);
  put(28, 12, jd);
  put(40, 6, magnitude);
  if (mark_position > 0) record[mark_position - 1] = mark;
  return record;
}

class DbfReader : public ReaderTest {};

// The cases separate three checks: version byte, header length, record length. Three bytes hold a
// good version but no whole header length, so the header is refused; ten bytes hold the header
// length 225 but not the record length at bytes 10 and 11, so the structure is refused.
TEST_F(DbfReader, RefusesOtherFilesWithTheirMessage) {
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {"", "not a DBF file!"},
      {Header(0x83, 225, 47), "not a DBF file!"},  // with a memo file
      {"\x03\x01\x02", "Unknown DBF header"},       // cut inside the header
      {Header(3, 97, 47), "Unknown DBF header"},
      {Header(3, 225, 77), "Unknown DBF structure"},
      {Header(3, 225, 47).substr(0, 10), "Unknown DBF structure"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const std::string file = dir.Write("refused.dbf", c.bytes);
    // The refusal is written where the cursor stands and ends with a move to the next row, hence
    // the checks on row 11 and on cursor row 12.
    platform::GotoXY(1, 11);
    // The interval from 0 to 1e7 takes in every JD used in these tests, so a failure here comes
    // from the format and not from the selection.
    Read(ReadDbfFile, file, "SS CYG", 0, 1e7);
    EXPECT_FALSE(Flags.ReadSucceeded);
    EXPECT_EQ(Row(11), c.message);
    EXPECT_EQ(platform::CursorRow(), 12);
    EXPECT_EQ(ObservationCount(), 0u);
    // Without this, a message left by one case could satisfy the next case that expects the same
    // text.
    platform::ClrScr();
  }
}

TEST_F(DbfReader, AFileThatCannotBeOpenedLeavesAMessageAndTheNameAsTyped) {
  // A directory exists but cannot be read as a file, which gives a predictable system reason at
  // the end of the message. The nova name shows that a failed reading also leaves StarName
  // unchanged.
  Read(ReadDbfFile, dir.path.string(), "NOVA CYG 1975", 0, 1e7);
  EXPECT_FALSE(Flags.ReadSucceeded);
  EXPECT_EQ(Row(13), "Cannot open " + dir.path.string() + " - Is a directory");
  EXPECT_EQ(StarQuery.StarName, "NOVA CYG 1975");
  // Nothing in this test creates the file, so this is the missing-file path, as opposed to the
  // directory above.
  Read(ReadDbfFile, (dir.path / "vanished.dbf").string(), "SS CYG", 0, 1e7);
  EXPECT_FALSE(Flags.ReadSucceeded);
  EXPECT_EQ(ObservationCount(), 0u);
}

TEST_F(DbfReader, RefusesRealTablesOfOtherLayouts) {
  const struct {
    const char* file;
    const char* message;
  } cases[] = {
      {"people.dbf", "Unknown DBF header"},
      {"dbase3.dbf", "Unknown DBF structure"},
      {"another_dbase3.dbf", "Unknown DBF header"},
      {"SSCYG_KHICYG.TXT", "not a DBF file!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    platform::GotoXY(1, 11);
    Read(ReadDbfFile, DataFile(c.file), "SS CYG", 0, 1e7);
    EXPECT_FALSE(Flags.ReadSucceeded);
    EXPECT_EQ(Row(11), c.message);
    platform::ClrScr();
  }
}

TEST_F(DbfReader, EachHeaderLengthChoosesItsLayout) {
  // The stride is the distance at which the test really lays out the records, kept apart from the
  // record length claimed in the header. In the last row they differ: the header says 47 but the
  // records lie 69 bytes apart.
  const struct {
    int header_bytes, record_bytes;
    size_t stride, mark_position;
    char mark_read;
  } layouts[] = {
      {321, 69, 69, 69, 'v'},
      {289, 49, 49, 47, 'v'},
      {225, 47, 47, 0, ' '},
      {321, 47, 69, 69, 'v'},  // the record length is not matched to the header
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(std::to_string(layout.header_bytes) + "/" + std::to_string(layout.record_bytes));
    std::string table = Header(3, layout.header_bytes, layout.record_bytes);
    table += Record(layout.stride, " ABCD", "SS CYG", "2450000.2500", "  12.3", 'v',
                    layout.mark_position);
    // The second record proves the stride. Stepping 47 bytes through records of 69 would land
    // inside the first one, and this star name would not be found at its position.
    table += Record(layout.stride, "*WXYZ", "SS CYG", "2450001.5000", " -13.8", 'v',
                    layout.mark_position);
    table += "\x1A";
    Read(ReadDbfFile, dir.Write("layout.dbf", table), "SS CYG", 2450000, 2450002);
    EXPECT_TRUE(Flags.ReadSucceeded);
    // This must be an ASSERT, since the lines below index the second observation.
    ASSERT_EQ(ObsList.MatchCount, 2);
    EXPECT_EQ(ObsList.ScanCount, 2);
    // The observer field begins at position 1, the byte where dBASE keeps its deletion flag, so
    // the blank or asterisk there becomes part of the stored code.
    EXPECT_STREQ(Observations()[0].Observer, " ABCD");
    EXPECT_STREQ(Observations()[1].Observer, "*WXYZ");  // a deleted record is read too
    // Exact comparison works because .25 has an exact binary form.
    EXPECT_EQ(Observations()[0].ObsJD, 2450000.25L);
    EXPECT_EQ(Observations()[0].Magnitude, 12.3L);
    EXPECT_EQ(Observations()[1].Magnitude, -13.8L);
    // The layout with a 225-byte header has no mark column: its mark position is 0, Record writes
    // no 'v', and a blank is expected back.
    EXPECT_EQ(Observations()[0].Mark, layout.mark_read);
  }
}

// A negative magnitude is a fainter-than limit: -13.8 is kept as it is, while -4.5 and -99 become
// NoMagnitude, as do 99.9, a blank field and text that is no number. A plain 0.0 stays a real
// magnitude here, unlike in the RAW format.
TEST(DbfParser, FieldRulesRecordByRecord) {
  const struct {
    std::string name, jd, magnitude;
    bool accepted;
    long double stored = 0;
  } cases[] = {
      {"SS CYG", "2450000.5000", "  12.3", true, 12.3L},
      {"SS CYG", "2450000.5000", "  99.9", true, NoMagnitude},
      {"SS CYG", "2450000.5000", "   -99", true, NoMagnitude},
      {"SS CYG", "2450000.5000", " -13.8", true, -13.8L},
      {"SS CYG", "2450000.5000", "  -4.5", true, NoMagnitude},  // a limit this bright
      {"SS CYG", "2450000.5000", "      ", true, NoMagnitude},
      {"SS CYG", "2450000.5000", "  12.x", true, NoMagnitude},
      {"SS CYG", "2450000.5000", "   0.0", true, 0.0L},
      {"SS CYG", "  2450000.75", "  12.3", true, 12.3L},
      {" SS CYG", "2450000.5000", "  12.3", false},
      {"ss cyg", "2450000.5000", "  12.3", false},
      {"SS CYG", "24500x0.5000", "  12.3", false},  // JD 0
      {"SS CYG", "2450003.5000", "  12.3", false},
  };
  // The reference is used long after the returned result is gone, so the layout pointer must refer
  // to something that outlives that result.
  const DbfLayout& layout = *CheckDbfHeader(Header(3, 225, 47)).layout;
  // The bounds also catch bad dates: an unreadable JD counts as 0, which lies before 2450000, and
  // 2450003.5 lies after the end.
  const ObservationQuery query = {"SS CYG", 2450000, 2450002};
  for (const auto& c : cases) {
    SCOPED_TRACE("name \"" + c.name + "\" JD \"" + c.jd + "\" magnitude \"" + c.magnitude + "\"");
    ObservationFields fields;
    ASSERT_EQ(ParseDbfRecord(Record(47, " ABCD", c.name, c.jd, c.magnitude), layout, query, fields),
              c.accepted);
    // For a rejected record the content of fields is left unchecked, so callers should not rely on
    // it.
    if (c.accepted) {
      EXPECT_EQ(fields.Magnitude, c.stored);
      EXPECT_STREQ(fields.Observer, " ABCD");
    }
  }
}

TEST_F(DbfReader, NovaNamesAreSearchedInTheShortFormAndRestored) {
  const std::string table = Header(3, 225, 47) +
                            Record(47, " ABCD", "NV CYG 1975", "2442650.5000", "   2.0") +
                            Record(47, " ABCD", "NOVA CYG 197", "2442651.5000", "   2.1") + "\x1A";
  const std::string file = dir.Write("nova.dbf", table);
  // The full name has 13 characters and the field holds 12, so the search uses "NV CYG 1975". Only
  // the first record matches; the cut form "NOVA CYG 197" in the second does not, which gives a
  // count of 1.
  Read(ReadDbfFile, file, "NOVA CYG 1975", 2442000, 2443000);
  EXPECT_EQ(ObsList.MatchCount, 1);
  EXPECT_EQ(StarQuery.StarName, "NOVA CYG 1975");

  platform::GotoXY(1, 11);
  Read(ReadDbfFile, dir.Write("notdbf.dbf", "x"), "NOVA CYG 1975", 2442000, 2443000);
  EXPECT_EQ(StarQuery.StarName, "NOVA CYG 1975");  // also after a refusal
}

TEST_F(DbfReader, TheTableEndsAtItsMarkOrItsLastWholeRecord) {
  const std::string one = Record(47, " ABCD", "SS CYG", "2450000.5000", "  12.3");
  // The literal is split because a hex escape takes in every hex digit that follows: written in
  // one piece, the C of CYG would be read as part of the escape.
  const std::string marked_name = Record(47, " ABCD", "SS\x1A" "CYG", "2450000.5000", "  12.3");
  const struct {
    std::string records;
    int scanned;
  } cases[] = {
      {"\x1A", 0},
      {"", 0},
      {one + one + one.substr(0, 30), 2},  // a partial last record is not read
      {one + "\x1A" + one, 1},
      {marked_name + one, 2},  // 1Ah inside a record does not end the table
      {one + one + "\x1A\n", 2},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE("case " + std::to_string(i));
    // ScanCount is compared instead of MatchCount because the record with 1Ah in its name matches
    // no star but still counts as scanned. The mark ends the table only where a record would
    // begin, so one record, 1Ah and another record give 1.
    Read(ReadDbfFile, dir.Write("end.dbf", Header(3, 225, 47) + cases[i].records), "SS CYG",
         2450000, 2450002);
    // An empty table, with or without the end mark, is a successful reading and not an error.
    EXPECT_TRUE(Flags.ReadSucceeded);
    EXPECT_EQ(ObsList.ScanCount, cases[i].scanned);
  }
}

uint64_t NoMemoryLeft() { return 1; }

TEST_F(DbfReader, StopsWhenMemoryRunsShortNamingTheStoredJD) {
  std::string table = Header(3, 225, 47);
  for (int i = 0; i < kMoreThanTheFirstBlock; ++i)
    table += Record(47, " ABCD", "SS CYG", "  2450000.50", "  12.3");
  // The probe is global state and stays in force until TearDown resets it, also when an assertion
  // fails.
  SetAvailableMemoryProbe(NoMemoryLeft);
  Read(ReadDbfFile, dir.Write("many.dbf", table), "SS CYG", 0, 1e7);
  // The first block is taken without asking the probe, so some records are stored. The table holds
  // 1000 more than that block, so the reading must stop before the end.
  EXPECT_GT(ObsList.MatchCount, 0);
  EXPECT_LT(ObsList.MatchCount, kMoreThanTheFirstBlock);
  EXPECT_EQ(Row(13),
            "Available memory insufficient! - stopping DBF file search at JD   2450000.50");
}

TEST_F(DbfReader, RealExcerptOfSsCygni) {
  Read(ReadDbfFile, DataFile("SSCYG.DBF"), "SS CYG", 2454415, 2454420);
  EXPECT_EQ(ObsList.MatchCount, 73);
  // Each reading starts from a reset store, so the count is 300 and not 300 added to the 73
  // before.
  Read(ReadDbfFile, DataFile("SSCYG.DBF"), "SS CYG", 0, 1e7);
  EXPECT_EQ(ObsList.MatchCount, 300);
  EXPECT_EQ(ObsList.ScanCount, 300);
  EXPECT_EQ(ObsList.Brightest, 8.1L);
  EXPECT_EQ(ObsList.Faintest, 12.4L);
  // The difference is the number of matches without a magnitude; here every match has one.
  EXPECT_EQ(ObsList.MatchCount - ObsList.NumericCount, 0);
  EXPECT_EQ(Row(12), std::string(1, ' ') + std::string(26, '\xDB') +
                         "100% of file scanned : 300 matching observations");
}

TEST_F(DbfReader, AReadingThatFindsNothingSaysWhy) {
  // SS CYG stands in two records but is counted and named once among the other stars, which is why
  // the message says 2 others for three records.
  const std::string table = Header(3, 225, 47) + Record(47, "AB", "SS CYG", "2454415.1234", " 12.1") +
                            Record(47, "AB", "SS CYG", "2454416.1234", " 12.0") +
                            Record(47, "AB", "NV CYG 1975", "2454416.5", " 14.0") + "\x1A";
  const std::string file = dir.Write("two.dbf", table);
  const struct {
    const char* star;
    long double jd_start, jd_end;
    const char* why;
  } cases[] = {
      {"Z CAM", 0, 1e7, "  no line for this star; the file holds 2 others: SS CYG, NV CYG 1975"},
      {"SS CYG", 2460000, 2460001, "  2 lines of this star, all outside the interval"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.star);
    platform::ClrScr();
    Read(ReadDbfFile, file, c.star, c.jd_start, c.jd_end);
    EXPECT_EQ(ObsList.MatchCount, 0);
    EXPECT_EQ(Row(13), c.why);
    // The message starts with two blanks, so column 3 holds its first letter; 12 is light red in
    // the PC text colours.
    EXPECT_EQ(ColourAt(3, 13), 12);
  }
  // The real table read for its star: row 13 stays empty.
  platform::ClrScr();
  Read(ReadDbfFile, DataFile("SSCYG.DBF"), "SS CYG", 0, 1e7);
  EXPECT_EQ(ObsList.MatchCount, 300);
  EXPECT_EQ(Row(13), "");
}

}  // namespace
