// Fuzz target of the TXT reader.
#include "observations/txt_reader.h"
#include "reader_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunReader(ReadTxtFile, data, size);
}
