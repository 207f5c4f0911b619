// Trial periods, centring, result lines and the threaded run of a search.
#include "analysis/period_search.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "analysis/samples.h"
#include "core/number_text.h"

namespace {

constexpr int32_t kBlockPeriods = 8;  // trial periods a worker takes at a time
constexpr std::chrono::milliseconds kWaitingSlice{20};  // between calls of `waiting`

// The shared state of one run: blocks are claimed in order and marked done.
struct SearchRun {
  int32_t count = 0;
  int32_t blocks = 0;
  const PeriodBlock* compute = nullptr;
  std::vector<PeriodValue> values;
  std::vector<uint8_t> done;  // per block, guarded by mutex
  std::atomic<int32_t> next_block{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable ready;
  std::exception_ptr failure;
};

void Work(SearchRun& run) {
  for (;;) {
    if (run.stop.load(std::memory_order_relaxed)) return;
    const int32_t block = run.next_block.fetch_add(1);
    if (block >= run.blocks) return;
    const int32_t first = block * kBlockPeriods + 1;
    const int32_t last = std::min(run.count, first + kBlockPeriods - 1);
    try {
      (*run.compute)(first, last, run.values.data() + (first - 1));
    } catch (...) {
      std::lock_guard<std::mutex> lock(run.mutex);
      if (!run.failure) run.failure = std::current_exception();
      run.stop = true;
      run.ready.notify_all();
      return;
    }
    std::lock_guard<std::mutex> lock(run.mutex);
    run.done[static_cast<size_t>(block)] = 1;
    run.ready.notify_all();
  }
}

// Joins the workers however the delivering loop is left.
struct Workers {
  SearchRun& run;
  std::vector<std::thread> threads;
  ~Workers() {
    run.stop = true;
    for (std::thread& t : threads) t.join();
  }
};

}  // namespace

long double TrialPeriod(const PeriodGrid& grid, int32_t i) {
  // For a whole-day range the product is a whole number below 2^45, held
  // exactly by the 64-bit mantissa: the periods of whole-day searches are
  // those of an integer product.
  return grid.Shortest + (grid.Range * i) / grid.IntervalCount;
}

bool WholeDayRange(const PeriodGrid& grid) {
  return grid.Range >= 0 && grid.Range < 2147483648.0L && grid.Range == Int(grid.Range);
}

long double CentredJD(long double jd, long double mean_jd) { return jd - mean_jd; }

long double CentredMagnitude(long double magnitude, long double mean_mag) {
  if (!IsOrdinaryEstimate(magnitude)) return NoMagnitude;
  return magnitude - mean_mag;
}

std::string SpectrumHeader(const PeriodGrid& grid) {
  const std::string range = WholeDayRange(grid) ? IntText(Trunc(grid.Range)) : ExpText(grid.Range);
  return ExpText(grid.Shortest) + "\r\n" + range + "\r\n" + IntText(grid.IntervalCount) + "\r\n";
}

std::string ThetaLine(long double theta) { return RealText(theta, 5, 4) + "\r\n"; }

std::string PowerLine(long double power) { return RealText(power, 6, 3) + "\r\n"; }

void RunPeriodSearch(int32_t count, unsigned threads, const PeriodBlock& compute, const PeriodDelivery& deliver,
                     const std::function<void()>& waiting) {
  if (count <= 0) return;
  SearchRun run;
  run.count = count;
  run.blocks = (count + kBlockPeriods - 1) / kBlockPeriods;
  run.compute = &compute;
  run.values.resize(static_cast<size_t>(count));
  run.done.assign(static_cast<size_t>(run.blocks), 0);
  if (threads == 0) threads = 1;
  threads = std::min<unsigned>(threads, static_cast<unsigned>(run.blocks));

  Workers workers{run, {}};
  workers.threads.reserve(threads);
  for (unsigned k = 0; k < threads; ++k) workers.threads.emplace_back(Work, std::ref(run));

  for (int32_t block = 0; block < run.blocks; ++block) {
    for (;;) {
      std::unique_lock<std::mutex> lock(run.mutex);
      const auto there = [&] { return run.done[static_cast<size_t>(block)] != 0 || run.failure; };
      if (!waiting) {
        run.ready.wait(lock, there);
      } else if (!run.ready.wait_for(lock, kWaitingSlice, there)) {
        lock.unlock();
        waiting();
        continue;
      }
      if (run.failure) std::rethrow_exception(run.failure);
      break;
    }
    const int32_t first = block * kBlockPeriods + 1;
    const int32_t last = std::min(count, first + kBlockPeriods - 1);
    for (int32_t i = first; i <= last; ++i) deliver(i, run.values[static_cast<size_t>(i - 1)]);
  }
}
