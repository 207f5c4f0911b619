// Fuzz target of the DBF reader.
#include "observations/dbf_reader.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunReader(ReadDbfFile, data, size);
}
