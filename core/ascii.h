// ASCII letter case. Observation files, names typed at prompts and menu keys
// are compared in upper case; only 'a' to 'z' change, so bytes of other code
// pages pass through untouched.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr uint8_t AsciiUpper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

inline std::string AsciiUpper(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}

// Whether `text` ends in `upper_tail` (given in upper case), in any letter
// case.
inline bool AsciiEndsWith(std::string_view text, std::string_view upper_tail) {
  if (text.size() < upper_tail.size()) return false;
  const size_t from = text.size() - upper_tail.size();
  for (size_t i = 0; i < upper_tail.size(); ++i)
    if (AsciiUpper(text[from + i]) != upper_tail[i]) return false;
  return true;
}
