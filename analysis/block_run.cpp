// Blocks of work on worker threads, delivered in order.
#include "analysis/block_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Hands block numbers to worker threads through one atomic counter and delivers the finished
// blocks on the calling thread in ascending order. Workers mark a block done under the mutex and
// notify; the caller waits for the mark of its next block, so one that finishes early waits its
// turn. The first exception from a worker is kept and rethrown on the calling thread.
constexpr std::chrono::milliseconds kWaitingSlice{20};  // between calls of `waiting`

// The shared state of one run: blocks are claimed in order and marked done.
struct BlockRun {
  int32_t blocks = 0;
  const BlockWork* work = nullptr;
  std::vector<uint8_t> done;  // per block, guarded by mutex
  std::atomic<int32_t> next_block{0};
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable ready;
  std::exception_ptr failure;
};

void Work(BlockRun& run) {
  for (;;) {
    if (run.stop.load(std::memory_order_relaxed)) return;
    const int32_t block = run.next_block.fetch_add(1);
    if (block >= run.blocks) return;
    try {
      (*run.work)(block);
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
  BlockRun& run;
  std::vector<std::thread> threads;
  ~Workers() {
    run.stop = true;
    for (std::thread& t : threads) t.join();
  }
};

}  // namespace

void RunBlocks(int32_t blocks, unsigned threads, const BlockWork& work, const BlockWork& deliver,
               const std::function<void()>& waiting) {
  if (blocks <= 0) return;
  BlockRun run;
  run.blocks = blocks;
  run.work = &work;
  run.done.assign(static_cast<size_t>(blocks), 0);
  if (threads == 0) threads = 1;
  // With 3 blocks and 8 threads asked for, 3 are started.
  threads = std::min<unsigned>(threads, static_cast<unsigned>(blocks));

  // Declared after `run`, so destroyed before it: the threads are joined while the state they
  // refer to still exists.
  Workers workers{run, {}};
  workers.threads.reserve(threads);
  for (unsigned k = 0; k < threads; ++k) workers.threads.emplace_back(Work, std::ref(run));

  for (int32_t block = 0; block < blocks; ++block) {
    for (;;) {
      std::unique_lock<std::mutex> lock(run.mutex);
      const auto there = [&] { return run.done[static_cast<size_t>(block)] != 0 || run.failure; };
      if (!waiting) {
        run.ready.wait(lock, there);
      } else if (!run.ready.wait_for(lock, kWaitingSlice, there)) {
        // The mutex is released so that workers can mark blocks while `waiting` runs.
        lock.unlock();
        waiting();
        continue;
      }
      // Checked before delivery, so even a block already done is held back once a failure is seen.
      if (run.failure) std::rethrow_exception(run.failure);
      break;
    }
    if (deliver) deliver(block);
  }
}
