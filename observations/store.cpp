// The observation store: one contiguous block of records that grows without
// copying, the spare record after the accepted ones. Accepting an
// observation fills the spare, updates the counts, extremes and sums, and
// starts a new spare.
#include "observations/store.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "analysis/period_search.h"
#include "platform/host.h"
#include "platform/memory_block.h"
#include "shell/program_state.h"

ObsListState ObsList = {};

namespace {

static struct {
  platform::MemoryBlock block;
  size_t count = 0;                     // accepted observations; the spare is records[count]
  ObsRecord fallback_spare;             // the spare while the block could not be obtained
  std::vector<TimeBlock> time_blocks;   // one for every kTimeBlockRecords accepted, room for the block's
  uint64_t (*memory_probe)() = nullptr;
} state = {};

ObsRecord* Records() {
  return state.block.data != nullptr ? static_cast<ObsRecord*>(state.block.data)
                                     : &state.fallback_spare;
}

size_t Capacity() { return state.block.bytes / sizeof(ObsRecord); }

uint64_t AvailableMemory() {
  return state.memory_probe != nullptr ? state.memory_probe() : platform::AvailableMemoryBytes();
}

// Grows the block by one step when the host can spare it and the reserve,
// with room for the time blocks of every record it holds. The first step is
// taken without asking, as any screen takes its buffers.
bool Grow() {
  const uint64_t step = std::max<uint64_t>(kGrowthBytes, state.block.bytes / 8);
  if (state.block.bytes > 0 && AvailableMemory() < step + kMemoryReserveBytes) return false;
  if (!platform::GrowMemoryBlock(state.block, state.block.bytes + step)) return false;
  try {
    state.time_blocks.reserve(Capacity() / kTimeBlockRecords + 1);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

constexpr TimeBlock kNoTimes = {std::numeric_limits<long double>::infinity(),
                                -std::numeric_limits<long double>::infinity()};

// Takes time jd of observation `index` into its block (which the first
// observation of a block starts afresh).
inline void NoteTime(size_t index, long double jd) {
  if (index % kTimeBlockRecords == 0) {
    const size_t block = index / kTimeBlockRecords;
    if (block < state.time_blocks.size())
      state.time_blocks[block] = kNoTimes;
    else
      state.time_blocks.push_back(kNoTimes);  // within the room Grow made
  }
  TimeBlock& b = state.time_blocks[index / kTimeBlockRecords];
  if (jd < b.earliest) b.earliest = jd;
  if (jd > b.latest) b.latest = jd;
}

// Room for the spare record after `count` observations, and for its time
// block.
bool HasRoom(size_t count) {
  return count < Capacity() && count / kTimeBlockRecords < state.time_blocks.capacity();
}
bool RoomForSpare(size_t count) { return HasRoom(count) || (Grow() && HasRoom(count)); }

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

size_t ObservationCount() { return state.count; }
ObsRecord* Observations() { return Records(); }

void ResetStore() {
  // Give back everything the last reading obtained; the list is then only
  // the spare record, so traversals see no observation even if no reader runs.
  ReleaseStore();
  StartReadingFlags();
  StartValues();
}

void BeginList() {
  state.count = 0;
  state.time_blocks.clear();
  RoomForSpare(0);
  Spare() = ObsRecord{};
}

ObsRecord& Spare() { return Records()[state.count]; }

void AcceptObservation(std::string_view observer, char mark, long double magnitude) {
  if (!RoomForSpare(state.count + 1)) return;
  ObsRecord& record = Spare();
  ++ObsList.MatchCount;
  MarkObservationAccepted();

  const size_t observer_length = std::min(observer.size(), kObserverChars);
  if (observer_length > 0) std::memcpy(record.Observer, observer.data(), observer_length);
  record.Observer[observer_length] = '\0';
  record.Mark = mark;
  record.Selected = state.count == 0 ? 1 : 0;  // the Head starts selected
  record.Magnitude = magnitude;

  if (magnitude != NoMagnitude) {
    ++ObsList.NumericCount;
    MarkMagnitudeAccepted();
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
  NoteTime(state.count, record.ObsJD);

  ++state.count;
  Spare() = ObsRecord{};
}

void CloseList() {
  // The spare after the last observation already is the Tail.
}

void ReleaseStore() {
  platform::ReleaseMemoryBlock(state.block);
  state.count = 0;
  std::vector<TimeBlock>().swap(state.time_blocks);
  state.fallback_spare = ObsRecord{};
}

void CentreObservations() {
  ObsList.MeanJD = ObsList.SumJD / ObsList.NumericCount;
  ObsList.MeanMag = ObsList.SumMag / ObsList.NumericCount;
  ObsRecord* obs = Records();
  for (size_t j = 0; j < state.count; ++j) {
    obs[j].ObsJD = CentredJD(obs[j].ObsJD, ObsList.MeanJD);
    obs[j].Magnitude = CentredMagnitude(obs[j].Magnitude, ObsList.MeanMag);
    NoteTime(j, obs[j].ObsJD);
  }
}

const TimeBlock* TimeBlocks() { return state.time_blocks.data(); }

void ConvertObservationTimes(const std::function<long double(long double)>& convert) {
  ObsRecord* obs = Records();
  for (size_t j = 0; j < state.count; ++j) {
    obs[j].ObsJD = convert(obs[j].ObsJD);
    NoteTime(j, obs[j].ObsJD);
  }
}

bool IgnoreMagnitude(size_t index) {
  if (index >= state.count || Records()[index].Magnitude == NoMagnitude) return false;
  Records()[index].Magnitude = NoMagnitude;
  --ObsList.NumericCount;
  return true;
}

bool StoreMemoryShort() { return !RoomForSpare(state.count + 1); }

void SetAvailableMemoryProbe(uint64_t (*probe)()) { state.memory_probe = probe; }

static_assert(sizeof(ObsRecord) == 48, "an observation takes 48 bytes");
