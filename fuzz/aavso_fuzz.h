// The body of the two AAVSO parser fuzz targets: the input's first byte
// picks the star, the band and a wide or a one-day interval; the rest is the
// file, given to the parser line by line with a fresh parser record. Besides
// the sanitizers' checks, a target stops when an observation lies outside
// the interval, its magnitude is not in the store's encoding, or its
// observer is longer than the record holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "observations/aavso_fields.h"
#include "observations/store.h"
#include "text_lines.h"

namespace fuzz {

inline AavsoSelection SelectionOf(uint8_t choice) {
  static const char* const kStars[] = {"SS CYG", "SN 2011FE", "U SCO", "000-BCT-763", "Z CAM",
                                       "KHI CYG", "DEL CEP", "MIU CEP", "YZ BOO", ""};
  static const char* const kBands[] = {"", "Vis.", "V", "TG"};
  const bool narrow = choice >= 128;
  return MakeAavsoSelection(kStars[choice % 10], kBands[(choice / 10) % 4], narrow ? 2454409 : -1e30L,
                            narrow ? 2454410 : 1e30L);
}

inline void CheckObservation(const ObservationFields& fields, const AavsoSelection& selection) {
  if (!(selection.jd_start <= fields.ObsJD && fields.ObsJD <= selection.jd_end)) __builtin_trap();
  const long double m = fields.Magnitude;
  if (m != NoMagnitude && !(m > -NoMagnitude && m < NoMagnitude)) __builtin_trap();
  if (m < -5 && m > -5.0000001L) __builtin_trap();  // a limit of 5 or brighter is no magnitude
  if (std::memchr(fields.Observer, '\0', sizeof fields.Observer) == nullptr) __builtin_trap();
}

// Runs `parse(line, parser, selection, fields)` over the lines of the input.
template <class Parser, class Parse, class PerLine>
int RunParser(const uint8_t* data, size_t size, Parse parse, PerLine per_line) {
  if (size == 0) return 0;
  const AavsoSelection selection = SelectionOf(data[0]);
  std::string_view rest = TextOf(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  Parser parser;
  ObservationFields fields;
  std::string_view line;
  while (NextTextLine(rest, line)) {
    per_line(line);
    const AavsoVerdict verdict = parse(line, parser, selection, fields);
    if (verdict == AavsoVerdict::Observation) CheckObservation(fields, selection);
    // A line not selected as another star's names it.
    if (parser.miss == AavsoMiss::OtherStar && (verdict != AavsoVerdict::NotSelected || parser.other_star.empty()))
      __builtin_trap();
  }
  return 0;
}

}  // namespace fuzz
