// The RAW reader: one observation per line in the fixed columns of the AAVSO
// data-entry programs KSOLO and KSOLOREP.
//
//   1-13 skipped, 14-23 star name, 24-30 skipped, 31-37 JD whole days,
//   38 the point, 39-42 JD fraction digits, 43-44 skipped, 45 "<" for a
//   fainter-than estimate, 46-49 magnitude, 50 mark, 51-59 comment codes,
//   60-64 observer; text after column 64 is ignored.
#include "observations/raw_reader.h"

#include <string>

#include "astro/calendar.h"
#include "core/number_text.h"
#include "observations/reader_common.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/text_file.h"
#include "shell/console.h"

namespace {

constexpr size_t kLastColumn = 64;
constexpr std::string_view kCountsLabel = " of file scanned - : ";

// Whole days (integer part of the field) plus the four fraction digits as a
// whole number over 10 000; a part that is not a number counts 0.
long double RawJD(std::string_view line) {
  long double days = 0;
  if (!ParseReal(Columns(line, 31, 37), days)) days = 0;
  int64_t fraction_digits = 0;
  if (!ParseInteger(Columns(line, 39, 42), fraction_digits)) fraction_digits = 0;
  return Int(days) + static_cast<long double>(fraction_digits) / 10000.0L;
}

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

void ReadRawFile() {
  platform::TextFile file;
  if (!OpenDataFile(file)) return;
  const int64_t file_bytes = platform::TextFileBytes(file);
  const std::string_view star = StarQuery.StarName;
  BeginList();
  StartReadProgress();
  std::string_view line;
  while (platform::ReadTextLine(file, line)) {
    if (line.size() > kLastColumn) line = line.substr(0, kLastColumn);
    if (TrimTrailingBlanks(Columns(line, 14, 23)) == star) {
      const long double jd = RawJD(line);
      if (StarQuery.JDStart <= jd && jd <= StarQuery.JDEnd) {
        Spare().ObsJD = jd;
        AcceptObservation(Columns(line, 60, 64), RawMark(line), RawMagnitude(line));
      }
    }
    if (++ObsList.ScanCount % 10 == 0)
      ShowReadProgress(platform::TextFilePosition(file), file_bytes, kCountsLabel, Colour::Black);
    if (StoreMemoryShort()) {
      const long double jd = RawJD(line);
      ReportMemoryShort("stopping RAW file search at JD " + RealText(jd, 12, 4) + " (" +
                        JDToText(jd, 0) + " UT)");
      break;
    }
  }
  FinishDataFile(file, file_bytes, kCountsLabel, Colour::Black);
}
