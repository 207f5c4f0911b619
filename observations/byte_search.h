// The searches of a reading's buffer 64 bytes at a time: the line feeds of
// a window, and the stretch before the first CR that no LF follows.
#pragma once
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The bytes at `p` that hold no CR that no LF follows, 64 at a time (CR LF
// files have a CR on every line). At most n - 64.
inline size_t PastNoLoneCR(const char* p, size_t n) {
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
  (void)p;
  (void)n;
#endif
  return at;
}
