// The RAW reader: the RAW line parser on the shared scanner.
#include "observations/raw_reader.h"

#include "observations/raw_parser.h"
#include "observations/scanner.h"
#include "shell/console.h"

namespace {

constexpr ScanLayout kRawScan = {" of file scanned : ", Colour::Black, kRawLastColumn};

}  // namespace

void ReadRawFile() {
  const ObservationQuery query = CurrentQuery();
  ScanLines(
      kRawScan,
      [&query](std::string_view line, ObservationFields& fields) {
        return ParseRawLine(line, query, fields);
      },
      RawStopText);
}
