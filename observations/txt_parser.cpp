// The VSOLJ line parser.
#include "observations/txt_parser.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "astro/calendar.h"
#include "core/ascii.h"
#include "core/number_text.h"

namespace {

constexpr size_t kObserverLength = 9;

// The 88 IAU constellation abbreviations, upper case.
constexpr std::array<const char*, 88> kConstellations = {
    "AND", "ANT", "APS", "AQR", "AQL", "ARA", "ARI", "AUR", "BOO", "CAE", "CAM",
    "CNC", "CVN", "CMA", "CMI", "CAP", "CAR", "CAS", "CEN", "CEP", "CET", "CHA",
    "CIR", "COL", "COM", "CRA", "CRB", "CRV", "CRT", "CRU", "CYG", "DEL", "DOR",
    "DRA", "EQU", "ERI", "FOR", "GEM", "GRU", "HER", "HOR", "HYA", "HYI", "IND",
    "LAC", "LEO", "LMI", "LEP", "LIB", "LUP", "LYN", "LYR", "MEN", "MIC", "MON",
    "MUS", "NOR", "OCT", "OPH", "ORI", "PAV", "PEG", "PER", "PHE", "PIC", "PSC",
    "PSA", "PUP", "PYX", "RET", "SGE", "SGR", "SCO", "SCL", "SCT", "SER", "SEX",
    "TAU", "TEL", "TRI", "TRA", "TUC", "UMA", "UMI", "VEL", "VIR", "VOL", "VUL",
};

constexpr int LetterIndex(char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' : -1; }

// Letters of either case by their index 0-25, every other byte -1.
constexpr std::array<int8_t, 256> kLetterOfByte = [] {
  std::array<int8_t, 256> table = {};
  for (int byte = 0; byte < 256; ++byte) {
    const char upper = AsciiUpper(static_cast<char>(byte));
    table[static_cast<size_t>(byte)] = static_cast<int8_t>(LetterIndex(upper));
  }
  return table;
}();

// One flag per three-letter combination, built at compile time.
constexpr std::array<bool, 26 * 26 * 26> kIsConstellation = [] {
  std::array<bool, 26 * 26 * 26> table = {};
  for (const char* name : kConstellations)
    table[(LetterIndex(name[0]) * 26 + LetterIndex(name[1])) * 26 + LetterIndex(name[2])] = true;
  return table;
}();

// True when the three characters (compared in upper case) at `text` are a
// constellation abbreviation.
bool IsConstellation(const char* text) {
  const int a = kLetterOfByte[static_cast<uint8_t>(text[0])];
  const int b = kLetterOfByte[static_cast<uint8_t>(text[1])];
  const int c = kLetterOfByte[static_cast<uint8_t>(text[2])];
  if ((a | b | c) < 0) return false;
  return kIsConstellation[static_cast<size_t>((a * 26 + b) * 26 + c)];
}

bool EqualsUpper(std::string_view text, std::string_view upper) {
  if (text.size() != upper.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (AsciiUpper(text[i]) != upper[i]) return false;
  return true;
}

// Whether the line names the queried star. On a match `rest`
// is the line after the name (its abbreviation in the "SS CYG" form).
bool NameMatches(std::string_view line, const TxtQuery& query, std::string_view& rest) {
  const size_t blank = line.find(' ');
  if (blank == std::string_view::npos) return false;
  const std::string_view token = line.substr(0, blank);
  if (blank + 4 <= line.size() && IsConstellation(line.data() + blank + 1)) {
    // "SS CYG ...": the name is the abbreviation followed by the first token.
    if (!query.has_rewritten || query.rewritten.size() != token.size() + 3) return false;
    if (!EqualsUpper(line.substr(blank + 1, 3), std::string_view(query.rewritten).substr(0, 3)) ||
        !EqualsUpper(token, std::string_view(query.rewritten).substr(3)))
      return false;
    rest = line.substr(blank + 4);
    return true;
  }
  const bool constellation_first = token.size() >= 3 && IsConstellation(token.data());
  if (constellation_first) {
    if (!query.has_rewritten || !EqualsUpper(token, query.rewritten)) return false;
  } else if (!EqualsUpper(token, query.typed)) {
    return false;
  }
  rest = line.substr(blank);
  return true;
}

std::string_view SkipBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view NextToken(std::string_view& text) {
  const size_t blank = text.find(' ');
  const std::string_view token = text.substr(0, blank);
  text = blank == std::string_view::npos ? std::string_view() : text.substr(blank);
  return token;
}

// Characters first..last (1-based) of a token; positions before its start
// or past its end make the part missing, which reads as "not a number".
bool TokenNumber(std::string_view token, long first, long last, int64_t& value) {
  if (first < 1 || last < first || static_cast<size_t>(last) > token.size()) return false;
  return ParseInteger(token.substr(static_cast<size_t>(first - 1),
                                   static_cast<size_t>(last - first + 1)),
                      value);
}

struct TxtDate {
  int year = 0, month = 0, day = 0;
  bool valid = true;  // year, month and day are numbers
  long double jd = 0;
};

// The compact date with its day fraction, truncated to whole seconds.
TxtDate ReadDate(std::string_view token) {
  TxtDate date;
  const size_t point = token.find('.');
  const long c = point == std::string_view::npos ? 0 : static_cast<long>(point) + 1;
  int64_t year = 0, month = 0, day = 0;
  bool year_ok;
  if (c == 9) {
    year_ok = TokenNumber(token, 1, 4, year);
  } else {
    year_ok = TokenNumber(token, 1, c - 5, year);
    if (year_ok && year < 100) year += 1900;
  }
  const bool month_ok = TokenNumber(token, c - 4, c - 3, month);
  const bool day_ok = TokenNumber(token, c - 2, c - 1, day);
  date.valid = c > 0 && year_ok && month_ok && day_ok;
  // A part that is not a number, or far outside any calendar, counts 0.
  auto part = [](bool ok, int64_t value) {
    return (ok && value > -1000000 && value < 1000000) ? static_cast<int>(value) : 0;
  };
  date.year = part(year_ok, year);
  date.month = part(month_ok, month);
  date.day = part(day_ok, day);

  // hours = Trunc(fraction x 24), minutes and seconds of what is left: with
  // at most four digits d the fraction is d / 10^k, so in whole seconds of
  // the day this is exact integer arithmetic.
  int hours = 0, minutes = 0, seconds = 0;
  if (c > 0) {
    const std::string_view digits = token.substr(static_cast<size_t>(c)).substr(0, 4);
    bool all_digits = !digits.empty();
    int64_t numerator = 0, denominator = 1;
    for (const char d : digits) {
      if (d < '0' || d > '9') all_digits = false;
      numerator = numerator * 10 + (d - '0');
      denominator *= 10;
    }
    if (all_digits) {
      const int64_t day_seconds = 86400 * numerator / denominator;
      hours = static_cast<int>(day_seconds / 3600);
      minutes = static_cast<int>(day_seconds / 60 % 60);
      seconds = static_cast<int>(day_seconds % 60);
    }
  }
  date.jd = CalendarToJD(date.year, date.month, date.day, hours, minutes, seconds, 0);
  return date;
}

// The magnitude token without its marks. A leading "<" makes a
// fainter-than estimate; a token without a point is scaled by its digits.
long double ReadMagnitude(std::string_view token) {
  const bool fainter = !token.empty() && token[0] == '<';
  if (fainter) token.remove_prefix(1);
  long double value = 0;
  if (!ParseReal(token, value)) return NoMagnitude;
  if (token.find('.') == std::string_view::npos) {
    size_t digits = 0;
    for (const char d : token) digits += (d >= '0' && d <= '9') ? 1 : 0;
    const long double absolute = value < 0 ? -value : value;
    switch (digits) {
      case 1: break;
      case 2: value /= 10; break;
      case 3: value /= absolute > 400 ? 100 : 10; break;
      case 4: value /= 100; break;
      default: return NoMagnitude;  // the format has no magnitude of five digits
    }
  }
  if (fainter) {
    // A limit of 5 or brighter cannot be told from a bright ordinary estimate.
    if (value <= 5) return NoMagnitude;
    return -value;
  }
  return value;
}

struct MagnitudeMark {
  char sign;  // as written after the magnitude
  char mark;  // as stored
};
constexpr MagnitudeMark kMarks[] = {{'P', 'p'}, {'V', 'v'}, {':', '?'}};

// The date, magnitude, marks and observer after the star's name.
struct TxtFields {
  TxtDate date;
  std::string_view magnitude_token;
  std::string_view observer;
  char mark = ' ';
};

// Reads the fields after the name from `rest`, upper-cased into `upper`.
TxtFields ReadFields(std::string_view rest, char (&upper)[kTxtMaxLine]) {
  for (size_t i = 0; i < rest.size(); ++i) upper[i] = AsciiUpper(rest[i]);
  rest = std::string_view(upper, rest.size());

  TxtFields fields;
  rest = SkipBlanks(rest);
  const std::string_view date_token = NextToken(rest);
  rest = SkipBlanks(rest);
  fields.magnitude_token = NextToken(rest);
  rest = SkipBlanks(rest);
  fields.observer = rest.empty() ? "?" : rest.substr(0, kObserverLength);

  // Each mark found cuts the token before it; the last one found wins.
  for (const MagnitudeMark& candidate : kMarks) {
    const size_t at = fields.magnitude_token.find(candidate.sign);
    if (at != std::string_view::npos) {
      fields.mark = candidate.mark;
      fields.magnitude_token = fields.magnitude_token.substr(0, at);
    }
  }
  fields.date = ReadDate(date_token);
  return fields;
}

}  // namespace

TxtQuery MakeTxtQuery(const ObservationQuery& query) {
  TxtQuery txt;
  txt.typed = std::string(query.StarName);
  txt.jd_start = query.JDStart;
  txt.jd_end = query.JDEnd;
  const std::string& star = txt.typed;
  if (star.size() >= 4) {
    txt.rewritten = star.substr(star.size() - 3) + star.substr(0, star.size() - 4);
    txt.has_rewritten = true;
  }
  // A matching line starts with its first token and a blank: the query as
  // typed, the rewritten form, or the designation of the "SS CYG" form.
  const auto add_start = [&txt](const std::string& token) {
    AddLineStart(txt.starts, token + " ");
  };
  add_start(txt.typed);
  if (txt.has_rewritten) {
    add_start(txt.rewritten);
    add_start(txt.rewritten.substr(3));
  }
  return txt;
}

bool ParseTxtLine(std::string_view line, const TxtQuery& query, ObservationFields& fields) {
  line = line.substr(0, kTxtMaxLine);
  std::string_view rest;
  if (!TxtLineMayBeOfStar(line, query) || !NameMatches(line, query, rest)) return false;
  char upper[kTxtMaxLine];
  const TxtFields read = ReadFields(rest, upper);
  if (!(query.jd_start <= read.date.jd && read.date.jd <= query.jd_end)) return false;
  fields.ObsJD = read.date.jd;
  fields.SetObserver(read.observer);
  fields.Mark = read.mark;
  fields.Magnitude = read.date.valid ? ReadMagnitude(read.magnitude_token) : NoMagnitude;
  return true;
}

std::string TxtStopText(std::string_view line, const TxtQuery& query) {
  line = line.substr(0, kTxtMaxLine);
  std::string_view rest;
  if (!NameMatches(line, query, rest)) return "stopping TXT file search";
  char upper[kTxtMaxLine];
  const TxtDate date = ReadFields(rest, upper).date;
  return "stopping TXT file search at " + IntText(date.year, 4) + IntText(date.month, 3) +
         IntText(date.day, 3);
}
