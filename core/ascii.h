// ASCII letter case. Observation files, names typed at prompts and menu keys
// are compared in upper case; only 'a' to 'z' change, so bytes of other code
// pages pass through untouched.
#pragma once
#include <cstdint>
#include <string>

constexpr char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr uint8_t AsciiUpper(uint8_t c) { return (c >= 'a' && c <= 'z') ? static_cast<uint8_t>(c - 'a' + 'A') : c; }

inline std::string AsciiUpper(std::string text) {
  for (char& c : text) c = AsciiUpper(c);
  return text;
}
