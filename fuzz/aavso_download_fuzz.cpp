// Fuzz target of the AAVSO download parser and the content tests the
// reading dialog makes.
#include "aavso_fuzz.h"
#include "observations/aavso_download.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunParser<DownloadParser>(data, size, ParseDownloadLine, [](std::string_view line) {
    IsDownloadHeader(line);
    HasDownloadColumns(line);
    // Every field of the line, as the blank-run and quoted splits find them.
    for (const char delimiter : {',', '\t', kBlankRuns}) {
      AavsoFields fields;
      SplitFields(line, delimiter, true, fields);
      for (size_t i = 0; i < fields.count; ++i) {
        const std::string_view field = fields.at(i);
        if (field.data() < line.data() || field.data() + field.size() > line.data() + line.size())
          __builtin_trap();
      }
    }
  });
}
