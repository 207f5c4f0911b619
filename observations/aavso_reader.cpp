// The AAVSO readers: the download and Extended Format parsers on the shared
// scanner, and the count of the selection's lines they had to skip, which
// they report on row 13 after the reading.
#include "observations/aavso_reader.h"

#include <string>
#include <vector>

#include "astro/calendar.h"
#include "core/ascii.h"
#include "core/number_text.h"
#include "observations/aavso_download.h"
#include "observations/aavso_extended.h"
#include "observations/misses.h"
#include "observations/scanner.h"
#include "platform/text_file.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/program_state.h"

namespace {

constexpr ScanLayout kAavsoScan = {" of file scanned : ", Colour::Black, platform::kMaxLineBytes};
// Lines looked at to tell what a file is.
constexpr int kKindLines = 100;

static struct {
  AavsoSkipped skipped;
  bool times_heliocentric = false;  // of the last Extended reading
  bool star_names = true;           // the last download had a star-name column
} state = {};

AavsoSelection SelectionOf(const ObservationQuery& query) {
  return MakeAavsoSelection(query.StarName, query.Band, query.JDStart, query.JDEnd);
}

// Once a line matched, the misses are never told: they are no longer counted.
void CountMiss(AavsoMiss miss, const std::string& other_star) {
  if (ObsList.MatchCount > 0) return;
  switch (miss) {
    case AavsoMiss::None: return;
    case AavsoMiss::OtherBand: CountOtherBand(); return;
    case AavsoMiss::Outside: CountOutside(); return;
    case AavsoMiss::OtherStar: CountOtherStar(other_star); return;
  }
}

// Row 13, when something of the selection was skipped and the reading ran to
// its end (a stopped reading keeps its message there).
void ReportSkipped(bool stopped, std::string_view kind) {
  const AavsoSkipped& skipped = state.skipped;
  const int64_t total = skipped.failed_validation + skipped.unreadable;
  if (stopped || !Flags.ReadSucceeded || LastScanFoundFileChanged()) return;
  if (total == 0) {
    ReportWhyNothingMatched("an " + std::string(kind) + " file");
    return;
  }
  platform::GotoXY(3, 13);
  platform::TextColor(Colour::LightRed);
  platform::Write(IntText(total, 7) + " lines skipped: " + IntText(skipped.failed_validation) +
                  " failed validation, " + IntText(skipped.unreadable) + " unreadable");
  platform::WriteLn();
}

// Runs `parse(line, parser, selection, fields)` over the data file; gives
// back the parser's record as the last line left it.
template <class Parser, class Parse>
Parser ReadAavso(std::string_view file, const ObservationQuery& query, Parse parse,
                 std::string_view kind) {
  state.skipped = {};
  ForgetMisses();
  const AavsoSelection selection = SelectionOf(query);
  Parser parser;
  long double last_jd = 0;
  bool stopped = false;
  ScanLines(
      file, kAavsoScan,
      [&](std::string_view line, ObservationFields& fields) {
        parser.keep_other_star = ObsList.MatchCount == 0;  // only then are the misses told
        switch (parse(line, parser, selection, fields)) {
          case AavsoVerdict::Observation: last_jd = fields.ObsJD; return true;
          case AavsoVerdict::Unreadable: ++state.skipped.unreadable; return false;
          case AavsoVerdict::FailedValidation: ++state.skipped.failed_validation; return false;
          case AavsoVerdict::NotSelected: CountMiss(parser.miss, parser.other_star); return false;
        }
        return false;
      },
      [&](std::string_view) {
        stopped = true;
        return "stopping " + std::string(kind) + " file search at JD " + RealText(last_jd, 12, 4) +
               " (" + JDToText(last_jd, 0) + " UT)";
      });
  ReportSkipped(stopped, kind);
  return parser;
}

}  // namespace

void ReadAavsoDownload(std::string_view file, const ObservationQuery& query) {
  const DownloadParser parser =
      ReadAavso<DownloadParser>(file, query, ParseDownloadLine, "AAVSO download");
  state.star_names = !parser.started || HasStarColumn(parser.layout);
}

void ReadAavsoExtended(std::string_view file, const ObservationQuery& query) {
  state.star_names = true;
  state.times_heliocentric =
      ReadAavso<ExtendedParser>(file, query, ParseExtendedLine, "AAVSO report").heliocentric_read;
}

AavsoSkipped LastAavsoSkipped() { return state.skipped; }

bool LastAavsoTimesHeliocentric() { return state.times_heliocentric; }

bool LastAavsoFileHadStarNames() { return state.star_names; }

AavsoKind AavsoKindOf(std::string_view file) {
  const bool download_name = AsciiEndsWith(file, ".CSV") || AsciiEndsWith(file, ".TSV");
  AavsoKind kind = download_name ? AavsoKind::Download : AavsoKind::None;
  std::vector<std::string> lines;
  FirstLinesOf(file, kKindLines, platform::kMaxLineBytes, lines);
  // The download parser's own rule for the lines before its layout.
  DownloadParser preamble;
  const AavsoSelection nothing;
  ObservationFields ignored;
  bool first = true;
  for (const std::string& line : lines) {
    const std::string_view content = TrimField(line);
    if (content.empty()) continue;
    if (first && IsExtendedTypeLine(content)) return AavsoKind::Extended;
    first = false;
    if (content[0] == '#') continue;
    if (IsDownloadHeader(line) || HasDownloadColumns(line)) return AavsoKind::Download;
    ParseDownloadLine(line, preamble, nothing, ignored);
    if (preamble.started) break;  // past the lines a download may begin with
  }
  return kind;
}
