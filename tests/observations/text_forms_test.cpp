// What every text reader makes of the forms a text file comes in: a UTF-8
// byte-order mark, the three kinds of line ends, and a file that shrinks
// while it is read.
#include <filesystem>
#include <string>
#include <vector>

#include "observations/aavso_reader.h"
#include "observations/raw_reader.h"
#include "observations/scanner.h"
#include "observations/txt_reader.h"
#include "reader_fixture.h"

namespace {

class TextForms : public ReaderTest {};

TEST_F(TextForms, EveryReaderTakesAByteOrderMarkAndEveryKindOfLineEnd) {
  const struct {
    const char* what;
    ObservationReader reader;
    const char* star;
    long double jd_start, jd_end;
    std::vector<std::string> lines;
    int64_t count;
  } readers[] = {
      {"RAW", ReadRawFile, "DEL CEP", 2450000, 2450001,
       {"             DEL CEP          2450000.2569    3.9          GCP  ",
        "             DEL CEP          2450000.3528    4.3          RMU  "},
       2},
      {"VSOLJ", ReadTxtFile, "SS CYG", 2451098.5L, 2451099.5L,
       {"CYGSS 19981012.834 138 KTS", "SS CYG 19981012.9 13.9 ABC", "CYGCH 19981012.9 70 X"}, 2},
      {"download", ReadAavsoDownload, "SS CYG", 0, 1e7,
       {"JD,Magnitude,Band,Star Name", "2454400.5,11.5,Vis.,SS Cyg", "2454400.6,11.6,Vis.,Z Cam",
        "2454400.7,11.7,Vis.,SS Cyg"},
       2},
      {"extended", ReadAavsoExtended, "YZ BOO", 0, 1e7,
       {"#TYPE=EXTENDED", "#OBSCODE=WJRA", "#DELIM=,", "YZ Boo,2461266.7,10.5,0.002,V,NO,STD",
        "YZ Boo,2461266.8,10.6,0.002,V,NO,STD"},
       2},
  };
  for (const auto& r : readers) {
    for (const std::string line_end : {"\n", "\r\n", "\r"}) {
      for (const bool mark : {false, true}) {
        SCOPED_TRACE(std::string(r.what) + (mark ? " with a byte-order mark" : "") + ", line ends " +
                     (line_end == "\r" ? "CR" : line_end == "\n" ? "LF" : "CR LF"));
        std::string text = mark ? "\xEF\xBB\xBF" : "";
        for (const std::string& line : r.lines) text += line + line_end;
        const std::string file = dir.Write("forms.txt", text);
        StarQuery.Band = "";
        Read(r.reader, file, r.star, r.jd_start, r.jd_end);
        EXPECT_TRUE(Flags.ReadSucceeded);
        EXPECT_EQ(ObsList.ScanCount, static_cast<int64_t>(r.lines.size()));
        EXPECT_EQ(ObsList.MatchCount, r.count);
        EXPECT_FALSE(LastScanFoundFileChanged());
      }
    }
  }
  // A reader reads the file and the query it is handed, whatever StarQuery
  // holds, and leaves StarQuery as it was.
  for (const auto& r : readers) {
    SCOPED_TRACE(std::string(r.what) + " handed its file and query");
    std::string text;
    for (const std::string& line : r.lines) text += line + "\n";
    const std::string file = dir.Write("handed.txt", text);
    StarQuery.CurrentDataFile = dir.path.string() + "/ELSEWHERE.TXT";
    StarQuery.StarName = "OTHER STAR";
    StarQuery.Band = "B";
    StarQuery.JDStart = 1;
    StarQuery.JDEnd = 2;
    ResetStore();
    r.reader(file, ObservationQuery{r.star, r.jd_start, r.jd_end, ""});
    EXPECT_TRUE(Flags.ReadSucceeded);
    EXPECT_EQ(ObsList.MatchCount, r.count);
    EXPECT_EQ(StarQuery.CurrentDataFile, dir.path.string() + "/ELSEWHERE.TXT");
    EXPECT_EQ(StarQuery.StarName, "OTHER STAR");
  }
}

TEST_F(TextForms, LoneCRsAcrossRefillsEndLinesOnce) {
  // CRs at every place of the 128 KB buffer's end: a CR LF pair split by a
  // refill is one line end, a lone CR before a refill is one too.
  std::string text;
  int64_t lines = 0;
  for (int i = 0; text.size() < (3u << 17); ++i, ++lines)
    text += "2454400.5," + std::string(static_cast<size_t>(i % 61), '1') + (i % 2 ? "\r" : "\r\n");
  Read(ReadAavsoDownload, dir.Write("cr.csv", text), "X", 0, 1e7);
  EXPECT_EQ(ObsList.ScanCount, lines);
  EXPECT_EQ(ObsList.MatchCount, lines);

  // Long runs of CR LF with a lone CR now and then, at every place of the
  // 64-byte blocks the search passes over.
  text.clear();
  lines = 0;
  for (int i = 0; text.size() < (3u << 17); ++i, ++lines)
    text += "2454400.5," + std::string(static_cast<size_t>(i % 53), '2') + (i % 97 == 0 ? "\r" : "\r\n");
  Read(ReadAavsoDownload, dir.Write("crlf.csv", text), "X", 0, 1e7);
  EXPECT_EQ(ObsList.ScanCount, lines);
  EXPECT_EQ(ObsList.MatchCount, lines);
}

TEST_F(TextForms, AFileThatShrinksWhileItIsReadIsReportedAsChanged) {
  std::string text;
  while (text.size() < (1u << 20)) text += "2454400.5,11.5\n";
  const std::string file = dir.Write("shrinks.csv", text);
  StarQuery.CurrentDataFile = file;
  bool cut = false;
  const ScanLayout layout = {" of file scanned : ", 0, 4096};
  ScanLines(
      file, layout,
      [&](std::string_view, ObservationFields&) {
        if (!cut) std::filesystem::resize_file(file, 300000);
        cut = true;
        return false;
      },
      [](std::string_view) { return std::string(); });
  EXPECT_TRUE(LastScanFoundFileChanged());
  EXPECT_TRUE(Flags.ReadSucceeded);
  EXPECT_EQ(Row(13).rfind("File changed during the reading: ", 0), 0u) << Row(13);
  EXPECT_NE(Row(13).find(" - what was read is kept"), std::string::npos) << Row(13);

  // The whole file, and a text that ends at its 1Ah mark, are no change.
  for (const std::string& whole : {text, std::string("2454400.5,11.5\n\x1A" "garbage")}) {
    platform::ClrScr();
    Read(ReadAavsoDownload, dir.Write("whole.csv", whole), "X", 0, 1e7);
    EXPECT_FALSE(LastScanFoundFileChanged());
    EXPECT_EQ(Row(13), "");
  }
}

}  // namespace
