// The DBF reader: the header check and the record parser on the shared
// scanner.
#include "observations/dbf_reader.h"

#include <string>

#include "observations/dbf_parser.h"
#include "observations/misses.h"
#include "observations/scanner.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/program_state.h"

namespace {

constexpr ScanLayout kDbfScan = {" of file scanned : ", Colour::Black, 0};

}  // namespace

void ReadDbfFile(std::string_view file, const ObservationQuery& selection) {
  Scan scan(kDbfScan);
  if (!OpenScan(scan, file, false)) return;
  std::string_view first_bytes;
  if (!PeekBytes(scan, kDbfHeaderCheckBytes, first_bytes)) return FinishScan(scan);
  const DbfHeaderCheck check = CheckDbfHeader(first_bytes);
  if (check.layout == nullptr) {
    // A format refusal: the message at the cursor, nothing read.
    MarkReadFailed();
    platform::Write(check.refusal);
    platform::WriteLn();
    return;
  }
  const DbfLayout& layout = *check.layout;
  SkipBytes(scan, static_cast<size_t>(layout.header_bytes));
  // The table's form of a nova's name is the one searched for.
  const std::string search_name = DbfSearchName(std::string(selection.StarName));
  ObservationQuery query = selection;
  query.StarName = search_name;
  ForgetMisses();
  ScanRecords(
      scan, layout.record_bytes,
      [&query, &layout](std::string_view record, ObservationFields& fields) {
        if (ParseDbfRecord(record, layout, query, fields)) return true;
        if (record.size() >= layout.record_bytes)
          CountMissedLine(DbfStarName(record), query.StarName);
        return false;
      },
      DbfStopText);
  ReportWhyNothingMatched("a DBF file");
}
