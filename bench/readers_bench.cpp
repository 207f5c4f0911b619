// Speed of the three observation readers on generated files:
//  - scanning a large VSOLJ file of many stars for one star that has 1 % of
//    the lines (bytes per second),
//  - files in which every line or record matches (observations per second),
//  - each with the progress rows shown and with them turned off, to see what
//    the bar and counts line written every ten lines cost.
// Then, outside the benchmark loop: the scan of the 1 % file against
// `grep -c` on the same file in the same run (medians of alternating runs),
// and the peak memory of the store (growth of the peak resident size over
// 48 bytes an observation) at several counts, each in a fresh child process.
// Files are generated once into a temporary directory and removed at exit.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "observations/dbf_reader.h"
#include "observations/raw_reader.h"
#include "observations/scanner.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "observations/txt_reader.h"
#include "platform/headless.h"

namespace {

constexpr int64_t kScanFileBytes = 100LL * 1000 * 1000;
constexpr int kMatchingLines = 1000000;

const char* const kOtherStars[] = {"CYGCH", "AQLETA", "R LEO", "CEPMU", "CASRZ", "UMAZ",
                                   "CYGKHI", "T CRB", "ORIBETA", "HERG"};

static struct {
  std::filesystem::path dir;
  std::string scan_txt, all_txt, all_raw, all_dbf;
  int64_t scan_bytes = 0;
} files = {};

std::string Path(const char* name) { return (files.dir / name).string(); }

// A VSOLJ line of the star (days 0-999 from 2000 Jan 1) with a varying magnitude.
std::string TxtLine(const char* star, int i) {
  char line[96];
  std::snprintf(line, sizeof line, "%s %04d%02d%02d.%04d %d ABC\r\n", star, 2000 + (i / 336) % 20,
                1 + (i / 28) % 12, 1 + i % 28, (i * 37) % 10000, 80 + i % 60);
  return line;
}

void MakeFiles() {
  char pattern[] = "/tmp/meridan-bench-XXXXXX";
  files.dir = ::mkdtemp(pattern);

  files.scan_txt = Path("scan.txt");
  {
    std::ofstream out(files.scan_txt, std::ios::binary);
    std::string block;
    for (int i = 0; static_cast<int64_t>(out.tellp()) < kScanFileBytes; ++i) {
      block.clear();
      for (int j = 0; j < 1000; ++j) {
        const int n = i * 1000 + j;
        const char* star = n % 100 != 0 ? kOtherStars[n % 10] : n % 200 == 0 ? "CYGSS" : "SS CYG";
        block += TxtLine(star, n);
      }
      out << block;
    }
    files.scan_bytes = static_cast<int64_t>(out.tellp());
  }

  files.all_txt = Path("all.txt");
  {
    std::ofstream out(files.all_txt, std::ios::binary);
    for (int i = 0; i < kMatchingLines; ++i) out << TxtLine(i % 2 ? "CYGSS" : "SS CYG", i);
  }

  files.all_raw = Path("all.raw");
  {
    std::ofstream out(files.all_raw, std::ios::binary);
    char line[96];
    for (int i = 0; i < kMatchingLines; ++i) {
      std::snprintf(line, sizeof line, "             %-10s       %07d.%04d   %4.1f %-9s%-5s\r\n",
                    "SS CYG", 2450000 + i / 100, (i * 37) % 10000, 8.0 + (i % 60) / 10.0,
                    i % 7 ? "" : "CV", "ABC");
      out << line;
    }
  }

  files.all_dbf = Path("all.dbf");
  {
    std::ofstream out(files.all_dbf, std::ios::binary);
    std::string header(225, '\0');
    header[0] = 3;
    header[8] = static_cast<char>(225);
    header[10] = 47;
    out << header;
    char record[64];
    for (int i = 0; i < kMatchingLines; ++i) {
      std::snprintf(record, sizeof record, " ABC          %-12s %12.4f%6.1f  ", "SS CYG",
                    2450000 + i / 100 + ((i * 37) % 10000) / 10000.0, 8.0 + (i % 60) / 10.0);
      out.write(record, 47);
    }
    out << '\x1A';
  }
}

void Read(ObservationReader reader, const std::string& file, int64_t& accepted) {
  StarQuery.CurrentDataFile = file;
  StarQuery.StarName = "SS CYG";
  StarQuery.JDStart = 0;
  StarQuery.JDEnd = 1e7L;
  ResetStore();
  reader(file, CurrentQuery());
  accepted += ObsList.MatchCount;
}

void Run(benchmark::State& bench, ObservationReader reader, const std::string& file, int64_t bytes) {
  SetReadProgressShown(bench.range(0) != 0);
  int64_t accepted = 0;
  for (auto _ : bench) Read(reader, file, accepted);
  SetReadProgressShown(true);
  bench.SetItemsProcessed(accepted);
  bench.SetBytesProcessed(bytes * static_cast<int64_t>(bench.iterations()));
  bench.counters["matches"] = static_cast<double>(ObsList.MatchCount);
}

int64_t SizeOf(const std::string& file) {
  return static_cast<int64_t>(std::filesystem::file_size(file));
}

void BM_TxtScanOnePercent(benchmark::State& bench) {
  Run(bench, ReadTxtFile, files.scan_txt, files.scan_bytes);
}
void BM_TxtAllMatch(benchmark::State& bench) {
  Run(bench, ReadTxtFile, files.all_txt, SizeOf(files.all_txt));
}
void BM_RawAllMatch(benchmark::State& bench) {
  Run(bench, ReadRawFile, files.all_raw, SizeOf(files.all_raw));
}
void BM_DbfAllMatch(benchmark::State& bench) {
  Run(bench, ReadDbfFile, files.all_dbf, SizeOf(files.all_dbf));
}

// Argument: 1 with the progress rows, 0 with them off.
BENCHMARK(BM_TxtScanOnePercent)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TxtAllMatch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawAllMatch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DbfAllMatch)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reader's scan of the 1 % file (progress rows shown, as in the program)
// against grep -c of the star's lines in both name forms and of one fixed
// word, alternating, 9 runs each.
void CompareWithGrep() {
  const std::string file = files.scan_txt;
  // Not to /dev/null: GNU grep stops at the first match when it sees that.
  const std::string out = (files.dir / "grep.out").string();
  const std::string both = "grep -c -e CYGSS -e 'SS CYG' " + file + " >" + out;
  const std::string word = "grep -c CYGSS " + file + " >" + out;
  std::vector<double> scan, grep_both, grep_word;
  int64_t accepted = 0;
  for (int run = 0; run < 9; ++run) {
    scan.push_back(Seconds([&] { Read(ReadTxtFile, file, accepted); }));
    grep_both.push_back(Seconds([&] { (void)!std::system(both.c_str()); }));
    grep_word.push_back(Seconds([&] { (void)!std::system(word.c_str()); }));
  }
  const double s = Median(scan), b = Median(grep_both), w = Median(grep_word);
  std::printf("\nScan of %.0f MB for one star (1 %% of the lines), medians of 9 alternating runs:\n",
              static_cast<double>(files.scan_bytes) / 1e6);
  std::printf("  TXT reader                     %7.1f ms\n", s * 1e3);
  std::printf("  grep -c -e CYGSS -e 'SS CYG'   %7.1f ms   reader / grep = %.2f\n", b * 1e3, s / b);
  std::printf("  grep -c CYGSS                  %7.1f ms   reader / grep = %.2f\n", w * 1e3, s / w);
}

uint64_t StatusKilobytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string name;
  uint64_t kilobytes = 0;
  while (status >> name) {
    if (name == key && status >> kilobytes) return kilobytes;
    status.ignore(4096, '\n');
  }
  return 0;
}

// In a child process: the growth of the peak resident size while `fill`
// runs, in kB, through a pipe; 0 when it could not be measured.
uint64_t PeakGrowthKilobytes(const std::function<void()>& fill) {
  int channel[2];
  if (::pipe(channel) != 0) return 0;
  const pid_t child = ::fork();
  if (child == 0) {
    ReleaseStore();
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const uint64_t before = StatusKilobytes("VmRSS:");
    fill();
    const uint64_t growth = StatusKilobytes("VmHWM:") - before;
    (void)!::write(channel[1], &growth, sizeof growth);
    std::_Exit(0);
  }
  ::close(channel[1]);
  uint64_t growth = 0;
  if (::read(channel[0], &growth, sizeof growth) != sizeof growth) growth = 0;
  ::close(channel[0]);
  ::waitpid(child, nullptr, 0);
  return growth;
}

void FillStore(int64_t count) {
  ResetStore();
  BeginList();
  for (int64_t i = 0; i < count && !StoreMemoryShort(); ++i) {
    Spare().ObsJD = 2450000 + static_cast<long double>(i) / 100;
    AcceptObservation("ABC", ' ', 8 + static_cast<long double>(i % 60) / 10);
  }
  CloseList();
}

void ReportPeaks() {
  std::printf("\nPeak memory of the store (growth of the peak resident size, fresh process):\n");
  const auto report = [](const char* what, int64_t count, uint64_t kilobytes) {
    const double data = static_cast<double>(count) * sizeof(ObsRecord);
    std::printf("  %-34s %10lld obs  peak %9.1f MB  data %9.1f MB  peak / data = %.3f\n", what,
                static_cast<long long>(count), kilobytes * 1024.0 / 1e6, data / 1e6,
                kilobytes * 1024.0 / data);
  };
  for (const int64_t count : {int64_t{100000}, int64_t{1048575}, int64_t{1048576},
                              int64_t{1000000}, int64_t{10000000}})
    report("store filled directly", count, PeakGrowthKilobytes([count] { FillStore(count); }));
  int64_t accepted = 0;
  report("TXT reading of 1,000,000 lines", kMatchingLines,
         PeakGrowthKilobytes([&accepted] { Read(ReadTxtFile, files.all_txt, accepted); }));
  report("DBF reading of 1,000,000 records", kMatchingLines,
         PeakGrowthKilobytes([&accepted] { Read(ReadDbfFile, files.all_dbf, accepted); }));
}

}  // namespace

int main(int argc, char** argv) {
  return BenchmarkMain(argc, argv, MakeFiles, [] {
    CompareWithGrep();
    ReportPeaks();
  }, files.dir);
}
