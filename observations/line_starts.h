// The first bytes a line must begin with to be one a parser can accept: up
// to three starts of one to four bytes, ASCII letters compared in either
// case. A parser's query names them, and the scanner passes over every line
// that begins with none of them without handing it to the parser.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

struct LineStarts {
  int count = 0;
  // A line's first four bytes w begin start k when
  // ((w | fold[k]) & mask[k]) == word[k]; fold makes the letters lower case.
  uint32_t word[3] = {}, mask[3] = {}, fold[3] = {};
  uint8_t length[3] = {};
};

namespace line_starts_detail {

inline bool IsLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

// Whether the (folded) `word` of at least `length` bytes begins with start k.
inline bool BeginsWith(const LineStarts& starts, int k, uint32_t word, int length) {
  return length >= starts.length[k] && (word & starts.mask[k]) == starts.word[k];
}

}  // namespace line_starts_detail

// Adds a start (its first four bytes; every line begins with an empty one).
// A start that begins with one already there adds nothing, and one that is
// the beginning of those there takes their place: the same lines begin with
// the set. A fourth start that stays beside three makes the set one empty
// start, which lets every line through.
inline void AddLineStart(LineStarts& starts, std::string_view start) {
  using line_starts_detail::BeginsWith;
  start = start.substr(0, 4);
  unsigned char word[4] = {}, mask[4] = {}, fold[4] = {};
  for (size_t i = 0; i < start.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(start[i]);
    fold[i] = line_starts_detail::IsLetter(c) ? 0x20 : 0;
    word[i] = static_cast<unsigned char>(c | fold[i]);
    mask[i] = 0xFF;
  }
  uint32_t new_word, new_mask, new_fold;
  std::memcpy(&new_word, word, 4);
  std::memcpy(&new_mask, mask, 4);
  std::memcpy(&new_fold, fold, 4);
  const int new_length = static_cast<int>(start.size());
  for (int k = 0; k < starts.count; ++k)
    if (BeginsWith(starts, k, new_word, new_length)) return;
  int kept = 0;
  for (int k = 0; k < starts.count; ++k) {
    const bool longer = starts.length[k] >= new_length &&
                        (starts.word[k] & new_mask) == new_word;
    if (longer) continue;
    starts.word[kept] = starts.word[k];
    starts.mask[kept] = starts.mask[k];
    starts.fold[kept] = starts.fold[k];
    starts.length[kept] = starts.length[k];
    ++kept;
  }
  starts.count = kept;
  if (starts.count == 3) {
    starts = LineStarts{};
    starts.count = 1;  // the empty start
    return;
  }
  starts.word[starts.count] = new_word;
  starts.mask[starts.count] = new_mask;
  starts.fold[starts.count] = new_fold;
  starts.length[starts.count] = static_cast<uint8_t>(new_length);
  ++starts.count;
}

// Whether the four bytes at `bytes` may begin a line that begins with one of
// the starts. The bytes past a line's end (its line end, the next line) make
// no line of the starts fail, so this is exact for lines of four bytes or more
// and never false for a shorter line that begins with a start.
inline bool MayBeginWith(const char* bytes, const LineStarts& starts) {
  uint32_t word;
  std::memcpy(&word, bytes, 4);
  bool may = false;
  for (int k = 0; k < starts.count; ++k)
    may |= ((word | starts.fold[k]) & starts.mask[k]) == starts.word[k];
  return may;
}

// Whether the line begins with one of the starts.
inline bool BeginsWithAny(std::string_view line, const LineStarts& starts) {
  if (line.size() >= 4) return MayBeginWith(line.data(), starts);
  char bytes[4] = {};
  std::memcpy(bytes, line.data(), line.size());
  uint32_t word;
  std::memcpy(&word, bytes, 4);
  for (int k = 0; k < starts.count; ++k)
    if (line_starts_detail::BeginsWith(starts, k, word | starts.fold[k], static_cast<int>(line.size())))
      return true;
  return false;
}
