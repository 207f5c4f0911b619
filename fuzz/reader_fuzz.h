// The body of the three parser fuzz targets: the input's first byte picks a
// star name and interval, the rest is split into lines or records as the
// scanner splits them and given to the parser; what it accepts goes into
// the store.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "observations/observation_fields.h"
#include "observations/store.h"
#include "text_lines.h"

namespace fuzz {

struct Input {
  ObservationQuery query;
  std::string_view bytes;
};

inline Input Choose(const uint8_t* data, size_t size) {
  static const char* const kStars[] = {"SS CYG", "NV CYG 1975", "DEL CEP", "CYG", "", "X"};
  const uint8_t choice = size > 0 ? data[0] : 0;
  const bool narrow = (choice & 0x80) != 0;
  Input input;
  input.query.StarName = kStars[choice % (sizeof kStars / sizeof kStars[0])];
  input.query.JDStart = narrow ? 2450000 : -1e30L;
  input.query.JDEnd = narrow ? 2450001 : 1e30L;
  if (size > 0) input.bytes = std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1);
  return input;
}

// Accepts what the parser read, checking what every parser promises.
inline void Accept(const ObservationQuery& query, const ObservationFields& fields) {
  if (std::strlen(fields.Observer) > kObserverChars) __builtin_trap();
  if (!query.Contains(fields.ObsJD)) __builtin_trap();
  Spare().ObsJD = fields.ObsJD;
  AcceptObservation(fields.Observer, fields.Mark, fields.Magnitude);
}

// The lines of the text as the scanner splits them (text_lines.h), cut to max_line.
template <class Parse>
void EachLine(std::string_view text, size_t max_line, Parse&& parse) {
  text = TextOf(text);
  std::string_view line;
  while (NextTextLine(text, line)) parse(line.substr(0, max_line));
}

inline void StartStore() {
  ResetStore();
  BeginList();
}

// The list must hold exactly the accepted observations.
inline void CheckStore() {
  CloseList();
  if (ObservationCount() != static_cast<size_t>(ObsList.MatchCount)) __builtin_trap();
}

}  // namespace fuzz
