// The RAW line parser.
#include "observations/raw_parser.h"

#include "astro/calendar.h"
#include "core/number_text.h"

namespace {

// Column 50, replaced by the comment codes when the comment starts with C:
// the last of I, M, S, V, W, O (in this order) present in the field wins.
char RawMark(std::string_view line) {
  const std::string_view mark = Columns(line, 50, 50);
  char result = mark.empty() ? ' ' : mark[0];
  const std::string_view comment = Columns(line, 51, 59);
  if (!comment.empty() && comment[0] == 'C') {
    for (const char code : std::string_view("IMSVWO"))
      if (comment.find(code) != std::string_view::npos) result = code;
  }
  return result;
}

// The magnitude field; 99 when it is not a number or exactly 0, negated for
// a "<" in column 45, and 99 for a fainter-than limit of 5 or brighter, which
// the store's encoding cannot tell from a bright ordinary estimate.
long double RawMagnitude(std::string_view line) {
  long double value = 0;
  if (!ParseReal(Columns(line, 46, 49), value) || value == 0) return NoMagnitude;
  if (Columns(line, 45, 45) == "<") {
    if (value <= 5) return NoMagnitude;
    return -value;
  }
  return value;
}

}  // namespace

long double RawJD(std::string_view line) {
  long double days = 0;
  if (!ParseReal(Columns(line, 31, 37), days)) days = 0;
  int64_t fraction_digits = 0;
  if (!ParseInteger(Columns(line, 39, 42), fraction_digits)) fraction_digits = 0;
  return Int(days) + static_cast<long double>(fraction_digits) / 10000.0L;
}

std::string_view RawStarName(std::string_view line) { return TrimTrailingBlanks(Columns(line, 14, 23)); }

bool ParseRawLine(std::string_view line, const ObservationQuery& query, ObservationFields& fields) {
  if (line.size() > kRawLastColumn) line = line.substr(0, kRawLastColumn);
  if (RawStarName(line) != query.StarName) return false;
  const long double jd = RawJD(line);
  if (!query.Contains(jd)) return false;
  fields.ObsJD = jd;
  fields.SetObserver(Columns(line, 60, 64));
  fields.Mark = RawMark(line);
  fields.Magnitude = RawMagnitude(line);
  return true;
}

std::string RawStopText(std::string_view line) {
  const long double jd = RawJD(line);
  return "stopping RAW file search at JD " + RealText(jd, 12, 4) + " (" + JDToText(jd, 0) + " UT)";
}
