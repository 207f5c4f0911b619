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

// A single tab anywhere decides, so commas in the comments of a tab file do not split it.
char DelimiterOf(std::string_view line) {
  return std::memchr(line.data(), '\t', line.size()) != nullptr ? '\t' : ',';
}

bool IsNumber(std::string_view field) {
  long double ignored = 0;
  return ParseReal(TrimField(field), ignored);
}

bool IsCommentOrBlank(std::string_view line) {
  const std::string_view text = TrimField(line);
  return text.empty() || text[0] == '#';
}

// Columns beyond the line's width do not exist.
int Within(int column, size_t width) { return column >= 0 && static_cast<size_t>(column) < width ? column : -1; }

DownloadLayout HeaderLayout(const AavsoFields& fields, char delimiter) {
  DownloadLayout layout;
  layout.delimiter = delimiter;
  // The full count, even when it exceeds the kMaxFields names looked at below, because ColumnsOf
  // compares whole lines with it.
  layout.width = fields.count;
  // -1 means not found yet: it lets the first of two equal names win and shows the fallback below
  // which column is missing.
  layout.jd = layout.magnitude = -1;
  size_t stars = 0;
  char buffer[kMaxHeaderName];
  const size_t kept = fields.count < kMaxFields ? fields.count : kMaxFields;
  for (size_t i = 0; i < kept; ++i) {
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
        // Star columns fill the three places in header order; the limit keeps a fourth from being
        // written past the array.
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
  bool older = false;
  for (const size_t fields : kOlderTabFields) older = older || (delimiter == '\t' && width == fields);
  DownloadLayout layout = older ? kOlderTabForm : kStandardOrder;
  layout.delimiter = delimiter;
  layout.width = width;
  // Only the optional columns are narrowed to the width. With 6 comma fields, band 4 and observer
  // 5 stay, while codes, comments, validation and star become -1. A line too short for its time or
  // magnitude is caught in ParseDownloadLine.
  layout.band = Within(layout.band, width);
  layout.observer = Within(layout.observer, width);
  layout.codes = Within(layout.codes, width);
  layout.comments = Within(layout.comments, width);
  layout.validation = Within(layout.validation, width);
  for (int& star : layout.star) star = Within(star, width);
  return layout;
}

// The first place is enough: a header fills the places from the front, and both fixed layouts have
// their lowest star column there.
bool HasStarColumn(const DownloadLayout& layout) { return layout.star[0] >= 0; }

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

bool StarSelected(const LineColumns& columns, const DownloadLayout& layout, DownloadParser& parser,
                  const AavsoSelection& selection) {
  // Without a star column nothing tells the stars apart, so every line passes.
  if (!HasStarColumn(layout)) return true;
  bool named = false, selected = false;
  for (const int column : layout.star) {
    if (!columns.has(column)) continue;
    named = true;
    std::string_view field = columns.at(column);
    char buffer[256];
    if (!field.empty() && field[0] == '"') field = Unquote(field, buffer, sizeof buffer);
    if (SameStar(field, selection.star)) {
      selected = true;
      break;
    }
  }
  // A line cut short before its star name continues the star of the line before.
  if (!named) return parser.previous_star_selected;
  // Stored only when a star field was present, so several cut lines in a row all follow the last
  // line that had one.
  parser.previous_star_selected = selected;
  return selected;
}

}  // namespace

bool IsDownloadHeader(std::string_view line) {
  if (IsCommentOrBlank(line)) return false;
  AavsoFields fields;
  SplitFields(line, DelimiterOf(line), true, fields);
  // A number in the first field means data, whatever the later fields hold.
  if (fields.count < 2 || IsNumber(fields.at(0))) return false;
  char buffer[kMaxHeaderName];
  const size_t kept = fields.count < kMaxFields ? fields.count : kMaxFields;
  for (size_t i = 0; i < kept; ++i)
    if (HeaderKey(fields.at(i), buffer) == "JD") return true;
  return false;
}

// Recognises data without a header by its first two fields: "2454409.5,<12.3" passes, as the "<"
// of a limit is taken off before the number test.
bool HasDownloadColumns(std::string_view line) {
  if (IsCommentOrBlank(line)) return false;
  AavsoFields fields;
  SplitFields(line, DelimiterOf(line), true, fields);
  if (fields.count < 2 || !IsNumber(fields.at(0))) return false;
  std::string_view magnitude = TrimField(fields.at(1));
  if (!magnitude.empty() && magnitude[0] == '<') magnitude.remove_prefix(1);
  return IsNumber(magnitude);
}

AavsoVerdict ParseDownloadLine(std::string_view line, DownloadParser& parser,
                               const AavsoSelection& selection, ObservationFields& observation) {
  constexpr AavsoVerdict kNotSelected = AavsoVerdict::NotSelected;
  if (IsCommentOrBlank(line)) return kNotSelected;
  AavsoFields fields;
  if (!parser.started) {
    // Set after the blank and comment test, so that comments at the top do not use up the header's
    // turn.
    parser.started = true;
    const char delimiter = DelimiterOf(line);
    SplitFields(line, delimiter, true, fields);
    if (IsDownloadHeader(line)) {
      parser.layout = HeaderLayout(fields, delimiter);
      return kNotSelected;
    }
    parser.layout = HeaderlessLayout(fields.count, delimiter);
  } else {
    SplitFields(line, parser.layout.delimiter, true, fields);
  }
  const DownloadLayout& layout = parser.layout;
  const LineColumns columns = ColumnsOf(fields, layout);

  // Comes before the other filters because it also records the star: a line refused for its band
  // or date must still do so for a cut line after it.
  if (!StarSelected(columns, layout, parser, selection)) return kNotSelected;
  if (!selection.band.empty() && layout.band >= 0 &&
      (!columns.has(layout.band) || !SameBand(columns.at(layout.band), selection.band)))
    return kNotSelected;

  // The time and magnitude are whole when a delimiter follows them or the
  // line has all the layout's fields.
  const auto whole = [&](int column) {
    // In an 18-field layout a line ending in "2454409.5,12" may have lost digits of its magnitude
    // and is refused; with a comma after the 12 it is accepted.
    return columns.has(column) && (fields.count >= layout.width || columns.has(column + 1));
  };
  long double jd = 0;
  // Tested after star and band, so a damaged line of another star counts as not selected, not as
  // unreadable.
  if (!whole(layout.jd) || !whole(layout.magnitude) || !ParseReal(TrimField(columns.at(layout.jd)), jd))
    return AavsoVerdict::Unreadable;
  if (jd < selection.jd_start || jd > selection.jd_end) return kNotSelected;
  const std::string_view flag = TrimField(columns.at(layout.validation));
  if (flag.size() == 1 && AsciiUpper(flag[0]) == 'T') return AavsoVerdict::FailedValidation;

  // The observation is written only from here on; with any other verdict it still holds what the
  // caller had in it.
  observation.ObsJD = jd;
  observation.Magnitude = AavsoMagnitude(columns.at(layout.magnitude));
  char buffer[64];
  std::string_view observer = columns.at(layout.observer);
  if (!observer.empty() && observer[0] == '"') observer = Unquote(observer, buffer, sizeof buffer);
  observation.SetObserver(TrimField(observer));
  // The mark is the first comment code, a letter, as written.
  std::string_view codes = TrimField(columns.at(layout.codes));
  // Dropping the opening quotation mark is enough, since only the first letter is used: "B,H" in
  // quotes gives B.
  if (!codes.empty() && codes[0] == '"') codes = TrimField(codes.substr(1));
  const char first = codes.empty() ? ' ' : codes[0];
  const char upper = AsciiUpper(first);
  observation.Mark = upper >= 'A' && upper <= 'Z' ? first : ' ';
  return AavsoVerdict::Observation;
}
