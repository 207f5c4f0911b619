// The stem of the files named after the star (<star>-pdm.csv,
// <star>-timings.csv, ...): the star's name without its outer blanks, every
// character other than a letter, a digit, '+', '-' or '.' written as '_';
// "star" when nothing is left. "DEL CEP" gives "DEL_CEP".
#pragma once
#include <string>

inline std::string StarFileStem(const std::string& star) {
  const size_t first = star.find_first_not_of(' '), last = star.find_last_not_of(' ');
  if (first == std::string::npos) return "star";
  std::string stem;
  for (const char c : star.substr(first, last - first + 1)) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                      c == '-' || c == '.';
    stem += kept ? c : '_';
  }
  return stem;
}
