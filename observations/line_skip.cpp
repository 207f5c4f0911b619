// The line-start search: 64 bytes at a time, vectors of 32, the lines that
// begin with none of the starts are counted in bulk, and the progress rows
// are drawn only where they may change.
#include "observations/line_skip.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "observations/read_progress.h"
#include "observations/scanner.h"
#include "observations/store.h"
#include "shell/console.h"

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

int64_t RowsQuietUntil(const Scan& scan) {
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
  int64_t quiet_until = RowsQuietUntil(scan);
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
        quiet_until = RowsQuietUntil(scan);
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
