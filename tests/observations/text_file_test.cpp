// Line reading of text files: line ends, the 1Ah mark, long lines, binary
// bytes, the position and size, and files that cannot be read.
#include "platform/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_files.h"

namespace {

using platform::TextFile;

// Reads a whole file into owned strings, so the result can be compared after the file is closed. A
// failed open gives one marker entry, which cannot be mistaken for the empty list that an empty
// file gives.
std::vector<std::string> AllLines(const std::string& name) {
  TextFile file;
  std::vector<std::string> lines;
  if (!platform::OpenTextFile(file, name)) return {"<not opened>"};
  std::string_view line;
  while (platform::ReadTextLine(file, line)) lines.emplace_back(line);
  platform::CloseTextFile(file);
  return lines;
}

struct LineCase {
  std::string bytes;
  std::vector<std::string> lines;
};

TEST(TextFile, SplitsLinesAsDosTextFilesDo) {
  // Exactly as long as a line may be: three more bytes are dropped, while a CR LF right after the
  // limit still ends the line without adding an empty one.
  const std::string long_part(platform::kMaxLineBytes, 'x');
  // The case with a zero byte passes its length of 4, since a plain literal would end at that
  // byte.
  const std::vector<LineCase> cases = {
      {"", {}},
      {"a\nb\r\nc", {"a", "b", "c"}},
      {"\n\r\n", {"", ""}},
      {"a\r\rb\n", {"a\r\rb"}},              // a lone CR stays in the line
      {"one\ntwo\x1Athree\nfour\n", {"one", "two"}},  // 1Ah ends the text
      {"\x1A" "hidden\n", {}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {long_part + "yyy\nnext\n", {long_part, "next"}},
      {long_part + "\r\nnext", {long_part, "next"}},
      {"\xFF\xFE\x01\x02", {"\xFF\xFE\x01\x02"}},
  };
  TempDir dir;
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string name = dir.Write("case" + std::to_string(i) + ".txt", cases[i].bytes);
    EXPECT_EQ(AllLines(name), cases[i].lines) << "case " << i;
  }
}

TEST(TextFile, CutsALineThatSpansManyBuffersAndGoesOn) {
  TempDir dir;
  // 716800 bytes without a line end. The part past the limit must be skipped up to the LF, not
  // handed out as further lines, hence three lines in all.
  const std::string huge(700 * 1024, 'q');
  const std::string name = dir.Write("huge.txt", "first\n" + huge + "\nlast\r\n");
  const std::vector<std::string> lines = AllLines(name);
  // Stops the test here on a wrong count, as the checks below index the vector.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "first");
  EXPECT_EQ(lines[1], std::string(platform::kMaxLineBytes, 'q'));
  EXPECT_EQ(lines[2], "last");
}

TEST(TextFile, ManyLinesAcrossRefillsComeBackIntact) {
  TempDir dir;
  std::string bytes;
  // Even numbers end in LF, odd ones in CR LF, about 1.1 MB in all.
  for (int i = 0; i < 100000; ++i) bytes += "line " + std::to_string(i) + (i % 2 ? "\r\n" : "\n");
  const std::vector<std::string> lines = AllLines(dir.Write("many.txt", bytes));
  ASSERT_EQ(lines.size(), 100000u);
  // The odd step makes the samples alternate between both line ends: 0, 9973, 19946 and on to
  // 99730.
  for (int i = 0; i < 100000; i += 9973) EXPECT_EQ(lines[i], "line " + std::to_string(i));
  EXPECT_EQ(lines.back(), "line 99999");
}

TEST(TextFile, PositionIsTheNextCharacterToReadAndSizeLeavesItAlone) {
  TempDir dir;
  const std::string name = dir.Write("pos.txt", "abc\r\nde\nf\x1Agarbage");
  TextFile file;
  ASSERT_TRUE(platform::OpenTextFile(file, name));
  EXPECT_EQ(platform::TextFilePosition(file), 0);
  std::string_view line;
  ASSERT_TRUE(platform::ReadTextLine(file, line));
  // Three letters plus CR and LF: the line end counts as read although the line leaves it out.
  EXPECT_EQ(platform::TextFilePosition(file), 5);
  // The whole file, 5 + 3 + 1 + 1 + 7, with the mark and what follows it. The next read must still
  // return the second line.
  EXPECT_EQ(platform::TextFileBytes(file), 17);
  ASSERT_TRUE(platform::ReadTextLine(file, line));
  EXPECT_EQ(line, "de");
  EXPECT_EQ(platform::TextFilePosition(file), 8);
  ASSERT_TRUE(platform::ReadTextLine(file, line));
  EXPECT_EQ(line, "f");
  EXPECT_EQ(platform::TextFilePosition(file), 9);  // at the mark
  EXPECT_FALSE(platform::ReadTextLine(file, line));
  platform::CloseTextFile(file);
}

TEST(TextFile, RefusesWhatCannotBeReadAndReportsAFileNotOpen) {
  TempDir dir;
  TextFile file;
  EXPECT_FALSE(platform::OpenTextFile(file, dir.path.string()));
  EXPECT_NE(file.io_error, 0);
  EXPECT_FALSE(platform::OpenTextFile(file, (dir.path / "absent.txt").string()));
  EXPECT_NE(file.io_error, 0);
  EXPECT_FALSE(platform::OpenTextFile(file, "/dev/null"));  // not a regular file

  TextFile closed;
  // Zero is also a valid position, so only io_error tells the two apart.
  EXPECT_EQ(platform::TextFilePosition(closed), 0);
  EXPECT_EQ(closed.io_error, 104);
  // Cleared so that the next check cannot pass on the value left by the call above.
  closed.io_error = 0;
  EXPECT_EQ(platform::TextFileBytes(closed), 0);
  EXPECT_EQ(closed.io_error, 104);
  std::string_view line;
  EXPECT_FALSE(platform::ReadTextLine(closed, line));
}

}  // namespace
