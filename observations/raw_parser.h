// One line of an AAVSO RAW file (the fixed columns of the data-entry
// programs KSOLO and KSOLOREP):
//
//   1-13 skipped, 14-23 star name, 24-30 skipped, 31-37 JD whole days,
//   38 the point, 39-42 JD fraction digits, 43-44 skipped, 45 "<" for a
//   fainter-than estimate, 46-49 magnitude, 50 mark, 51-59 comment codes,
//   60-64 observer; text after column 64 is ignored.
#pragma once
#include <string>
#include <string_view>

#include "observations/observation_fields.h"

constexpr size_t kRawLastColumn = 64;

// True, with the observation's fields, when the line is one of the query's
// star inside its interval; the name is compared as stored (case counts).
// The star the line names (columns 14-23, trailing blanks left out).
std::string_view RawStarName(std::string_view line);

bool ParseRawLine(std::string_view line, const ObservationQuery& query, ObservationFields& fields);

// The line's JD: whole days (integer part of the field) plus the four
// fraction digits as a whole number over 10 000; a part that is not a
// number counts 0.
long double RawJD(std::string_view line);

// Where a reading stopped for want of memory after `line`.
std::string RawStopText(std::string_view line);
