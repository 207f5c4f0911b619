// The RAW reader: the RAW line parser on the shared scanner.
#include "observations/raw_reader.h"

#include "observations/misses.h"
#include "observations/raw_parser.h"
#include "observations/scanner.h"
#include "observations/store.h"
#include "shell/console.h"
#include "shell/program_state.h"

namespace {

constexpr ScanLayout kRawScan = {" of file scanned : ", Colour::Black, kRawLastColumn};

}  // namespace

void ReadRawFile(std::string_view file, const ObservationQuery& query) {
  ForgetMisses();
  ScanLines(
      file, kRawScan,
      [&query](std::string_view line, ObservationFields& fields) {
        if (ParseRawLine(line, query, fields)) return true;
        // Not the star's, or the star's outside the interval; told only
        // when nothing matches.
        if (ObsList.MatchCount > 0) return false;
        const std::string_view name = TrimTrailingBlanks(Columns(line, 14, 23));
        if (name == query.StarName) {
          CountOutside();
        } else if (!name.empty()) {
          CountOtherStar(name);
        }
        return false;
      },
      RawStopText);
  if (Flags.ReadSucceeded && !LastScanFoundFileChanged() && ObsList.MatchCount == 0 &&
      ObsList.ScanCount > 0)
    ReportWhyNothing("a RAW file");
}
