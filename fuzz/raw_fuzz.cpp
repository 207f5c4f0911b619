// Fuzz target of the RAW reader.
#include "observations/raw_reader.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunReader(ReadRawFile, data, size);
}
