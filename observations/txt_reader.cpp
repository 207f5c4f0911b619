// The TXT reader for the VSOLJ observation format: the VSOLJ line parser
// on the shared scanner.
#include "observations/txt_reader.h"

#include "observations/scanner.h"
#include "observations/txt_parser.h"
#include "shell/console.h"

namespace {

constexpr ScanLayout kTxtScan = {" of file scanned : ", Colour::LightGreen, kTxtMaxLine};

}  // namespace

void ReadTxtFile(std::string_view file, const ObservationQuery& selection) {
  const TxtQuery query = MakeTxtQuery(selection);
  ScanLinesStartingWith(
      file, kTxtScan, query.starts,
      [&query](std::string_view line, ObservationFields& fields) {
        return ParseTxtLine(line, query, fields);
      },
      [&query](std::string_view line) { return TxtStopText(line, query); });
}
