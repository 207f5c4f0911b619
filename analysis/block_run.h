// The one way work is spread over worker threads: blocks of work taken in
// order by the workers while the calling thread receives each finished block
// in block order and keeps its own duties (a window alive) meanwhile.
#pragma once
#include <cstdint>
#include <functional>

// Runs work(block) for blocks 0 ... blocks - 1 on `threads` worker threads
// (at most one a block), each block taken by the next free worker, while the
// calling thread hands each finished block to `deliver` (when given) in
// block order as soon as it and every block before it are done. While the
// next block is not done, `waiting` (when given) is called on the calling
// thread every 20 ms. Whatever `deliver`, `waiting` or a worker throws stops
// and joins every worker before it reaches the caller.
using BlockWork = std::function<void(int32_t block)>;
void RunBlocks(int32_t blocks, unsigned threads, const BlockWork& work, const BlockWork& deliver,
               const std::function<void()>& waiting = {});
