// The observation store: the observations of one star accepted by the last
// reading, in file order, with the counts, extremes and sums the readers
// gather. Records live in one contiguous vector; the last element is the
// spare record (the list's Tail), which holds no observation.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr long double NoMagnitude = 99.0L;

struct ObsRecord {
  long double ObsJD = 0;
  long double Magnitude = 0;
  char Observer[11] = {};  // at most 10 characters, NUL-terminated
  char Mark = ' ';
  uint8_t Selected = 0;
};

struct ObsListState {
  std::vector<ObsRecord> records;  // observations, then the spare record
  int32_t MatchCount = 0;
  int32_t NumericCount = 0;
  int32_t ScanCount = 0;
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
// Accepts the spare record (ObsJD already written) with its fields.
void AcceptObservation(std::string_view observer, char mark, long double magnitude);
void CloseList();
void ReleaseStore();

// The memory check the readers make after every line or record: true when
// accepting one more observation would need more memory than the host can
// spare (the store grows its vector by doubling and keeps kMemoryReserveBytes
// of the host's available memory free). Cheap: the host is asked only when
// the vector is full, once per capacity.
constexpr uint64_t kMemoryReserveBytes = 64ull << 20;
bool StoreMemoryShort();
// Replaces the host's available-memory report (tests); nullptr restores it.
void SetAvailableMemoryProbe(uint64_t (*probe)());

// The observations in list order (without the spare record).
inline size_t ObservationCount() { return ObsList.records.empty() ? 0 : ObsList.records.size() - 1; }
inline ObsRecord* Observations() { return ObsList.records.data(); }
