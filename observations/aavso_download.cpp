// AAVSO download lines: the layout from the header or the first line, then
// one observation a line.
#include "observations/aavso_download.h"

#include <cstring>

#include "core/ascii.h"
#include "core/number_text.h"

namespace {

// Turns the lines of an AAVSO download into observations, one call a line. The first line that is
// neither blank nor a comment fixes the column layout in the parser record: a header does so by
// its names, a data line by its number of fields, and the data line is then parsed too. Later
// lines are split at the same delimiter, fitted to that layout and filtered by star, band and
// interval. The record also keeps the last star decision, so lines must come in file order, with a
// fresh record for each file.
enum class Column : uint8_t { Jd, Magnitude, Band, Observer, Codes, Comments, Validation, Star };

// Header names in their compared form (letters and digits, upper case).
struct NamedColumn {
  const char* name;
  Column column;
};
constexpr NamedColumn kHeaderNames[] = {
    {"JD", Column::Jd},
    {"MAGNITUDE", Column::Magnitude},
    {"MAG", Column::Magnitude},
    {"BAND", Column::Band},
    {"OBSERVERCODE", Column::Observer},
    {"OBSCODE", Column::Observer},
    {"COMMENTCODES", Column::Codes},
    {"COMMENTCODE", Column::Codes},
    {"COMMENTS", Column::Comments},
    {"VALIDATIONFLAG", Column::Validation},
    {"STARNAME", Column::Star},
    {"NAME", Column::Star},
    {"AUID", Column::Star},
};

// Columns of the standard order (0-based) and of the older tab form.
constexpr DownloadLayout kStandardOrder = {
    .jd = 0, .magnitude = 1, .band = 4, .observer = 5, .codes = 6, .comments = 10,
    .validation = 13, .star = {17, -1, -1}};
constexpr DownloadLayout kOlderTabForm = {
    .jd = 0, .magnitude = 1, .band = 3, .observer = 8, .codes = -1, .comments = -1,
    .validation = 13, .star = {9, 11, 12}};
// Widths that mean the older form, for tab lines without a header only; 17 tab fields get the
// standard order.
constexpr size_t kOlderTabFields[] = {15, 16};

constexpr size_t kMaxHeaderName = 24;

// A header name in its compared form; longer names are cut (no known one is).
std::string_view HeaderKey(std::string_view name, char (&buffer)[kMaxHeaderName]) {
  // The result points into the caller's buffer and lasts until its next use. "Observer Code"
  // becomes OBSERVERCODE; a name without letters or digits gives an empty key, which matches
  // nothing.
  size_t length = 0;
  for (const char c : name) {
    const char upper = AsciiUpper(c);
    const bool letter_or_digit = (upper >= 'A' && upper <= 'Z') || (upper >= '0' && upper <= '9');
    if (letter_or_digit && length < kMaxHeaderName) buffer[length++] = upper;
  }
  return std::string_view(buffer, length);
}

// Tabs, else commas, else runs of blanks between the fields.
char DelimiterOf(std::string_view line) {
  if (std::memchr(line.data(), '\t', line.size()) != nullptr) return '\t';
  if (std::memchr(line.data(), ',', line.size()) != nullptr) return ',';
  return std::memchr(TrimField(line).data(), ' ', TrimField(line).size()) != nullptr ? kBlankRuns : ',';
}

bool IsNumber(std::string_view field) {
  char buffer[64];
  long double ignored = 0;
  return ParseReal(FieldValue(field, buffer, sizeof buffer), ignored);
}

// A line whose first field is a number is data (readable or not).
bool BeginsWithNumber(std::string_view line) {
  AavsoFields fields;
  SplitFields(line, DelimiterOf(line), true, fields);
  return IsNumber(fields.at(0));
}

bool IsCommentOrBlank(std::string_view line) {
  const std::string_view text = TrimField(line);
  return text.empty() || text[0] == '#';
}

// Lines that say nothing of the layout: blank, comments, a spreadsheet's
// "sep=," and lines of delimiters only.
bool IsPreamble(std::string_view line) {
  if (IsCommentOrBlank(line)) return true;
  const std::string_view text = TrimField(line);
  if (text.size() >= 4 && AsciiUpper(text[0]) == 'S' && AsciiUpper(text[1]) == 'E' &&
      AsciiUpper(text[2]) == 'P' && text[3] == '=')
    return true;
  for (const char c : text)
    if (c != ',' && c != ';' && c != '\t' && c != ' ') return false;
  return true;
}

// Columns beyond the line's width do not exist.
int Within(int column, size_t width) { return column >= 0 && static_cast<size_t>(column) < width ? column : -1; }

DownloadLayout HeaderLayout(const AavsoFields& fields, char delimiter) {
  DownloadLayout layout;
  layout.delimiter = delimiter;
  layout.width = fields.count;
  layout.jd = layout.magnitude = -1;
  size_t stars = 0;
  char buffer[kMaxHeaderName];
  for (size_t i = 0; i < fields.count; ++i) {
    char unquoted[kMaxHeaderName * 2];
    const std::string_view key = HeaderKey(Unquote(fields.at(i), unquoted, sizeof unquoted), buffer);
    for (const NamedColumn& named : kHeaderNames) {
      if (key != named.name) continue;
      const int at = static_cast<int>(i);
      switch (named.column) {
        case Column::Jd: if (layout.jd < 0) layout.jd = at; break;
        case Column::Magnitude: if (layout.magnitude < 0) layout.magnitude = at; break;
        case Column::Band: if (layout.band < 0) layout.band = at; break;
        case Column::Observer: if (layout.observer < 0) layout.observer = at; break;
        case Column::Codes: if (layout.codes < 0) layout.codes = at; break;
        case Column::Comments: if (layout.comments < 0) layout.comments = at; break;
        case Column::Validation: if (layout.validation < 0) layout.validation = at; break;
        case Column::Star: if (stars < 3) layout.star[stars++] = at; break;
      }
      break;
    }
  }
  // A header without a time or magnitude column: the standard places.
  if (layout.jd < 0) layout.jd = Within(kStandardOrder.jd, layout.width);
  if (layout.magnitude < 0) layout.magnitude = Within(kStandardOrder.magnitude, layout.width);
  return layout;
}

DownloadLayout HeaderlessLayout(size_t width, char delimiter) {
  if (delimiter == kBlankRuns) {
    DownloadLayout layout;  // the JD and the magnitude, nothing else
    layout.delimiter = delimiter;
    layout.width = width;
    return layout;
  }
  bool older = false;
  for (const size_t fields : kOlderTabFields) older = older || (delimiter == '\t' && width == fields);
  DownloadLayout layout = older ? kOlderTabForm : kStandardOrder;
  layout.delimiter = delimiter;
  layout.width = width;
  layout.band = Within(layout.band, width);
  layout.observer = Within(layout.observer, width);
  layout.codes = Within(layout.codes, width);
  layout.comments = Within(layout.comments, width);
  layout.validation = Within(layout.validation, width);
  for (int& star : layout.star) star = Within(star, width);
  return layout;
}


// An unquoted comment-code list ("B,H,W") adds fields: its parts are short
// runs of letters.
bool LooksLikeCodes(const AavsoFields& fields, size_t first, size_t parts) {
  for (size_t i = first; i < first + parts; ++i) {
    const std::string_view part = TrimField(fields.at(i));
    // An empty part fails too, so one code followed by an empty column is not taken for a list.
    if (part.empty() || part.size() > 4) return false;
    for (const char c : part) {
      const char upper = AsciiUpper(c);
      if (upper < 'A' || upper > 'Z') return false;
    }
  }
  return true;
}

// Maps the layout's columns onto a line with more fields than the layout:
// the extra fields belong to the comment codes when they look like codes,
// otherwise to the comments (a comment with delimiters and no quotes);
// columns after that one move by the extra count.
struct LineColumns {
  // A reference: the split fields must outlive this record.
  const AavsoFields& fields;
  int shift_after = -1;  // columns after this one move by `extra`
  size_t extra = 0;

  // A column the layout lacks (-1) reads as empty, so optional columns can be asked for without a
  // test.
  std::string_view at(int column) const {
    if (column < 0) return {};
    const size_t index = static_cast<size_t>(column) + (shift_after >= 0 && column > shift_after ? extra : 0);
    return fields.at(index);
  }
  // Tells a missing field from an empty one. The index must be worked out as in at(), or the two
  // would speak of different fields.
  bool has(int column) const {
    if (column < 0) return false;
    const size_t index = static_cast<size_t>(column) + (shift_after >= 0 && column > shift_after ? extra : 0);
    return index < fields.count;
  }
};

LineColumns ColumnsOf(const AavsoFields& fields, const DownloadLayout& layout) {
  LineColumns columns{fields};
  if (fields.count <= layout.width) return columns;
  columns.extra = fields.count - layout.width;
  // The codes' own field and the extra ones are tested together. With a width of 18 and a line of
  // 20 fields, extra is 2 and fields 6 to 8 are tested; for B, H and W the star moves from field
  // 17 to 19.
  if (layout.codes >= 0 && LooksLikeCodes(fields, static_cast<size_t>(layout.codes), columns.extra + 1))
    columns.shift_after = layout.codes;
  else if (layout.comments >= 0)
    columns.shift_after = layout.comments;
  else
    columns.extra = 0;
  return columns;
}

// Whether the line is the selected star's. A line without a star's name
// (cut short before the column, or the column empty) is not, unless the
// file has no star column. For another star, the parser keeps its name.
bool StarSelected(const LineColumns& columns, const DownloadLayout& layout, DownloadParser& parser,
                  const AavsoSelection& selection) {
  if (!HasStarColumn(layout)) return true;
  int named = -1;  // the first column that names a star
  for (const int column : layout.star) {
    if (!columns.has(column)) continue;
    char buffer[256];
    const std::string_view field = FieldValue(columns.at(column), buffer, sizeof buffer);
    if (field.empty()) continue;
    if (SameStar(field, selection.star)) return true;
    if (named < 0) named = column;
  }
  if (named >= 0) {
    parser.miss = AavsoMiss::OtherStar;
    char buffer[256];
    if (parser.keep_other_star) parser.other_star.assign(FieldValue(columns.at(named), buffer, sizeof buffer));
  }
  return false;
}

}  // namespace

// The first place is enough: a header fills the places from the front, and both fixed layouts have
// their lowest star column there.
bool HasStarColumn(const DownloadLayout& layout) { return layout.star[0] >= 0; }

bool IsDownloadHeader(std::string_view line) {
  if (IsCommentOrBlank(line)) return false;
  const char delimiter = DelimiterOf(line);
  if (delimiter == kBlankRuns) return false;  // blank-separated files have no header
  AavsoFields fields;
  SplitFields(line, delimiter, true, fields);
  if (fields.count < 2 || IsNumber(fields.at(0))) return false;
  char buffer[kMaxHeaderName];
  for (size_t i = 0; i < fields.count; ++i)
    if (HeaderKey(fields.at(i), buffer) == "JD") return true;
  return false;
}

bool HasDownloadColumns(std::string_view line) {
  if (IsCommentOrBlank(line)) return false;
  AavsoFields fields;
  SplitFields(line, DelimiterOf(line), true, fields);
  if (fields.count < 2 || !IsNumber(fields.at(0))) return false;
  char buffer[64];
  std::string_view magnitude = FieldValue(fields.at(1), buffer, sizeof buffer);
  if (!magnitude.empty() && magnitude[0] == '<') magnitude.remove_prefix(1);
  return IsNumber(magnitude);
}

AavsoVerdict ParseDownloadLine(std::string_view line, DownloadParser& parser,
                               const AavsoSelection& selection, ObservationFields& observation) {
  constexpr AavsoVerdict kNotSelected = AavsoVerdict::NotSelected;
  parser.miss = AavsoMiss::None;
  if (IsCommentOrBlank(line)) return kNotSelected;
  AavsoFields fields;
  if (!parser.started) {
    if (IsPreamble(line)) return kNotSelected;
    const bool header = IsDownloadHeader(line);
    if (!header && !BeginsWithNumber(line) && parser.titles < kTitleLines) {
      ++parser.titles;
      return kNotSelected;
    }
    parser.started = true;
    const char delimiter = DelimiterOf(line);
    SplitFields(line, delimiter, true, fields);
    if (header) {
      parser.layout = HeaderLayout(fields, delimiter);
      return kNotSelected;
    }
    parser.layout = HeaderlessLayout(fields.count, delimiter);
  } else {
    SplitFields(line, parser.layout.delimiter, true, fields);
  }
  const DownloadLayout& layout = parser.layout;
  if (fields.count < layout.width && std::memchr(line.data(), '"', line.size()) != nullptr) {
    // A quote that joined fields of a line that has them all without
    // quoting was part of the text (8" SCT, "116<TAB>120"): split it plainly.
    AavsoFields plain;
    SplitFields(line, layout.delimiter, false, plain);
    if (plain.count == layout.width) fields = plain;
  }
  const LineColumns columns = ColumnsOf(fields, layout);

  if (!StarSelected(columns, layout, parser, selection)) return kNotSelected;
  char buffer[64];
  if (!selection.band.empty() && layout.band >= 0 &&
      (!columns.has(layout.band) ||
       !SameBand(FieldValue(columns.at(layout.band), buffer, sizeof buffer), selection.band))) {
    parser.miss = AavsoMiss::OtherBand;
    return kNotSelected;
  }

  // The time and magnitude are whole when a delimiter follows them or the
  // line has all the layout's fields.
  const auto whole = [&](int column) {
    return columns.has(column) && (fields.count >= layout.width || columns.has(column + 1));
  };
  long double jd = 0;
  if (!whole(layout.jd) || !whole(layout.magnitude) ||
      !ParseReal(FieldValue(columns.at(layout.jd), buffer, sizeof buffer), jd))
    return AavsoVerdict::Unreadable;
  if (jd < selection.jd_start || jd > selection.jd_end) {
    parser.miss = AavsoMiss::Outside;
    return kNotSelected;
  }
  const std::string_view flag = FieldValue(columns.at(layout.validation), buffer, sizeof buffer);
  if (flag.size() == 1 && AsciiUpper(flag[0]) == 'T') return AavsoVerdict::FailedValidation;

  observation.ObsJD = jd;
  observation.Magnitude = AavsoMagnitude(columns.at(layout.magnitude));
  observation.SetObserver(FieldValue(columns.at(layout.observer), buffer, sizeof buffer));
  // The mark is the first comment code, a letter, as written.
  std::string_view codes = TrimField(columns.at(layout.codes));
  if (!codes.empty() && codes[0] == '"') codes = TrimField(codes.substr(1));
  const char first = codes.empty() ? ' ' : codes[0];
  const char upper = AsciiUpper(first);
  observation.Mark = upper >= 'A' && upper <= 'Z' ? first : ' ';
  return AavsoVerdict::Observation;
}
