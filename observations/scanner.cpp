// The shared pass over an observation file: buffered reading of lines and
// records, the progress rows, the memory stop and the file messages.
#include "observations/scanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/number_text.h"
#include "observations/store.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/program_state.h"

namespace {

constexpr int kBarColumn = 2, kBarRow = 12, kBarWidth = 25;
constexpr size_t kBufferBytes = 1 << 17;
// Bytes after the buffer that the searches of the last 64-byte window may
// look at (zeros, or what an earlier read left there).
constexpr size_t kBufferSlack = 64;
constexpr char kEndOfTextMark = 0x1A;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

static struct {
  bool file_changed = false;    // of the last scan
  bool progress_hidden = false;
  bool drawn = false;           // the rows below describe the screen
  int64_t total = -1;           // the bar shown is right for every done in
  int64_t same_from = 0;        // [same_from, same_until) of this total
  int64_t same_until = 0;
  int colour = -1;              // of the counts line
  int64_t match_count = -1;     // shown on the counts line
  size_t count_length = 0;      // of its text
  int count_column = 0, count_row = 0;  // where the count starts
  int end_column = 0, end_row = 0;      // the cursor after the line
} state = {};

int64_t CeilDiv(int64_t a, int64_t b) { return (a + b - 1) / b; }

// The bar's percentage and its count of full cells are done / total scaled
// (by 100 and by the width) and rounded to the nearest integer, halves to
// even, so they can change only where done * 2 * scale / total is an
// integer: at such a place itself (a half) or right after it. Gives the range
// of done values around `done` in which neither can change.
void UnchangedRange(int64_t done, int64_t total, int64_t& from, int64_t& until) {
  from = until = done;  // empty: always written
  if (total <= 0 || done < 0) return;
  from = 0;
  until = INT64_MAX;
  for (const int64_t steps : {int64_t{200}, int64_t{2 * (kBarWidth + 1)}}) {
    const int64_t step = done * steps / total;
    if (done * steps % total == 0) {
      from = until = done;  // exactly at such a place: write it, and the next one
      return;
    }
    // Strictly between step and step + 1.
    from = std::max(from, step * total / steps + 1);
    until = std::min(until, CeilDiv((step + 1) * total, steps));
  }
}

}  // namespace

void SetReadProgressShown(bool shown) { state.progress_hidden = !shown; }

void StartReadProgress() { state.drawn = false; }

void ShowReadProgress(int64_t done, int64_t total, std::string_view label, int counts_colour,
                      bool final) {
  if (state.progress_hidden) return;
  while (total > INT32_MAX) {
    done /= 2;
    total /= 2;
  }
  const bool bar_same = state.drawn && !final && total == state.total &&
                        state.same_from <= done && done < state.same_until &&
                        counts_colour == state.colour;
  if (bar_same && state.match_count == ObsList.MatchCount) return;
  const std::string count = IntText(ObsList.MatchCount);
  if (bar_same) {
    // Only the count changed: it starts where it did; the text after it
    // stays in place unless the count grew a digit.
    platform::GotoXY(state.count_column, state.count_row);
    platform::Write(count);
  } else {
    platform::TextColor(Colour::LightGreen);
    ShowProgress(kBarColumn, kBarRow, kBarWidth, static_cast<int32_t>(done),
                 static_cast<int32_t>(total));
    platform::TextColor(counts_colour);
    platform::Write(label);
    state.count_column = platform::WhereX();
    state.count_row = platform::WhereY();
    platform::Write(count);
  }
  if (!bar_same || count.size() != state.count_length) {
    platform::Write(" matching observations");
    state.end_column = platform::WhereX();
    state.end_row = platform::WhereY();
  } else {
    platform::GotoXY(state.end_column, state.end_row);
  }
  state.count_length = count.size();
  if (!bar_same) {
    state.total = total;
    UnchangedRange(done, total, state.same_from, state.same_until);
  }
  state.drawn = true;
  state.colour = counts_colour;
  state.match_count = ObsList.MatchCount;
}

int64_t ReadProgressQuietUntil(int64_t total, int counts_colour) {
  if (state.progress_hidden) return INT64_MAX;
  int halved = 0;
  for (; total > INT32_MAX; total /= 2) ++halved;  // as ShowReadProgress scales it
  if (!state.drawn || state.total != total || state.colour != counts_colour ||
      state.match_count != ObsList.MatchCount)
    return INT64_MIN;
  // `done` only grows, and the one drawn last was at or after same_from.
  return state.same_until << halved;
}

void ReportMemoryShort(std::string_view where) {
  ErrorBeep();
  platform::GotoXY(1, 13);
  platform::TextColor(Colour::LightRed);
  platform::Write("Available memory insufficient! - ");
  platform::Write(where);
  platform::WriteLn();
}

std::string FittedName(std::string_view name, size_t room) {
  if (name.size() <= room) return std::string(name);
  const size_t separator = name.find_last_of("\\/:");
  const std::string_view own = separator == std::string_view::npos ? name : name.substr(separator);
  const size_t head = room > own.size() + 3 ? room - own.size() - 3 : 0;
  return std::string(name.substr(0, head)) + "..." + std::string(own);
}

namespace {

// Row 13 in light red: the file changed while it was read.
void ReportChangedFile(std::string_view name) {
  ErrorBeep();
  const std::string_view what = "File changed during the reading: ";
  const std::string_view after = " - what was read is kept";
  const size_t used = what.size() + after.size();
  const size_t room = used < platform::kTextColumns - 1 ? platform::kTextColumns - 1 - used : 0;
  platform::GotoXY(1, 13);
  platform::TextColor(Colour::LightRed);
  platform::Write(what);
  platform::Write(FittedName(name, room));
  platform::Write(after);
  platform::WriteLn();
}

}  // namespace

void ReportUnreadableFile(std::string_view name, int error_code, bool opening) {
  ResetStore();
  MarkReadFailed();
  ErrorBeep();
  const std::string_view what = opening ? "Cannot open " : "Error reading ";
  const std::string reason = " - " + platform::ErrorText(error_code);
  // The whole message stays on row 13, so the dialog's report on row 14
  // leaves the reason in view.
  const size_t used = what.size() + reason.size();
  const size_t room = used < platform::kTextColumns - 1 ? platform::kTextColumns - 1 - used : 0;
  platform::GotoXY(1, 13);
  platform::TextColor(Colour::LightRed);
  platform::Write(what);
  platform::Write(FittedName(name, room));
  platform::Write(reason);
  platform::WriteLn();
}

namespace {

// The bytes at `p` that hold no CR that no LF follows, 64 at a time (CR LF
// files have a CR on every line). At most n - 64.
size_t PastNoLoneCR(const char* p, size_t n) {
  size_t at = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  const auto lone = [&](const char* q) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 1));
    return _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(here, cr));
  };
  for (; at + 65 <= n; at += 64) {
    const char* q = p + at;
    const __m128i any = _mm_or_si128(_mm_or_si128(lone(q), lone(q + 16)), _mm_or_si128(lone(q + 32), lone(q + 48)));
    if (_mm_movemask_epi8(any) != 0) break;
  }
#else
  (void)p, (void)n;  // the caller looks at every byte itself
#endif
  return at;
}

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

bool OpenScan(Scan& scan, bool text) {
  if (!platform::OpenBinaryFile(scan.file, StarQuery.CurrentDataFile, platform::FileMode::Read)) {
    ReportUnreadableFile(StarQuery.CurrentDataFile, scan.file.error, true);
    return false;
  }
  scan.text = text;
  scan.file_bytes = std::max<int64_t>(0, platform::BinaryFileSize(scan.file));
  scan.buffer = std::make_unique<char[]>(kBufferBytes + kBufferSlack);
  state.file_changed = false;
  BeginList();
  StartReadProgress();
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
  if (!platform::OpenBinaryFile(scan.file, file, platform::FileMode::Read)) return false;
  scan.buffer = std::make_unique<char[]>(kBufferBytes + kBufferSlack);
  std::string_view line;
  if (PeekBytes(scan, kByteOrderMark.size(), line) && line == kByteOrderMark) {
    SkipBytes(scan, kByteOrderMark.size());
    scan.window_end = scan.start;
  }
  while (static_cast<int>(lines.size()) < count && NextLine(scan, line)) lines.emplace_back(line);
  platform::CloseBinaryFile(scan.file);
  return scan.error == 0;
}

bool LastScanFoundFileChanged() { return state.file_changed; }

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
  scan.long_line.assign(begin, std::min(length, scan.layout.max_line));
  for (;;) {
    scan.start = scan.end;
    if (!Refill(scan)) break;
    const char* rest = scan.buffer.get() + scan.start;
    if (const void* lf = std::memchr(rest, '\n', scan.end - scan.start)) {
      scan.start += static_cast<size_t>(static_cast<const char*>(lf) - rest) + 1;
      break;
    }
  }
  scan.window_end = scan.start;
  line = scan.long_line;
  return true;
}

namespace {

// 32 bytes as one vector: where the processor has AVX2 an operation on it is
// one instruction, else two of SSE2.
typedef char Bytes32 __attribute__((vector_size(32)));
typedef char Bytes16 __attribute__((vector_size(16)));
typedef unsigned char UBytes32 __attribute__((vector_size(32)));

// (Vectors pass by reference: by value their ABI would depend on AVX.)
[[gnu::always_inline]] inline void Load32(const char* at, Bytes32& bytes) {
  std::memcpy(&bytes, at, sizeof bytes);
}

// One bit a byte, set where the byte is all ones (as a comparison leaves it).
[[gnu::always_inline]] inline uint64_t TrueBits(const Bytes32& flags) {
  Bytes16 half[2];
  std::memcpy(half, &flags, sizeof half);
#if defined(__SSE2__)
  return static_cast<uint32_t>(__builtin_ia32_pmovmskb128(half[0]) & 0xFFFF) |
         static_cast<uint64_t>(__builtin_ia32_pmovmskb128(half[1]) & 0xFFFF) << 16;
#else
  uint64_t bits = 0;
  for (int i = 0; i < 16; ++i) bits |= static_cast<uint64_t>(half[0][i] & 1) << i;
  for (int i = 0; i < 16; ++i) bits |= static_cast<uint64_t>(half[1][i] & 1) << (16 + i);
  return bits;
#endif
}

// Finds, 64 bytes at a time, the line ends and those of them after which a
// line of the starts may begin: one whose first and last bytes agree with a
// start's (letters in either case, and bytes differing only in 20h, which
// the exact test then tells apart). For `Count` starts, none of them empty.
template <int Count>
struct StartSearch {
  explicit StartSearch(const LineStarts& starts) {
    for (int k = 0; k < Count; ++k) {
      const int last = starts.length[k] - 1;
      last_at[k] = 1 + last;
      const char first_byte = static_cast<char>((starts.word[k] & 0xFF) | 0x20);
      const char final_byte = static_cast<char>(((starts.word[k] >> (8 * last)) & 0xFF) | 0x20);
      for (int i = 0; i < 32; ++i) {
        first[k][i] = first_byte;
        final[k][i] = final_byte;
      }
    }
  }
  // The line ends among 32 bytes (all ones where one is) and the candidates.
  [[gnu::always_inline]] void Half(const char* at, Bytes32& line_ends, Bytes32& candidates) const {
    Bytes32 here, next, final_byte;
    Load32(at, here);
    Load32(at + 1, next);
    line_ends = here == '\n';
    next |= 0x20;
    Bytes32 agree = {};
    for (int k = 0; k < Count; ++k) {
      Load32(at + last_at[k], final_byte);
      agree |= (next == first[k]) & ((final_byte | 0x20) == final[k]);
    }
    candidates = agree & line_ends;
  }
  // `ends` of the 64 bytes at `bytes`; returns the candidates among them.
  [[gnu::always_inline]] uint64_t Window(const char* bytes, uint64_t& ends) const {
    Bytes32 ends_low, ends_high, low, high;
    Half(bytes, ends_low, low);
    Half(bytes + 32, ends_high, high);
    ends = TrueBits(ends_low) | TrueBits(ends_high) << 32;
    const Bytes32 either = low | high;
    if (TrueBits(either) == 0) return 0;  // the most windows
    return TrueBits(low) | TrueBits(high) << 32;
  }
  // From `window` (with no line end not yet taken before it) on, takes the
  // windows that hold no candidate and end at or before `until`, counting
  // their lines in bulk; returns the first window not taken, with `start`
  // after the last line end taken.
  [[gnu::always_inline]] size_t PassOver(const char* buffer, size_t window, size_t until,
                                         size_t& start, int64_t& count) const {
    const size_t from = window;
    UBytes32 tally = {};  // line ends in each of the 32 places, at most 254
    int in_tally = 0;
    int64_t lines = 0;
    while (window + 64 <= until) {
      Bytes32 ends_low, ends_high, low, high;
      Half(buffer + window, ends_low, low);
      Half(buffer + window + 32, ends_high, high);
      const Bytes32 either = low | high;
      if (TrueBits(either) != 0) break;
      tally -= reinterpret_cast<const UBytes32&>(ends_low);  // all ones: one more
      tally -= reinterpret_cast<const UBytes32&>(ends_high);
      window += 64;
      if (++in_tally == 127) {
        lines += Sum(tally);
        tally = UBytes32{};
        in_tally = 0;
      }
    }
    lines += Sum(tally);
    if (lines > 0) {
      const void* last = memrchr(buffer + from, '\n', window - from);
      start = static_cast<size_t>(static_cast<const char*>(last) - buffer) + 1;
      count += lines;
    }
    return window;
  }
  static int64_t Sum(const UBytes32& tally) {
    int64_t sum = 0;
    for (int i = 0; i < 32; ++i) sum += tally[i];
    return sum;
  }
  int last_at[Count];
  Bytes32 first[Count], final[Count];  // the bytes in every place, with 20h set
};

int64_t QuietUntil(const Scan& scan) {
  return ReadProgressQuietUntil(scan.file_bytes, Colour::Black);
}

// The end of the windows whose rows need not be drawn: every offset in
// them lies below `quiet_until`.
size_t QuietEnd(const Scan& scan, int64_t quiet_until) {
  if (quiet_until == INT64_MAX) return scan.end;
  if (quiet_until == INT64_MIN) return 0;
  const int64_t room = quiet_until - scan.buffer_offset;  // the offsets below are quiet
  if (room <= 1) return 0;
  return std::min(scan.end, static_cast<size_t>(room - 1));
}

template <int Count>
[[gnu::always_inline]] inline void SkipLines(Scan& scan, const LineStarts& starts) {
  const StartSearch<Count> search(starts);
  const char* const buffer = scan.buffer.get();
  size_t start = scan.start;
  // The windows as NextLine keeps them: `ends` are the line ends not yet
  // taken among the 64 bytes before `window`, `candidates` those of them
  // after which a line of the starts may begin.
  size_t window = scan.window_end;
  uint64_t ends = scan.line_ends;
  uint64_t candidates = 0;
  if (ends != 0) {
    uint64_t all_ends;
    candidates = ends & search.Window(buffer + window - 64, all_ends);
  }
  int64_t count = ObsList.ScanCount;
  int64_t quiet_until = QuietUntil(scan);
  for (;;) {
    if (ends == 0) {
      window = search.PassOver(buffer, window, QuietEnd(scan, quiet_until), start, count);
      if (window + 64 > scan.end) break;
      candidates = search.Window(buffer + window, ends);
      window += 64;
    }
    // Take the lines up to the next candidate's line end, or all of them.
    const uint64_t first = candidates & (~candidates + 1);
    const uint64_t taken = first != 0 ? ends & ((first << 1) - 1) : ends;
    const size_t base = window - 64;
    const int lines = __builtin_popcountll(taken);
    if (count % 10 + lines >= 10 && scan.buffer_offset + static_cast<int64_t>(window) >= quiet_until) {
      // The rows after a tenth line among these may change: draw them after
      // every tenth line as CountScanned does.
      for (uint64_t rest = taken; rest != 0; rest &= rest - 1) {
        if (++count % 10 != 0) continue;
        scan.start = base + static_cast<size_t>(__builtin_ctzll(rest)) + 1;
        ObsList.ScanCount = count;
        ShowScanProgress(scan);
        quiet_until = QuietUntil(scan);
      }
    } else {
      count += lines;
    }
    if (taken != 0) start = base + static_cast<size_t>(63 - __builtin_clzll(taken)) + 1;
    ends &= ~taken;
    if (first == 0) continue;
    candidates &= candidates - 1;
    if (MayBeginWith(buffer + start, starts)) break;
  }
  scan.start = start;
  scan.window_end = window;
  scan.line_ends = ends;
  ObsList.ScanCount = count;
}

}  // namespace

// Built for processors with and without AVX2 (and POPCNT); the program
// takes the one the processor runs.
#if defined(__x86_64__)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
void SkipOtherLines(Scan& scan, const LineStarts& starts) {
  // With an empty start every line may be one of them.
  if (scan.start >= scan.end || MayBeginWith(scan.buffer.get() + scan.start, starts)) return;
  switch (starts.count) {
    case 1: return SkipLines<1>(scan, starts);
    case 2: return SkipLines<2>(scan, starts);
    case 3: return SkipLines<3>(scan, starts);
    default: return;
  }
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

void ShowScanProgress(const Scan& scan) {
  ShowReadProgress(ScanPosition(scan), scan.file_bytes, scan.layout.counts_label, Colour::Black);
}

bool AcceptScanned(const ObservationFields& fields) {
  Spare().ObsJD = fields.ObsJD;
  AcceptObservation(fields.Observer, fields.Mark, fields.Magnitude);
  return !StoreMemoryShort();
}

void FinishScan(Scan& scan) {
  if (scan.error != 0) {
    platform::CloseBinaryFile(scan.file);
    ReportUnreadableFile(StarQuery.CurrentDataFile, scan.error, false);
    return;
  }
  CloseList();
  ShowReadProgress(ScanPosition(scan), scan.file_bytes, scan.layout.counts_label,
                   scan.layout.final_counts_colour, true);
  platform::CloseBinaryFile(scan.file);
  // The end of the file came before the size it had at the start.
  if (scan.finished && !scan.mark_seen && scan.bytes_read < scan.file_bytes) {
    state.file_changed = true;
    ReportChangedFile(StarQuery.CurrentDataFile);
  }
}
