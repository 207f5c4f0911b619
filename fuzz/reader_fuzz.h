// The body of the three reader fuzz targets: the input's first byte picks a
// star name and interval, the rest becomes the file the reader reads.
#pragma once
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/headless.h"

namespace fuzz {

inline const std::string& InputFile() {
  static const std::string name = "/tmp/meridan-fuzz-" + std::to_string(::getpid()) + ".dat";
  return name;
}

inline int RunReader(void (*reader)(), const uint8_t* data, size_t size) {
  static bool started = false;
  if (!started) {
    platform::headless::StartForTest("");
    started = true;
  }
  static const char* const kStars[] = {"SS CYG", "NOVA CYG 1975", "DEL CEP", "CYG", "", "X"};
  const uint8_t choice = size > 0 ? data[0] : 0;
  if (size > 0) {
    ++data;
    --size;
  }
  std::FILE* file = std::fopen(InputFile().c_str(), "wb");
  if (file == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::fclose(file);

  StarQuery.CurrentDataFile = InputFile();
  StarQuery.StarName = kStars[choice % (sizeof kStars / sizeof kStars[0])];
  const bool narrow = (choice & 0x80) != 0;
  StarQuery.JDStart = narrow ? 2450000 : -1e30L;
  StarQuery.JDEnd = narrow ? 2450001 : 1e30L;
  ResetStore();
  reader();
  // The list must hold exactly the accepted observations.
  if (ObservationCount() != static_cast<size_t>(ObsList.MatchCount)) __builtin_trap();
  if (StarQuery.StarName != kStars[choice % (sizeof kStars / sizeof kStars[0])]) __builtin_trap();
  return 0;
}

}  // namespace fuzz
