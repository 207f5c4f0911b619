// The observations an analysis reads: (time, magnitude) pairs in list order,
// read in place from records of any layout that hold both as long double, so
// no analysis copies the store. And the magnitude encoding every observation
// file shares.
#pragma once
#include <cstddef>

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

// Exactly 99 means no numerical magnitude; below -5 a fainter-than estimate
// stored as its negated limit; any other value an ordinary estimate.
constexpr long double kNoMagnitude = 99.0L;
inline bool IsOrdinaryEstimate(long double magnitude) { return magnitude != kNoMagnitude && magnitude >= -5; }
inline bool IsFainterThan(long double magnitude) { return magnitude < -5; }
