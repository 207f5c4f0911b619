// Speed of the catalogue search on the real J2000 GCVS file (20,067 stars,
// 3.3 MB): a star near the end and one that is not in the file, which both
// read the whole file, with the progress written every ten lines as the
// screen does.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/headless.h"
#include "toolbox/catalogue_search.h"

namespace {

const std::string kCatalogue = MERIDAN_TEST_DATA "/toolbox/varcat-hip.dat";

void Search(benchmark::State& state, const char* star) {
  platform::headless::StartForTest("");
  int64_t bytes = 0;
  for (auto _ : state) {
    const CatalogueScan scan = ScanCatalogue(kCatalogue, star);
    if (!scan.read_well) state.SkipWithError("catalogue not read");
    benchmark::DoNotOptimize(scan.found);
    bytes += 3310546;
  }
  state.SetBytesProcessed(bytes);
}

void BM_StarNotInTheFile(benchmark::State& state) { Search(state, "TCRB"); }
void BM_StarNearTheEnd(benchmark::State& state) { Search(state, "SUUMA"); }

BENCHMARK(BM_StarNotInTheFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StarNearTheEnd)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
