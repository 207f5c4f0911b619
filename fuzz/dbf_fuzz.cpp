// Fuzz target of the DBF header check and record parser.
#include "observations/dbf_parser.h"
#include "reader_fuzz.h"

// Stops unless the header check gave exactly one of layout and refusal, then parses the records
// and stores those accepted, so that CheckStore can compare the counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Input input = fuzz::Choose(data, size);
  const std::string_view table = input.bytes;
  const DbfHeaderCheck check = CheckDbfHeader(table.substr(0, kDbfHeaderCheckBytes));
  if ((check.layout == nullptr) == (check.refusal == nullptr)) __builtin_trap();
  if (check.layout == nullptr) return 0;
  const DbfLayout& layout = *check.layout;
  fuzz::StartStore();
  // A shorter remainder at the end is no record. The size test comes first, or the unsigned
  // subtraction would wrap.
  for (size_t at = static_cast<size_t>(layout.header_bytes);
       at < table.size() && table.size() - at >= layout.record_bytes && table[at] != '\x1A';
       at += layout.record_bytes) {
    const std::string_view record = table.substr(at, layout.record_bytes);
    ObservationFields fields;
    if (ParseDbfRecord(record, layout, input.query, fields)) {
      fuzz::Accept(input.query, fields);
      (void)DbfStopText(record);
    }
  }
  fuzz::CheckStore();
  return 0;
}
