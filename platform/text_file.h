// Buffered reading of text files line by line, as the readers and the
// settings loader need it. A line ends at LF or CR LF (a lone CR is kept as
// part of the line); the text ends at the end of the file or at the first
// 1Ah byte (the DOS end-of-file mark). A line longer than kMaxLineBytes is
// returned cut to that length and the rest of it is skipped.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr size_t kMaxLineBytes = 4096;

struct TextFile {
  int fd = -1;
  std::vector<char> buffer;
  size_t start = 0;           // first unconsumed byte in buffer
  size_t end = 0;             // one past the last valid byte in buffer
  uint64_t file_offset = 0;   // host position: bytes read into buffers so far
  bool at_mark = false;       // the 1Ah mark or the file's end was reached
  bool eof = false;           // nothing more to read
  int io_error = 0;           // 0, or the error code of the last failed operation
  std::string long_line;       // holds a line that spans buffer refills
};

// Opens the DOS-named file for reading. False (with errno-style io_error)
// when it cannot be opened or is a directory.
bool OpenTextFile(TextFile& file, std::string_view name);
void CloseTextFile(TextFile& file);
bool IsOpen(const TextFile& file);

// Reads the next line into `line` (without its line end); the view stays
// valid until the next call. False when no line is left.
bool ReadTextLine(TextFile& file, std::string_view& line);

// Offset of the next character the program will read; 0 and io_error 104
// when the file is not open.
int64_t TextFilePosition(TextFile& file);
// Size of the file in bytes; the next character read is unchanged. 0 and
// io_error 104 when the file is not open.
int64_t TextFileBytes(TextFile& file);

}  // namespace platform
