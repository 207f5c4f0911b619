// The observations an analysis reads: (time, magnitude) pairs in list order,
// read in place from records of any layout that hold both as long double, so
// no analysis copies the store.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "core/magnitude_code.h"

struct SampleSpan {
  const unsigned char* times = nullptr;       // the first record's time
  const unsigned char* magnitudes = nullptr;  // the first record's magnitude
  size_t count = 0;
  size_t stride = 0;  // bytes from one record to the next

  long double Time(size_t i) const { return *reinterpret_cast<const long double*>(times + i * stride); }
  long double Magnitude(size_t i) const { return *reinterpret_cast<const long double*>(magnitudes + i * stride); }
};

// The samples of `count` records, their time and magnitude named by members.
template <class Record>
SampleSpan SamplesOf(const Record* records, size_t count, const long double Record::*time,
                     const long double Record::*magnitude) {
  SampleSpan span;
  if (records == nullptr || count == 0) return span;
  span.times = reinterpret_cast<const unsigned char*>(&(records->*time));
  span.magnitudes = reinterpret_cast<const unsigned char*>(&(records->*magnitude));
  span.count = count;
  span.stride = sizeof(Record);
  return span;
}

// The samples of two arrays of `count` values each.
inline SampleSpan SamplesOf(const long double* times, const long double* magnitudes, size_t count) {
  SampleSpan span;
  if (times == nullptr || magnitudes == nullptr || count == 0) return span;
  span.times = reinterpret_cast<const unsigned char*>(times);
  span.magnitudes = reinterpret_cast<const unsigned char*>(magnitudes);
  span.count = count;
  span.stride = sizeof(long double);
  return span;
}

// A hash of a magnitude from its 80 bits, for the tables of the different
// magnitudes of a list (0 and -0, which compare equal, hash alike).
struct MagnitudeHash {
  size_t operator()(long double x) const {
    if (x == 0) return 0;
    uint64_t mantissa = 0;
    uint16_t exponent = 0;
    std::memcpy(&mantissa, &x, sizeof mantissa);
    std::memcpy(&exponent, reinterpret_cast<const unsigned char*>(&x) + sizeof mantissa, sizeof exponent);
    return static_cast<size_t>((mantissa ^ (static_cast<uint64_t>(exponent) << 48)) * 0x9E3779B97F4A7C15ull >> 16);
  }
};

// The entries of the different magnitudes of a list, numbered 0, 1, ... in
// the order of their first appearance (from `first_entry` on), with a small
// cache in front of the table, as neighbours in a list often repeat.
struct MagnitudeEntries {
  std::unordered_map<long double, uint32_t, MagnitudeHash> table;
  struct Cached {
    long double magnitude = 0;
    uint32_t entry = 0;
    bool used = false;
  } cache[256];
  uint32_t first_entry = 0;

  // The entry of `magnitude`; `added` tells whether it is a new one.
  uint32_t EntryOf(long double magnitude, bool& added) {
    Cached& cached = cache[MagnitudeHash{}(magnitude) & 255];
    added = false;
    if (cached.used && cached.magnitude == magnitude) return cached.entry;
    const auto [at, is_new] = table.try_emplace(magnitude, first_entry + static_cast<uint32_t>(table.size()));
    added = is_new;
    cached = {magnitude, at->second, true};
    return at->second;
  }
};

// Told how many of `total` samples a long preparation has read; called
// every kPreparationStep samples and at the end.
using PreparationProgress = std::function<void(size_t done, size_t total)>;
constexpr size_t kPreparationStep = 1 << 18;
