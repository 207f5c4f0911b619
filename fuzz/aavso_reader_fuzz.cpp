// Fuzz target of the AAVSO readers as the dialog runs them: the kind of file
// told by its content, then the download or Extended reader on the scanner.
#include "observations/aavso_reader.h"
#include "reader_fuzz.h"

namespace {

void ReadByContent() {
  if (AavsoKindOf(StarQuery.CurrentDataFile) == AavsoKind::Extended) {
    ReadAavsoExtended();
  } else {
    ReadAavsoDownload();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunReader(ReadByContent, data, size);
}
