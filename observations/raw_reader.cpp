// The RAW reader: the RAW line parser on the shared scanner.
#include "observations/raw_reader.h"

#include "observations/misses.h"
#include "observations/raw_parser.h"
#include "observations/scanner.h"
#include "shell/console.h"

namespace {

constexpr ScanLayout kRawScan = {" of file scanned : ", Colour::Black, kRawLastColumn};

}  // namespace

void ReadRawFile(std::string_view file, const ObservationQuery& query) {
  // The miss counts outlive a reading; left uncleared, they would mix the previous file's lines
  // into the report below.
  ForgetMisses();
  ScanLines(
      file, kRawScan,
      [&query](std::string_view line, ObservationFields& fields) {
        if (ParseRawLine(line, query, fields)) return true;
        // ParseRawLine refuses a line only for its name or its JD, so a matching name here means
        // the interval failed.
        CountMissedLine(RawStarName(line), query.StarName);
        return false;
      },
      RawStopText);
  ReportWhyNothingMatched("a RAW file");
}
