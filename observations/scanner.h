// The one pass over an observation file that every reader makes. The
// scanner owns the file (StarQuery.CurrentDataFile), the progress rows on
// rows 12 and 13, the memory check and the store; a reader brings a parser
// of one line or record (a pure function, see observation_fields.h) and the
// few texts its rows differ in. A line-based reader is
//
//   void ReadXyzFile() {
//     const XyzQuery query = MakeXyzQuery(CurrentQuery());
//     ScanLines(kXyzScan,
//         [&](std::string_view line, ObservationFields& fields) {
//           return ParseXyzLine(line, query, fields);  // true: accept it
//         },
//         [&](std::string_view line) { return XyzStopText(line); });
//   }
//
// For every line: the parser's observation is accepted into the store,
// ScanCount grows and every tenth line the progress rows are drawn; when
// the store cannot take one more observation, the error tone and
// "Available memory insufficient! - " followed by the stop text end the
// reading, keeping what was accepted. At the end the list is closed and the
// rows are drawn once more. A file that cannot be opened or read is
// reported on row 13 with its reason, the store is left empty and
// ReadSucceeded is cleared.
//
// Lines end at LF, CR LF or a CR that no LF follows; a UTF-8 byte-order
// mark at the start of the file is passed over, and the text ends at the end
// of the file or at the first 1Ah byte; a line longer than the layout's
// max_line is cut to it. A file that ends before the size it had when it was
// opened changed during the reading: row 13 says so, and what was read is
// kept.
#pragma once
#include <cstdint>
#include <cstring>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <string>
#include <string_view>
#include <vector>

#include "observations/line_starts.h"
#include "observations/observation_fields.h"
#include "observations/star_query.h"
#include "platform/binary_file.h"

// What a reader's rows say, and how long its lines are read.
struct ScanLayout {
  std::string_view counts_label;  // between the bar and MatchCount
  int final_counts_colour;        // of the counts line drawn after the last line
  size_t max_line;                // longer lines are cut to this many characters
};

// The selection of the current reading, as a parser takes it.
inline ObservationQuery CurrentQuery() {
  return {StarQuery.StarName, StarQuery.JDStart, StarQuery.JDEnd};
}

// One pass over the data file. Readers only hand it on to the functions
// below; the members are the scanner's.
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
};

// Opens StarQuery.CurrentDataFile for a pass of lines (`text`) or records;
// when it cannot be opened, reports it and returns false.
bool OpenScan(Scan& scan, bool text);
// The first `bytes` bytes not yet taken (fewer at the end of the file),
// without taking them; false after a read error, which FinishScan reports.
bool PeekBytes(Scan& scan, size_t bytes, std::string_view& peeked);
// Takes `bytes` bytes (all that is left when fewer are).
void SkipBytes(Scan& scan, size_t bytes);

// The line ends among the 64 bytes at `bytes`, one bit a byte.
inline uint64_t LineEndBits(const char* bytes) {
#if defined(__SSE2__)
  const __m128i lf = _mm_set1_epi8('\n');
  const auto part = [&](int k) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
    return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, lf))));
  };
  return part(0) | part(1) << 16 | part(2) << 32 | part(3) << 48;
#else
  uint64_t bits = 0;
  for (int i = 0; i < 64; ++i) bits |= static_cast<uint64_t>(bytes[i] == '\n') << i;
  return bits;
#endif
}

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

// Takes, counts and draws the progress of (as CountScanned does) the lines
// from the one not yet taken on that begin with none of `starts`; stops at
// a line that may begin with one, or where the rest must be read first.
void SkipOtherLines(Scan& scan, const LineStarts& starts);

// The next record of `bytes` bytes; false at the end of the file, before an
// incomplete last record, or at a record that starts with the 1Ah end mark.
bool NextRecord(Scan& scan, size_t bytes, std::string_view& record);

// The first lines of a text file as a scan splits them (byte-order mark,
// line ends, end mark), at most `count` of at most `max_line` bytes; false
// when it cannot be opened or read. Nothing is drawn.
bool FirstLinesOf(std::string_view file, int count, size_t max_line, std::vector<std::string>& lines);

// True when the last scan found its file shorter than when it was opened.
bool LastScanFoundFileChanged();

// Offset of the first byte not yet taken.
inline int64_t ScanPosition(const Scan& scan) {
  return scan.buffer_offset + static_cast<int64_t>(scan.start);
}

void ShowScanProgress(const Scan& scan);

// After each line or record: ScanCount grows, the rows are drawn every tenth.
inline void CountScanned(const Scan& scan) {
  if (++ObsList.ScanCount % 10 == 0) ShowScanProgress(scan);
}
// Accepts the observation into the store; false when the store cannot take
// one more after it.
bool AcceptScanned(const ObservationFields& fields);
// The error tone and "Available memory insufficient! - " with `where` on row 13.
void ReportMemoryShort(std::string_view where);
// A file name in at most `room` characters, as every message shows one: a
// longer one loses the middle of its path to "...", keeping its start and
// the file's own name whole.
std::string FittedName(std::string_view name, size_t room);
// Reports a read error, or closes the list and draws the final rows; closes the file.
void FinishScan(Scan& scan);

// The pass over items (lines or records) that `next` gives.
template <class Next, class Parse, class StopText>
void ScanItems(Scan& scan, Next&& next, Parse&& parse, StopText&& stop_text) {
  std::string_view item;
  ObservationFields fields;
  while (next(item)) {
    const bool accepted = parse(item, fields);
    const bool room = !accepted || AcceptScanned(fields);
    CountScanned(scan);
    if (!room) {
      ReportMemoryShort(stop_text(item));
      break;
    }
  }
  FinishScan(scan);
}

// Reads StarQuery.CurrentDataFile line by line with `parse(line, fields)`
// (true: accept the observation in `fields`); `stop_text(line)` says where a
// reading stopped for want of memory.
template <class Parse, class StopText>
void ScanLines(const ScanLayout& layout, Parse&& parse, StopText&& stop_text) {
  Scan scan(layout);
  if (!OpenScan(scan, true)) return;
  ScanItems(scan, [&scan](std::string_view& line) { return NextLine(scan, line); }, parse,
            stop_text);
}

// ScanLines for a parser that accepts no line that begins with none of
// `starts`: such lines are counted and passed over without being split off
// and handed to it, many at a time.
template <class Parse, class StopText>
void ScanLinesStartingWith(const ScanLayout& layout, const LineStarts& starts, Parse&& parse,
                           StopText&& stop_text) {
  Scan scan(layout);
  if (!OpenScan(scan, true)) return;
  ScanItems(
      scan,
      [&scan, &starts](std::string_view& line) {
        SkipOtherLines(scan, starts);
        return NextLine(scan, line);
      },
      parse, stop_text);
}

// Reads the rest of an open scan as records of `bytes` bytes.
template <class Parse, class StopText>
void ScanRecords(Scan& scan, size_t bytes, Parse&& parse, StopText&& stop_text) {
  ScanItems(scan, [&scan, bytes](std::string_view& record) { return NextRecord(scan, bytes, record); },
            parse, stop_text);
}

// The progress bar at (2, 12) in light green for `done` of `total` bytes,
// then `label`, MatchCount and " matching observations" in `counts_colour`.
// Sizes beyond 32 bits are scaled down together, so the bar stays right.
// What is already on the screen is not written again: the bar only when its
// cells or percentage change, the counts only when MatchCount changes.
// StartReadProgress forgets what is on the screen (a scan calls it when it
// opens); a `final` call always writes everything.
void StartReadProgress();
void ShowReadProgress(int64_t done, int64_t total, std::string_view label, int counts_colour,
                      bool final = false);

// The `done` below which ShowReadProgress(done, total, ..., counts_colour)
// would change nothing on the screen, for a `done` not below the one drawn
// last and MatchCount as it was then (INT64_MIN: it may change anything).
int64_t ReadProgressQuietUntil(int64_t total, int counts_colour);

// Turns the progress rows off and on again (benchmarks compare a reading
// with and without them). They are on at program start.
void SetReadProgressShown(bool shown);

// A file that cannot be opened or read: the error tone, "Cannot open " or
// "Error reading ", the file's name, " - " and the host's reason at (1, 13)
// in light red; the store emptied and ReadSucceeded cleared, so the dialog
// reports a reading problem.
void ReportUnreadableFile(std::string_view name, int error_code, bool opening);
