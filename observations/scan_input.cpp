// Buffered input of an observation file: large reads into one buffer, the
// end mark and lone CRs dealt with once a refill, lines split off it.
#include "observations/scan_input.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/long_line.h"

namespace {

constexpr size_t kBufferBytes = 1 << 17;
// Bytes after the buffer that the searches of the last 64-byte window may
// look at (zeros, or what an earlier read left there).
constexpr size_t kBufferSlack = 64;
constexpr char kEndOfTextMark = 0x1A;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Turns every CR among the `have` fresh bytes that no LF follows into an LF,
// so that old Mac line ends end lines. For a CR that is the last byte, the
// byte after it is read ahead and kept for the next refill.
void EndLinesAtLoneCRs(Scan& scan, char* fresh, size_t have) {
  char* p = fresh;
  char* const end = fresh + have;
  // Most files have no CR at all: one search finds that.
  p = static_cast<char*>(std::memchr(p, '\r', have));
  if (p == nullptr) return;
  p += PastNoLoneCR(p, static_cast<size_t>(end - p));
  while ((p = static_cast<char*>(std::memchr(p, '\r', static_cast<size_t>(end - p)))) != nullptr) {
    if (p + 1 < end) {
      if (p[1] != '\n') *p = '\n';
      ++p;
      continue;
    }
    if (!scan.finished) {
      char next = 0;
      const int64_t got = platform::ReadBlock(scan.file, &next, 1);
      if (got < 0) scan.error = scan.file.error;
      if (got <= 0) {
        scan.finished = true;
      } else {
        ++scan.bytes_read;
        scan.pending = static_cast<unsigned char>(next);
        if (next == '\n') return;
      }
    }
    *p = '\n';
    return;
  }
}

// Moves the bytes not yet taken to the front and reads more after them.
// False when nothing was added (the end, the mark, a read error or a full
// buffer).
bool Refill(Scan& scan) {
  if (scan.start > 0) {
    const size_t kept = scan.end - scan.start;
    if (kept > 0) std::memmove(scan.buffer.get(), scan.buffer.get() + scan.start, kept);
    scan.buffer_offset += static_cast<int64_t>(scan.start);
    scan.start = 0;
    scan.end = kept;
  }
  if (scan.end == kBufferBytes || (scan.finished && scan.pending < 0)) return false;
  char* fresh = scan.buffer.get() + scan.end;
  const size_t room = kBufferBytes - scan.end;
  size_t have = 0;
  if (scan.pending >= 0) {
    fresh[have++] = static_cast<char>(scan.pending);
    scan.pending = -1;
  }
  if (room > have && !scan.finished) {
    const int64_t got = platform::ReadBlock(scan.file, fresh + have, room - have);
    if (got <= 0) {
      if (got < 0) scan.error = scan.file.error;
      scan.finished = true;
    } else {
      scan.bytes_read += got;
      have += static_cast<size_t>(got);
    }
  }
  if (scan.text && have > 0) {
    if (const void* mark = std::memchr(fresh, kEndOfTextMark, have)) {
      have = static_cast<size_t>(static_cast<const char*>(mark) - fresh);  // the text ends at the mark
      scan.finished = scan.mark_seen = true;
      scan.pending = -1;
    }
    EndLinesAtLoneCRs(scan, fresh, have);
  }
  scan.end += have;
  return have > 0;
}

// Fills the buffer until it holds `bytes` bytes not yet taken or nothing
// more comes.
void FillFor(Scan& scan, size_t bytes) {
  while (scan.end - scan.start < bytes && Refill(scan)) {
  }
}

std::string_view CutLine(const Scan& scan, const char* begin, size_t length) {
  if (length > 0 && begin[length - 1] == '\r') --length;
  return {begin, std::min(length, scan.layout.max_line)};
}

}  // namespace

bool OpenScanInput(Scan& scan, std::string_view file, bool text) {
  if (!platform::OpenBinaryFile(scan.file, file, platform::FileMode::Read)) return false;
  scan.text = text;
  scan.file_bytes = std::max<int64_t>(0, platform::BinaryFileSize(scan.file));
  scan.buffer = std::make_unique<char[]>(kBufferBytes + kBufferSlack);
  if (text) {
    std::string_view first;
    if (PeekBytes(scan, kByteOrderMark.size(), first) && first == kByteOrderMark) {
      SkipBytes(scan, kByteOrderMark.size());
      scan.window_end = scan.start;
    }
  }
  return true;
}

bool FirstLinesOf(std::string_view file, int count, size_t max_line, std::vector<std::string>& lines) {
  lines.clear();
  Scan scan(ScanLayout{"", 0, max_line});
  if (!OpenScanInput(scan, file, true)) return false;
  std::string_view line;
  while (static_cast<int>(lines.size()) < count && NextLine(scan, line)) lines.emplace_back(line);
  platform::CloseBinaryFile(scan.file);
  return scan.error == 0;
}

bool PeekBytes(Scan& scan, size_t bytes, std::string_view& peeked) {
  FillFor(scan, bytes);
  peeked = std::string_view(scan.buffer.get() + scan.start, std::min(bytes, scan.end - scan.start));
  return scan.error == 0;
}

void SkipBytes(Scan& scan, size_t bytes) {
  FillFor(scan, bytes);
  scan.start += std::min(bytes, scan.end - scan.start);
}

bool NextLineSlowly(Scan& scan, std::string_view& line) {
  // No line end in [start, window_end); look on from there, reading more
  // when needed. Afterwards the windows start again at `start`.
  size_t searched = scan.window_end > scan.start ? scan.window_end - scan.start : 0;
  for (;;) {
    const char* begin = scan.buffer.get() + scan.start;
    const size_t available = scan.end - scan.start;
    if (const void* lf = std::memchr(begin + searched, '\n', available - searched)) {
      const size_t length = static_cast<size_t>(static_cast<const char*>(lf) - begin);
      scan.start += length + 1;
      scan.window_end = scan.start;
      scan.line_ends = 0;
      line = CutLine(scan, begin, length);
      return true;
    }
    searched = available;
    if (!Refill(scan)) break;  // moves the bytes not yet taken to the front
  }
  scan.window_end = scan.start;
  scan.line_ends = 0;
  if (scan.start == scan.end) return false;
  const char* begin = scan.buffer.get() + scan.start;
  const size_t length = scan.end - scan.start;
  if (scan.end < kBufferBytes || scan.finished) {
    // The last line, without a line end.
    scan.start = scan.end;
    scan.window_end = scan.start;
    line = CutLine(scan, begin, length);
    return true;
  }
  // A line longer than the buffer: keep its first part, skip the rest.
  platform::KeepHeadSkipToLineFeed(scan.buffer.get(), scan.start, scan.end,
                                   std::min(length, scan.layout.max_line), scan.long_line,
                                   [&scan] { return Refill(scan); });
  scan.window_end = scan.start;
  line = scan.long_line;
  return true;
}

bool NextRecord(Scan& scan, size_t bytes, std::string_view& record) {
  FillFor(scan, bytes);
  if (scan.end - scan.start < bytes) return false;
  const char* begin = scan.buffer.get() + scan.start;
  if (begin[0] == kEndOfTextMark) return false;
  scan.start += bytes;
  record = std::string_view(begin, bytes);
  return true;
}
