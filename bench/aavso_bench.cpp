// Speed of the AAVSO readers on generated files in the download's standard
// order (18 comma-separated fields, some comments quoted):
//  - scanning a 100 MB download of many stars for one star that has 1 % of
//    the lines (bytes per second), against grep -c of the star's name on the
//    same file in the same run;
//  - a download and an Extended Format report in which every line matches
//    (observations per second);
//  - each with the progress rows shown and with them turned off.
// Files are generated once into a temporary directory and removed at exit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "observations/aavso_reader.h"
#include "observations/scanner.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/headless.h"

namespace {

constexpr int64_t kScanFileBytes = 100LL * 1000 * 1000;
constexpr int kMatchingLines = 1000000;

const char* const kOtherStars[] = {"CH Cyg", "eta Aql", "R Leo", "miu Cep", "RZ Cas",
                                   "Z UMa", "chi Cyg", "T CrB", "bet Ori", "g Her"};

static struct {
  std::filesystem::path dir;
  std::string scan_csv, all_csv, all_extended;
  int64_t scan_bytes = 0;
} files = {};

// A download line of the star with a varying time, magnitude and band; every
// seventh carries a quoted comment with a comma in it.
std::string DownloadLine(const char* star, int i) {
  static const char* const kBands[] = {"Vis.", "V", "B", "Vis.", "R"};
  char line[256];
  std::snprintf(line, sizeof line, "%d.%05d,%s%.1f,,,%s,ABC,%s,123,119,SB040314,%s,No,,%s,,,,%s\n",
                2450000 + i / 100, (i * 37) % 100000, i % 23 == 0 ? "<" : "", 8.0 + (i % 60) / 10.0,
                kBands[i % 5], i % 3 == 0 ? "B" : "", i % 7 == 0 ? "\"hazy, low\"" : "",
                i % 11 == 0 ? "G" : "P", star);
  return line;
}

void MakeFiles() {
  char pattern[] = "/tmp/meridan-aavso-bench-XXXXXX";
  files.dir = ::mkdtemp(pattern);

  files.scan_csv = (files.dir / "scan.csv").string();
  {
    std::ofstream out(files.scan_csv, std::ios::binary);
    std::string block;
    for (int i = 0; static_cast<int64_t>(out.tellp()) < kScanFileBytes; ++i) {
      block.clear();
      for (int j = 0; j < 1000; ++j) {
        const int n = i * 1000 + j;
        block += DownloadLine(n % 100 != 0 ? kOtherStars[n % 10] : "SS Cyg", n);
      }
      out << block;
    }
    files.scan_bytes = static_cast<int64_t>(out.tellp());
  }

  files.all_csv = (files.dir / "all.csv").string();
  {
    std::ofstream out(files.all_csv, std::ios::binary);
    for (int i = 0; i < kMatchingLines; ++i) out << DownloadLine("SS Cyg", i);
  }

  files.all_extended = (files.dir / "all.txt").string();
  {
    std::ofstream out(files.all_extended, std::ios::binary);
    out << "#TYPE=EXTENDED\n#OBSCODE=ABC\n#SOFTWARE=bench\n#DELIM=,\n#DATE=JD\n#OBSTYPE=CCD\n";
    char line[256];
    for (int i = 0; i < kMatchingLines; ++i) {
      std::snprintf(line, sizeof line,
                    "SS Cyg,%d.%05d,%.3f,0.002,V,NO,STD,108,-7.866,111,-7.651,1.1730,0,X42985AK,na\n",
                    2450000 + i / 100, (i * 37) % 100000, 8.0 + (i % 600) / 100.0);
      out << line;
    }
  }
}

void Read(ObservationReader reader, const std::string& file, int64_t& accepted) {
  StarQuery.CurrentDataFile = file;
  StarQuery.StarName = "SS CYG";
  StarQuery.Band = "";
  StarQuery.JDStart = 0;
  StarQuery.JDEnd = 1e7L;
  ResetStore();
  reader(file, CurrentQuery());
  accepted += ObsList.MatchCount;
}

void Run(benchmark::State& bench, ObservationReader reader, const std::string& file) {
  SetReadProgressShown(bench.range(0) != 0);
  int64_t accepted = 0;
  for (auto _ : bench) Read(reader, file, accepted);
  SetReadProgressShown(true);
  bench.SetItemsProcessed(accepted);
  bench.SetBytesProcessed(static_cast<int64_t>(std::filesystem::file_size(file)) *
                          static_cast<int64_t>(bench.iterations()));
  bench.counters["matches"] = static_cast<double>(ObsList.MatchCount);
}

void BM_DownloadScanOnePercent(benchmark::State& bench) { Run(bench, ReadAavsoDownload, files.scan_csv); }
void BM_DownloadAllMatch(benchmark::State& bench) { Run(bench, ReadAavsoDownload, files.all_csv); }
void BM_ExtendedAllMatch(benchmark::State& bench) { Run(bench, ReadAavsoExtended, files.all_extended); }

// Argument: 1 with the progress rows, 0 with them off.
BENCHMARK(BM_DownloadScanOnePercent)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DownloadAllMatch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExtendedAllMatch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reader's scan of the 1 % file (progress rows shown) against grep -c of
// the star's name, alternating, 9 runs each.
void CompareWithGrep() {
  // Not to /dev/null: GNU grep stops at the first match when it sees that.
  const std::string command =
      "grep -c 'SS Cyg' " + files.scan_csv + " >" + (files.dir / "grep.out").string();
  std::vector<double> scan, grep;
  int64_t accepted = 0;
  for (int run = 0; run < 9; ++run) {
    scan.push_back(Seconds([&] { Read(ReadAavsoDownload, files.scan_csv, accepted); }));
    grep.push_back(Seconds([&] { (void)!std::system(command.c_str()); }));
  }
  const double s = Median(scan), g = Median(grep);
  const double megabytes = static_cast<double>(files.scan_bytes) / 1e6;
  std::printf("\nScan of %.0f MB of download for one star (1 %% of the lines), medians of 9 alternating runs:\n",
              megabytes);
  std::printf("  download reader   %7.1f ms   %6.0f MB/s\n", s * 1e3, megabytes / s);
  std::printf("  grep -c 'SS Cyg'  %7.1f ms   %6.0f MB/s   reader / grep = %.2f\n", g * 1e3,
              megabytes / g, s / g);
}

}  // namespace

int main(int argc, char** argv) {
  return BenchmarkMain(argc, argv, MakeFiles, CompareWithGrep, files.dir);
}
