// The observation store: one contiguous vector of records whose last element
// is the spare record. Accepting an observation fills the spare, updates the
// counts, extremes and sums, and appends a new spare.
#include "observations/store.h"

#include <algorithm>
#include <cstring>

#include "platform/host.h"
#include "shell/program_state.h"

ObsListState ObsList = {};

namespace {

constexpr size_t kFirstCapacity = 4096;

static struct {
  uint64_t (*memory_probe)() = nullptr;
  size_t capacity_checked = 0;  // capacity for which growth was found affordable
} state = {};

uint64_t AvailableMemory() {
  return state.memory_probe != nullptr ? state.memory_probe() : platform::AvailableMemoryBytes();
}

// The statistics' start values and a list of only the spare record.
void StartValues() {
  ObsList.MatchCount = 0;
  ObsList.NumericCount = 0;
  ObsList.ScanCount = 0;
  ObsList.EarliestJD = 10000000.0L;
  ObsList.LatestJD = 0;
  ObsList.Brightest = 1000;
  ObsList.Faintest = -1000;
  ObsList.SumJD = 0;
  ObsList.SumMag = 0;
}

}  // namespace

void ResetStore() {
  // Give back everything the last reading obtained, then start a valid empty
  // list, so the traversals see no observation even if no reader runs.
  std::vector<ObsRecord>().swap(ObsList.records);
  ObsList.records.emplace_back();
  state.capacity_checked = 0;
  Flags.HaveObservations = false;
  Flags.HaveMagnitudes = false;
  Flags.AnalysisInMemory = false;
  StartValues();
  Flags.ReadSucceeded = true;
}

void BeginList() {
  ObsList.records.clear();
  if (ObsList.records.capacity() < kFirstCapacity) ObsList.records.reserve(kFirstCapacity);
  ObsList.records.emplace_back();
}

ObsRecord& Spare() {
  if (ObsList.records.empty()) ObsList.records.emplace_back();
  return ObsList.records.back();
}

void AcceptObservation(std::string_view observer, char mark, long double magnitude) {
  ObsRecord& record = Spare();
  ++ObsList.MatchCount;
  Flags.HaveObservations = true;

  const size_t observer_length = std::min(observer.size(), sizeof record.Observer - 1);
  if (observer_length > 0) std::memcpy(record.Observer, observer.data(), observer_length);
  record.Observer[observer_length] = '\0';
  record.Mark = mark;
  record.Selected = ObsList.records.size() == 1 ? 1 : 0;  // the Head starts selected
  record.Magnitude = magnitude;

  if (magnitude != NoMagnitude) {
    ++ObsList.NumericCount;
    Flags.HaveMagnitudes = true;
    const long double absolute = magnitude < 0 ? -magnitude : magnitude;
    if (absolute > ObsList.Faintest) ObsList.Faintest = absolute;
    if (magnitude < ObsList.Brightest && magnitude > -5) ObsList.Brightest = magnitude;
    if (magnitude > -5) {
      ObsList.SumMag += magnitude;
      ObsList.SumJD += record.ObsJD;
    }
  }
  if (record.ObsJD > ObsList.LatestJD) ObsList.LatestJD = record.ObsJD;
  if (record.ObsJD < ObsList.EarliestJD) ObsList.EarliestJD = record.ObsJD;

  ObsList.records.emplace_back();  // the new spare; `record` is invalid from here
}

void CloseList() {
  // The spare at the end already is the Tail; make sure there is one.
  if (ObsList.records.empty()) ObsList.records.emplace_back();
}

void ReleaseStore() {
  std::vector<ObsRecord>().swap(ObsList.records);
  state.capacity_checked = 0;
}

bool StoreMemoryShort() {
  const std::vector<ObsRecord>& records = ObsList.records;
  if (records.size() < records.capacity()) return false;  // the next spare fits
  if (state.capacity_checked == records.capacity()) return false;
  const uint64_t grown_bytes =
      static_cast<uint64_t>(std::max(records.capacity() * 2, kFirstCapacity)) * sizeof(ObsRecord);
  const uint64_t available = AvailableMemory();
  // 0 means the host does not say; then the reading is not stopped.
  if (available != 0 && available < grown_bytes + kMemoryReserveBytes) return true;
  state.capacity_checked = records.capacity();
  return false;
}

void SetAvailableMemoryProbe(uint64_t (*probe)()) {
  state.memory_probe = probe;
  state.capacity_checked = 0;
}

static_assert(sizeof(ObsRecord) <= 64, "an observation must fit in 64 bytes");
