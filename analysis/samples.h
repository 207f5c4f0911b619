// The observations an analysis reads: (time, magnitude) pairs in list order,
// read in place from records of any layout that hold both as long double, so
// no analysis copies the store.
#pragma once
#include <cstddef>

#include "core/magnitude_code.h"

struct SampleSpan {
  const unsigned char* first = nullptr;
  size_t count = 0;
  size_t stride = 0;  // bytes from one record to the next
  size_t time_offset = 0, magnitude_offset = 0;

  long double Time(size_t i) const { return *reinterpret_cast<const long double*>(first + i * stride + time_offset); }
  long double Magnitude(size_t i) const {
    return *reinterpret_cast<const long double*>(first + i * stride + magnitude_offset);
  }
};

// The samples of `count` records, their time and magnitude named by members.
template <class Record>
SampleSpan SamplesOf(const Record* records, size_t count, const long double Record::*time,
                     const long double Record::*magnitude) {
  SampleSpan span;
  if (records == nullptr || count == 0) return span;
  const auto* base = reinterpret_cast<const unsigned char*>(records);
  span.first = base;
  span.count = count;
  span.stride = sizeof(Record);
  span.time_offset = static_cast<size_t>(reinterpret_cast<const unsigned char*>(&(records->*time)) - base);
  span.magnitude_offset = static_cast<size_t>(reinterpret_cast<const unsigned char*>(&(records->*magnitude)) - base);
  return span;
}
