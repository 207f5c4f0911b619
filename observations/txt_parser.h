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

#include "observations/line_starts.h"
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
  LineStarts starts;
};

TxtQuery MakeTxtQuery(const ObservationQuery& query);

// False for a line that cannot be one of the star's: it does not start with
// one of the query's line starts (compared in upper case). Cheap, for the
// scan to pass over other stars' lines; ParseTxtLine tests it too.
inline bool TxtLineMayBeOfStar(std::string_view line, const TxtQuery& query) {
  return BeginsWithAny(line, query.starts);
}

// True, with the observation's fields, when the line (cut to kTxtMaxLine)
// is one of the query's star inside its interval.
bool ParseTxtLine(std::string_view line, const TxtQuery& query, ObservationFields& fields);

// Where a reading stopped for want of memory after `line`, a line of the
// star: its year, month and day.
std::string TxtStopText(std::string_view line, const TxtQuery& query);
