// Fuzz target of the RAW line parser.
#include "observations/raw_parser.h"
#include "reader_fuzz.h"

// Parses the input's lines, cut to kRawLastColumn characters, against the chosen query and stores
// the accepted ones, so that CheckStore can compare the counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Input input = fuzz::Choose(data, size);
  fuzz::StartStore();
  fuzz::EachLine(input.bytes, kRawLastColumn, [&](std::string_view line) {
    ObservationFields fields;
    if (ParseRawLine(line, input.query, fields)) {
      fuzz::Accept(input.query, fields);
      (void)RawStopText(line);
    }
  });
  fuzz::CheckStore();
  return 0;
}
