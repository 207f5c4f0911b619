// One line of a VSOLJ observation file:
//   <star> <date.fraction> <magnitude[marks]> <observer>
// where the star is written CYGSS or SS CYG and the date as YYYYMMDD.ffff or
// YYMMDD.ffff (UT). Lines are compared in upper case; a line of another star
// is looked at only as far as its first characters.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "observations/observation_fields.h"

constexpr size_t kTxtMaxLine = 255;

// The query in the forms the lines are compared with: as typed, and
// rewritten for lines whose name starts with a constellation (SS CYG
// becomes CYGSS; a name shorter than four characters has no rewritten form
// and never matches such lines), with the line starts that can match.
struct TxtQuery {
  std::string typed;
  std::string rewritten;
  bool has_rewritten = false;
  long double jd_start = 0, jd_end = 0;
  std::string starts[3];  // upper case, at most four characters each
  int start_count = 0;
  // The starts as 4-byte words: a line's first four bytes w can match
  // start k only when ((w | start_fold[k]) & start_mask[k]) == start_word[k]
  // (start_fold makes the letters lower case).
  uint32_t start_word[3] = {}, start_mask[3] = {}, start_fold[3] = {};
};

TxtQuery MakeTxtQuery(const ObservationQuery& query);

bool TxtShortLineMayBeOfStar(std::string_view line, const TxtQuery& query);

// False for a line that cannot be one of the star's: it does not start with
// one of the query's line starts (compared in upper case). Cheap, for the
// scan to pass over other stars' lines; ParseTxtLine tests it too.
inline bool TxtLineMayBeOfStar(std::string_view line, const TxtQuery& query) {
  if (line.size() < 4) return TxtShortLineMayBeOfStar(line, query);
  uint32_t word;
  std::memcpy(&word, line.data(), 4);
  bool may = false;
  for (int k = 0; k < query.start_count; ++k)
    may |= ((word | query.start_fold[k]) & query.start_mask[k]) == query.start_word[k];
  return may;
}

// True, with the observation's fields, when the line (cut to kTxtMaxLine)
// is one of the query's star inside its interval.
bool ParseTxtLine(std::string_view line, const TxtQuery& query, ObservationFields& fields);

// Where a reading stopped for want of memory after `line`, a line of the
// star: its year, month and day.
std::string TxtStopText(std::string_view line, const TxtQuery& query);
