// The generated store of the lightcurve benchmarks: `count` observations
// spread evenly over 11,000 days with magnitudes between 8 and 15 and one in
// ten a fainter-than estimate.
#pragma once
#include <cstdint>

#include "observations/star_query.h"
#include "observations/store.h"

constexpr long double kGeneratedFirstJD = 2440000.25L, kGeneratedSpanDays = 11000;

inline void FillGeneratedStore(int64_t count) {
  ResetStore();
  BeginList();
  uint32_t seed = 12345;
  for (int64_t i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const long double magnitude = 8 + (seed >> 8) % 7000 / 1000.0L;
    Spare().ObsJD = kGeneratedFirstJD + kGeneratedSpanDays * static_cast<long double>(i) / static_cast<long double>(count);
    AcceptObservation("KTS", 'v', i % 10 == 0 ? -magnitude : magnitude);
  }
  CloseList();
  ObsList.MagRange = ObsList.Faintest - ObsList.Brightest;
  StarQuery.StarName = "SS CYG";
  StarQuery.JDStart = kGeneratedFirstJD;
  StarQuery.JDEnd = kGeneratedFirstJD + kGeneratedSpanDays;
}
