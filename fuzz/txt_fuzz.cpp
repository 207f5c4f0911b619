// Fuzz target of the VSOLJ line parser.
#include "observations/txt_parser.h"
#include "reader_fuzz.h"

// Converts the chosen query once for the parser, then stores what it accepts line by line; Accept
// still checks each date against the query as first chosen.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::Input input = fuzz::Choose(data, size);
  const TxtQuery query = MakeTxtQuery(input.query);
  fuzz::StartStore();
  fuzz::EachLine(input.bytes, kTxtMaxLine, [&](std::string_view line) {
    ObservationFields fields;
    if (ParseTxtLine(line, query, fields)) {
      fuzz::Accept(input.query, fields);
      (void)TxtStopText(line, query);
    }
  });
  fuzz::CheckStore();
  return 0;
}
