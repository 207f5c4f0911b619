// Redraw time of one O-C page with 1,000,000 timings in MERIDAN.$00, the
// work every key on the O-C screen does; the entry that reads them (the
// console part's reading of the file and what the visit keeps of it); and
// the ephemeris fits the F1 panel makes once for each period. The timings
// are one a cycle of 5.366 days with O-C values up to a tenth of a day
// either way; the page drawn is one in the middle of the 33,334 pages.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "analysis/ephemeris_fit.h"
#include "analysis/extremum_fit.h"
#include "analysis/oc_cycles.h"
#include "platform/binary_file.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "plots/assumed_period.h"
#include "plots/oc_diagram.h"
#include "shell/console.h"

namespace {

constexpr int kTimings = 1000000;
constexpr long double kEpoch = 2440000.25L, kPeriod = 5.366L;

const std::filesystem::path& FilesDir() {
  static const std::filesystem::path dir = std::filesystem::temp_directory_path() / "meridan_oc_bench";
  return dir;
}

void WriteTimings() {
  std::filesystem::create_directories(FilesDir());
  std::filesystem::current_path(FilesDir());
  std::string text;
  uint32_t seed = 12345;
  for (int i = 0; i < kTimings; ++i) {
    seed = seed * 1664525u + 1013904223u;
    ExtremumTiming timing;
    timing.Time = kEpoch + i * kPeriod + (static_cast<int>((seed >> 8) % 2001) - 1000) / 10000.0L;
    timing.Error = 0.01L;
    timing.ErrorKnown = true;
    timing.Kind = i % 2 == 0 ? 'M' : 'm';
    text += TimingLine(timing);
  }
  platform::BinaryFile file;
  if (!platform::OpenBinaryFile(file, "MERIDAN.$00", platform::FileMode::Create)) return;
  platform::WriteBlock(file, text);
  platform::CloseBinaryFile(file);
}

void EnterOc(benchmark::State& state) {
  AssumedPeriod = kPeriod;
  for (auto _ : state) EnterOcDiagram(ScanTimingsFile());
}

void RedrawOcPage(benchmark::State& state) {
  platform::headless::StartForTest("");
  platform::OpenGraphics();
  AssumedPeriod = kPeriod;
  EnterOcDiagram(ScanTimingsFile());
  while (OcPage() < OcPageCount() / 2) OcDiagramKey({0, KeyCode::PageDown});
  for (auto _ : state) DrawOcPage();
  state.counters["page"] = OcPage();
  state.counters["pages"] = OcPageCount();
  platform::CloseGraphics();
}

// The line and the parabola through the million O-C points, weighted.
void FitOc(benchmark::State& state) {
  const TimingsScan scan = ScanTimingsFile();
  std::vector<OcPoint> points;
  for (const TimingRecord& timing : scan.timings) {
    const OcCycle oc = OcCycleOf(timing.Time, scan.epoch, kPeriod);
    points.push_back({static_cast<long double>(oc.Nearest), oc.Days, timing.Error});
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(FitEphemeris(points.data(), static_cast<int64_t>(points.size()), false));
    benchmark::DoNotOptimize(FitEphemeris(points.data(), static_cast<int64_t>(points.size()), true));
  }
}

BENCHMARK(EnterOc)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawOcPage)->Unit(benchmark::kMillisecond);
BENCHMARK(FitOc)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return BenchmarkMain(argc, argv, WriteTimings, [] {}, FilesDir()); }
