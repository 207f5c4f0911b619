// Anonymous memory that grows without copying: the block's pages are moved
// or extended by the kernel, so growing never holds an old and a new copy
// at once, and only the pages written so far take up memory.
#pragma once
#include <cstddef>

namespace platform {

struct MemoryBlock {
  void* data = nullptr;
  size_t bytes = 0;  // a whole number of pages
};

// Makes the block at least `bytes` long, keeping its contents (it may move).
// False when the host refuses; the block is unchanged then.
bool GrowMemoryBlock(MemoryBlock& block, size_t bytes);
// Gives the whole block back; it is empty afterwards.
void ReleaseMemoryBlock(MemoryBlock& block);

}  // namespace platform
