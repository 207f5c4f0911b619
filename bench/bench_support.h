// What the benchmark programs share: timing one run, the median of runs, and
// the main that makes the input files, runs the benchmarks, then the extra
// comparisons (unless a --benchmark_filter chose only some benchmarks, as for
// profiling), and removes the files.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless.h"

inline double Seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

inline int BenchmarkMain(int argc, char** argv, const std::function<void()>& make_files,
                         const std::function<void()>& extras, const std::filesystem::path& files_dir) {
  bool all = true;
  for (int i = 1; i < argc; ++i) all = all && std::string(argv[i]).rfind("--benchmark_filter", 0) != 0;
  benchmark::Initialize(&argc, argv);
  platform::headless::StartForTest("");
  make_files();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (all) extras();
  std::error_code ignored;
  std::filesystem::remove_all(files_dir, ignored);
  return 0;
}
