// The TXT reader for the VSOLJ observation format: one observation a line,
//   <star> <date.fraction> <magnitude[marks]> <observer>
// where the star is written CYGSS or SS CYG and the date as YYYYMMDD.ffff or
// YYMMDD.ffff (UT). Lines are compared in upper case; a line of another star
// is looked at only as far as its name.
#include "observations/txt_reader.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "astro/calendar.h"
#include "core/ascii.h"
#include "core/number_text.h"
#include "observations/reader_common.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/text_file.h"
#include "shell/console.h"

namespace {

constexpr size_t kMaxLine = 255;
constexpr size_t kObserverLength = 9;
constexpr std::string_view kCountsLabel = " of file scanned - : ";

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

// The query's two forms: as typed, and rewritten for lines whose name starts
// with a constellation (SS CYG becomes CYGSS). A name shorter than four
// characters has no rewritten form and never matches such lines.
struct Query {
  std::string typed;
  std::string rewritten;
  bool has_rewritten = false;
};

Query MakeQuery(const std::string& star) {
  Query query{star, {}, false};
  if (star.size() >= 4) {
    query.rewritten = star.substr(star.size() - 3) + star.substr(0, star.size() - 4);
    query.has_rewritten = true;
  }
  return query;
}

// Whether the line names the queried star. On a match `rest`
// is the line after the name (its abbreviation in the "SS CYG" form).
bool NameMatches(std::string_view line, const Query& query, std::string_view& rest) {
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

// The compact date with its day fraction, truncated to whole
// seconds (with the calendar's guard against landing a hair below).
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

  int hours = 0, minutes = 0, seconds = 0;
  if (c > 0) {
    const std::string_view digits = token.substr(static_cast<size_t>(c)).substr(0, 4);
    bool all_digits = !digits.empty();
    long double fraction = 0, scale = 1;
    for (const char d : digits) {
      if (d < '0' || d > '9') all_digits = false;
      fraction = fraction * 10 + (d - '0');
      scale *= 10;
    }
    if (all_digits) {
      fraction /= scale;
      hours = Trunc((fraction + kClockGuardDays) * 24);
      fraction -= hours / 24.0L;
      minutes = Trunc((fraction + kClockGuardDays) * 1440);
      fraction -= minutes / 1440.0L;
      seconds = Trunc((fraction + kClockGuardDays) * 86400);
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

// Reads the fields of a matching line into the spare record and accepts it
// when its time lies in the interval. Returns the line's date.
TxtDate ReadMatchingLine(std::string_view rest) {
  char upper[kMaxLine];
  for (size_t i = 0; i < rest.size(); ++i) upper[i] = AsciiUpper(rest[i]);
  rest = std::string_view(upper, rest.size());

  rest = SkipBlanks(rest);
  const std::string_view date_token = NextToken(rest);
  rest = SkipBlanks(rest);
  std::string_view magnitude_token = NextToken(rest);
  rest = SkipBlanks(rest);
  const std::string_view observer = rest.empty() ? "?" : rest.substr(0, kObserverLength);

  // Each mark found cuts the token before it; the last one found wins.
  char mark = ' ';
  for (const MagnitudeMark& candidate : kMarks) {
    const size_t at = magnitude_token.find(candidate.sign);
    if (at != std::string_view::npos) {
      mark = candidate.mark;
      magnitude_token = magnitude_token.substr(0, at);
    }
  }

  const TxtDate date = ReadDate(date_token);
  if (StarQuery.JDStart <= date.jd && date.jd <= StarQuery.JDEnd) {
    Spare().ObsJD = date.jd;
    AcceptObservation(observer, mark, date.valid ? ReadMagnitude(magnitude_token) : NoMagnitude);
  }
  return date;
}

}  // namespace

void ReadTxtFile() {
  platform::TextFile file;
  if (!OpenDataFile(file)) return;
  const int64_t file_bytes = platform::TextFileBytes(file);
  const Query query = MakeQuery(StarQuery.StarName);
  BeginList();
  StartReadProgress();
  std::string_view line;
  while (platform::ReadTextLine(file, line)) {
    if (line.size() > kMaxLine) line = line.substr(0, kMaxLine);
    std::string_view rest;
    bool stop = false;
    if (NameMatches(line, query, rest)) {
      const TxtDate date = ReadMatchingLine(rest);
      if (StoreMemoryShort()) {
        ReportMemoryShort("stopping TXT file search at " + IntText(date.year, 4) +
                          IntText(date.month, 3) + IntText(date.day, 3));
        stop = true;
      }
    }
    if (++ObsList.ScanCount % 10 == 0)
      ShowReadProgress(platform::TextFilePosition(file), file_bytes, kCountsLabel, Colour::Black);
    if (stop) break;
  }
  FinishDataFile(file, file_bytes, kCountsLabel, Colour::LightGreen);
}
