// What a reader's parser works with: the selection it tests a line or
// record against, and the fields of one observation it found. Parsers are
// pure functions of their input and these records; they touch no screen,
// file or store.
#pragma once
#include <algorithm>
#include <cstring>
#include <string_view>

#include "observations/store.h"

// The star and the JD interval a reading keeps (both ends included).
struct ObservationQuery {
  std::string_view StarName;
  long double JDStart = 0;
  long double JDEnd = 0;
  std::string_view Band;  // AAVSO files only: upper case; empty for every band
  bool Contains(long double jd) const { return JDStart <= jd && jd <= JDEnd; }
};

// A reader: reads the observations of `query` from `file` into the store.
using ObservationReader = void (*)(std::string_view file, const ObservationQuery& query);

// One observation as the parser read it, ready for AcceptObservation.
struct ObservationFields {
  long double ObsJD = 0;
  long double Magnitude = NoMagnitude;
  char Mark = ' ';
  char Observer[kObserverChars + 1] = {};  // NUL-terminated, cut to kObserverChars

  void SetObserver(std::string_view text) {
    const size_t length = std::min(text.size(), kObserverChars);
    if (length > 0) std::memcpy(Observer, text.data(), length);
    Observer[length] = '\0';
  }
};

// Columns first..last (1-based, inclusive) of a line; the part that lies
// beyond the line's end is missing, so a short line gives a short or empty field.
inline std::string_view Columns(std::string_view line, size_t first, size_t last) {
  if (first > line.size()) return {};
  return line.substr(first - 1, last - first + 1);
}

// The text without its trailing blanks.
inline std::string_view TrimTrailingBlanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}
