// TEMPORARY: stands in for the output module's capture and PCX viewer until
// that module is merged; removed at the merge. Every call reports failure.
#include "output/capture.h"
#include "output/pcx_viewer.h"

bool SavePcxScreenWith(ConfigRecord&) { return false; }
void PrintScreenWith(const ConfigRecord&) {}
bool ShowPcxFile(int, std::string_view) { return false; }
