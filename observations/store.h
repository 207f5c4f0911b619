// The observation store: the observations of one star accepted by the last
// reading, in file order, with the counts, extremes and sums the readers
// gather. Records lie in one contiguous block whose last used element is
// the spare record (the list's Tail), which holds no observation.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/magnitude_code.h"

constexpr size_t kObserverChars = 10;

struct ObsRecord {
  long double ObsJD = 0;
  long double Magnitude = 0;
  char Observer[kObserverChars + 1] = {};  // NUL-terminated
  char Mark = ' ';
  uint8_t Selected = 0;
};

struct ObsListState {
  int64_t MatchCount = 0;
  int64_t NumericCount = 0;
  int64_t ScanCount = 0;
  long double EarliestJD = 10000000.0L;
  long double LatestJD = 0;
  long double Brightest = 1000;
  long double Faintest = -1000;
  long double SumJD = 0;
  long double SumMag = 0;
  long double MagRange = 0;
  long double TimeSpan = 0;
  long double MeanJD = 0;
  long double MeanMag = 0;
};

extern ObsListState ObsList;

void ResetStore();
// Start of a reader's pass: the list holds only the spare record.
void BeginList();
// The spare record, for the reader to fill before accepting it.
ObsRecord& Spare();
// Accepts the spare record (ObsJD already written) with its fields; a new
// spare follows it. When the store cannot grow for that spare (only when
// StoreMemoryShort was not asked first), the record stays the spare and is
// not accepted.
void AcceptObservation(std::string_view observer, char mark, long double magnitude);
void CloseList();
void ReleaseStore();

// The memory check a reader makes after each accepted observation: true
// when the store cannot take one more, because the host (its available
// memory, the process's address-space and data limits, its cgroup's limit)
// cannot spare the next growth and kMemoryReserveBytes besides, or because
// the growth failed. When it returns false, the next acceptance needs no
// memory. The block grows by an eighth (at least kGrowthBytes) without
// copying, so the store takes little more than its records at any count.
constexpr uint64_t kMemoryReserveBytes = 64ull << 20;
constexpr uint64_t kGrowthBytes = 1ull << 20;
bool StoreMemoryShort();
// Replaces the host's memory report (tests); nullptr restores it.
void SetAvailableMemoryProbe(uint64_t (*probe)());

// The observations in list order; the spare record follows the last one.
size_t ObservationCount();
ObsRecord* Observations();

// The observations in list order in blocks of kTimeBlockRecords (the last
// one shorter), each with the earliest and the latest of its times, kept by
// every change the store makes to them: a pass that looks for the times in
// a range reads only the blocks that reach into it. A time that is not a
// number is left out (a block of those alone has earliest > latest). The
// times change only through the store: before acceptance in the spare, and
// by ConvertObservationTimes and CentreObservations.
constexpr size_t kTimeBlockRecords = 1024;
struct TimeBlock {
  long double earliest;
  long double latest;
};
const TimeBlock* TimeBlocks();  // (ObservationCount() + kTimeBlockRecords - 1) / kTimeBlockRecords
// Replaces every observation's time t by convert(t).
void ConvertObservationTimes(const std::function<long double(long double)>& convert);

// For a period search: sets MeanJD and MeanMag to the means of the
// numerical magnitudes and their times, and centres every observation on
// them (the centred values replace the observed ones).
void CentreObservations();
// Takes the magnitude of observation `index` out of the analyses (it
// becomes NoMagnitude, one numerical magnitude fewer). False when it had
// none or there is no such observation.
bool IgnoreMagnitude(size_t index);
