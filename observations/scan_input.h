// Buffered input of an observation file, as lines or as records. Lines end
// at LF, CR LF or a CR that no LF follows; a UTF-8 byte-order mark at the
// start of a text is passed over, and the text ends at the end of the file
// or at the first 1Ah byte; a line longer than the layout's max_line is cut
// to it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "observations/byte_search.h"
#include "platform/binary_file.h"

// What a reader's rows say, and how long its lines are read.
struct ScanLayout {
  std::string_view counts_label;  // between the bar and MatchCount
  int final_counts_colour;        // of the counts line drawn after the last line
  size_t max_line;                // longer lines are cut to this many characters
};

// One pass over the data file. Readers only hand it on to the functions of
// the scanner; the members are the scanner's.
struct Scan {
  explicit Scan(const ScanLayout& scan_layout) : layout(scan_layout) {}
  ScanLayout layout;
  platform::BinaryFile file;
  std::unique_ptr<char[]> buffer;
  size_t start = 0, end = 0;   // the bytes not yet taken: buffer[start, end)
  size_t window_end = 0;       // the line ends in [start, window_end) are
  uint64_t line_ends = 0;      // these bits, of the 64 bytes before window_end
  int64_t buffer_offset = 0;   // file offset of buffer[0]
  int64_t file_bytes = 0;
  bool text = true;            // the 1Ah mark ends the input
  bool finished = false;       // nothing more to read: end, mark or error
  bool mark_seen = false;      // the text ended at the 1Ah mark
  int pending = -1;            // a byte read ahead (after a CR), for the next refill
  int64_t bytes_read = 0;      // from the file so far
  int error = 0;               // of a failed read
  std::string long_line;       // the kept part of a line longer than the buffer
  std::string file_name;       // as the messages show it
};

// Opens `file` for input of lines (`text`) or records, passing over the
// byte-order mark of a text; false (with scan.file.error) when it cannot be
// opened. Nothing is drawn.
bool OpenScanInput(Scan& scan, std::string_view file, bool text);

// The first `bytes` bytes not yet taken (fewer at the end of the file),
// without taking them; false after a read error.
bool PeekBytes(Scan& scan, size_t bytes, std::string_view& peeked);
// Takes `bytes` bytes (all that is left when fewer are).
void SkipBytes(Scan& scan, size_t bytes);

// The next line when the bytes after the last window hold fewer than 64 or
// must be read first.
bool NextLineSlowly(Scan& scan, std::string_view& line);

// The next line, without its line end and cut to the layout's max_line;
// false when none is left. The line ends are found 64 bytes at a time.
inline bool NextLine(Scan& scan, std::string_view& line) {
  while (scan.line_ends == 0) {
    if (scan.window_end + 64 > scan.end) return NextLineSlowly(scan, line);
    scan.line_ends = LineEndBits(scan.buffer.get() + scan.window_end);
    scan.window_end += 64;
  }
  const size_t lf = scan.window_end - 64 + static_cast<size_t>(__builtin_ctzll(scan.line_ends));
  scan.line_ends &= scan.line_ends - 1;
  const char* begin = scan.buffer.get() + scan.start;
  size_t length = lf - scan.start;
  scan.start = lf + 1;
  if (length > 0 && begin[length - 1] == '\r') --length;
  line = std::string_view(begin, length < scan.layout.max_line ? length : scan.layout.max_line);
  return true;
}

// The next record of `bytes` bytes; false at the end of the file, before an
// incomplete last record, or at a record that starts with the 1Ah end mark.
bool NextRecord(Scan& scan, size_t bytes, std::string_view& record);

// The first lines of a text file as a scan splits them (byte-order mark,
// line ends, end mark), at most `count` of at most `max_line` bytes; false
// when it cannot be opened or read. Nothing is drawn.
bool FirstLinesOf(std::string_view file, int count, size_t max_line, std::vector<std::string>& lines);

// Offset of the first byte not yet taken.
inline int64_t ScanPosition(const Scan& scan) {
  return scan.buffer_offset + static_cast<int64_t>(scan.start);
}
