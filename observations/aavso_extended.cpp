// AAVSO Extended Format lines: parameter lines change the parser's record,
// data lines give one observation each.
#include "observations/aavso_extended.h"

#include <algorithm>
#include <cstring>

#include "astro/calendar.h"
#include "core/ascii.h"
#include "core/number_text.h"

namespace {

// Data columns (0-based).
constexpr size_t kName = 0, kDate = 1, kMagnitude = 2, kFilter = 4;

// Day 0 of the EXCEL day numbers is JD 2415018.5 (1899 December 30, 0 h).
constexpr long double kExcelDayZeroJD = 2415018.5L;

// Only `text` is folded, so `upper` must already be in upper case. The size test keeps `upper[i]`
// in range.
bool EqualsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (AsciiUpper(text[i]) != upper[i]) return false;
  return true;
}

// "#KEY=VALUE": the key in upper case and the value, both without blanks at
// their ends. False for any other "#" line.
bool Parameter(std::string_view line, std::string_view& key, std::string_view& value) {
  line = TrimField(line);
  if (line.empty() || line[0] != '#') return false;
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  // The "#" at index 0 puts `equals` at 1 or more, so `equals - 1` cannot wrap. "#=x" gives an
  // empty key, and later "=" signs stay in the value.
  key = TrimField(line.substr(1, equals - 1));
  value = TrimField(line.substr(equals + 1));
  return true;
}

// The delimiter a #DELIM value names: "tab", a character, or its ASCII code
// (32 to 126); a comma for anything else.
char DelimiterNamed(std::string_view value) {
  if (EqualsUpper(value, "TAB")) return '\t';
  if (EqualsUpper(value, "COMMA")) return ',';
  int64_t code = 0;
  // A single digit is not taken as a code but falls to the next test and is itself the delimiter:
  // "44" gives a comma, "4" gives the character 4.
  if (value.size() > 1 && ParseInteger(value, code) && code >= 32 && code <= 126)
    return static_cast<char>(code);
  if (value.size() == 1 && value[0] != '#') return value[0];
  return ',';
}

// A change holds for the lines that follow, until the same key comes again. Unknown keys leave the
// record as it is.
void ReadParameter(std::string_view key, std::string_view value, ExtendedParser& parser) {
  if (EqualsUpper(key, "DELIM")) {
    parser.delimiter = DelimiterNamed(value);
  } else if (EqualsUpper(key, "DATE")) {
    parser.date = EqualsUpper(value, "EXCEL") ? ExtendedDate::Excel
                  : EqualsUpper(value, "HJD")   ? ExtendedDate::Hjd
                                                : ExtendedDate::Jd;
  } else if (EqualsUpper(key, "OBSCODE")) {
    // Longer codes are cut to leave room for the NUL. An empty value clears the observer.
    const size_t length = std::min(value.size(), kObserverChars);
    if (length > 0) std::memcpy(parser.observer, value.data(), length);
    parser.observer[length] = '\0';
  }
}

// The whole number at the front of `text` up to `stop` (or the end); the
// rest follows the stop character.
bool LeadingInteger(std::string_view& text, char stop, int64_t& value) {
  // Without the stop character all of `text` is the number and nothing remains, so a further call
  // fails on empty digits: "12/30/1899" with no time is refused at the hour. The six-digit limit
  // keeps values within the later casts to int. On failure `text` is unchanged.
  const size_t at = text.find(stop);
  const std::string_view digits = text.substr(0, at);
  if (digits.empty() || digits.size() > 6 || !ParseInteger(digits, value) || value < 0) return false;
  text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
  return true;
}

}  // namespace

bool IsExtendedTypeLine(std::string_view line) {
  std::string_view key, value;
  return Parameter(line, key, value) && EqualsUpper(key, "TYPE") && EqualsUpper(value, "EXTENDED");
}

bool ExcelDateToJD(std::string_view text, long double& jd) {
  text = TrimField(text);
  long double days = 0;
  // A plain number is a day count, its fraction the time of day: 25569 + 2415018.5 = 2440587.5.
  if (ParseReal(text, days)) {
    jd = days + kExcelDayZeroJD;
    return true;
  }
  int64_t month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  std::string_view rest = text;
  if (!LeadingInteger(rest, '/', month) || !LeadingInteger(rest, '/', day) ||
      !LeadingInteger(rest, ' ', year) || !LeadingInteger(rest, ':', hour) ||
      !LeadingInteger(rest, ':', minute))
    return false;
  // The seconds, then an optional a.m. or p.m.
  rest = TrimField(rest);
  const size_t blank = rest.find(' ');
  std::string_view half = blank == std::string_view::npos ? std::string_view() : TrimField(rest.substr(blank));
  rest = rest.substr(0, blank);
  if (!rest.empty() && !LeadingInteger(rest, ' ', second)) return false;
  char letters[4] = {};
  size_t count = 0;
  // Dropping the dots makes "p.m." and "PM" equal. Four places, two more than needed, keep a
  // longer word from being cut to a valid one.
  for (const char c : half)
    if (c != '.' && count < sizeof letters) letters[count++] = AsciiUpper(c);
  const std::string_view period(letters, count);
  if (!period.empty()) {
    if (period != "AM" && period != "PM") return false;
    if (hour < 1 || hour > 12) return false;
    // The remainder turns hour 12 into 0 before the half day is added: 12 a.m. is 0, 12 p.m. is
    // 12, 3 p.m. is 15.
    hour = hour % 12 + (period == "PM" ? 12 : 0);
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59)
    return false;
  jd = CalendarToJD(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                    static_cast<int>(hour), static_cast<int>(minute), static_cast<int>(second), 0);
  return true;
}

AavsoVerdict ParseExtendedLine(std::string_view line, ExtendedParser& parser,
                               const AavsoSelection& selection, ObservationFields& observation) {
  constexpr AavsoVerdict kNotSelected = AavsoVerdict::NotSelected;
  // Cleared for each line, so blank and parameter lines leave no reason behind.
  parser.miss = AavsoMiss::None;
  const std::string_view text = TrimField(line);
  if (text.empty()) return kNotSelected;
  if (text[0] == '#') {
    std::string_view key, value;
    if (Parameter(text, key, value)) ReadParameter(key, value, parser);
    return kNotSelected;
  }
  AavsoFields fields;
  SplitFields(line, parser.delimiter, false, fields);
  char buffer[64];
  // `name` may point into `buffer`, so it must be finished with before the band and the date reuse
  // that space.
  const std::string_view name = FieldValue(fields.at(kName), buffer, sizeof buffer);
  if (!SameStar(name, selection.star)) {
    if (!name.empty()) {
      parser.miss = AavsoMiss::OtherStar;
      if (parser.keep_other_star) parser.other_star.assign(name);
    }
    return kNotSelected;
  }
  if (!selection.band.empty() && !SameBand(FieldValue(fields.at(kFilter), buffer, sizeof buffer), selection.band)) {
    parser.miss = AavsoMiss::OtherBand;
    return kNotSelected;
  }

  // The date and magnitude are whole when a delimiter follows them.
  long double jd = 0;
  // At least four fields are needed: in a line cut short at "12." the magnitude might have had
  // more digits.
  const bool whole = fields.count > kMagnitude + 1;
  const std::string_view date = FieldValue(fields.at(kDate), buffer, sizeof buffer);
  const bool time_read = parser.date == ExtendedDate::Excel ? ExcelDateToJD(date, jd) : ParseReal(date, jd);
  // Tested after star and band, so a damaged line of another star is NotSelected, not Unreadable.
  if (!whole || !time_read) return AavsoVerdict::Unreadable;
  // Both ends of the range are included.
  if (jd < selection.jd_start || jd > selection.jd_end) {
    parser.miss = AavsoMiss::Outside;
    return kNotSelected;
  }

  observation.ObsJD = jd;
  // An unreadable magnitude does not reject the line; it is stored as NoMagnitude. "<14.2" is
  // stored as -14.2.
  observation.Magnitude = AavsoMagnitude(fields.at(kMagnitude));
  observation.SetObserver(parser.observer);
  observation.Mark = ' ';
  // Set only once a line has passed every test, so HJD lines that were not selected do not count.
  if (parser.date == ExtendedDate::Hjd) parser.heliocentric_read = true;
  return AavsoVerdict::Observation;
}
