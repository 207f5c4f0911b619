// The fuzz targets never save screenshots: this writer declines, so the
// graphics layer and its fonts need not be linked.
#include "platform/png.h"

namespace platform {
bool WriteScreenPng(const std::string&) { return false; }
}  // namespace platform
