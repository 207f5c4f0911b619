// Speed of the three observation readers on generated files:
//  - scanning a large VSOLJ file of many stars for one star that has 1 % of
//    the lines (bytes per second),
//  - files in which every line or record matches (observations per second),
//  - each with the progress rows shown and with them turned off, to see what
//    the bar and counts line written every ten lines cost.
// Files are generated once into a temporary directory and removed at exit.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

void Read(void (*reader)(), const std::string& file, int64_t& accepted) {
  StarQuery.CurrentDataFile = file;
  StarQuery.StarName = "SS CYG";
  StarQuery.JDStart = 0;
  StarQuery.JDEnd = 1e7L;
  ResetStore();
  reader();
  accepted += ObsList.MatchCount;
}

void Run(benchmark::State& bench, void (*reader)(), const std::string& file, int64_t bytes) {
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

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  platform::headless::StartForTest("");
  MakeFiles();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(files.dir, ignored);
  return 0;
}
