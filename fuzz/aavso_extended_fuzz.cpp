// Fuzz target of the AAVSO Extended Format parser and its EXCEL dates.
#include "aavso_fuzz.h"
#include "observations/aavso_extended.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::RunParser<ExtendedParser>(data, size, ParseExtendedLine, [](std::string_view line) {
    long double jd = 0;
    ExcelDateToJD(line, jd);
    IsExtendedTypeLine(line);
  });
}
