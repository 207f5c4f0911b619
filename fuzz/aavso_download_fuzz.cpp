// Fuzz target of the AAVSO download parser and the content tests the
// reading dialog makes.
#include "aavso_fuzz.h"
#include "observations/aavso_download.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunParser<DownloadParser>(data, size, ParseDownloadLine, [](std::string_view line) {
    IsDownloadHeader(line);
    HasDownloadColumns(line);
  });
}
