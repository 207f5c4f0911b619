// Memory blocks as private anonymous mappings, grown with mremap.
#include "platform/memory_block.h"

#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

size_t RoundUpToPages(size_t bytes) {
  const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, 4097 becomes 8192 and 4096 stays.
  return (bytes + page - 1) / page * page;
}

}  // namespace

bool GrowMemoryBlock(MemoryBlock& block, size_t bytes) {
  if (bytes <= block.bytes) return true;
  const size_t grown = RoundUpToPages(bytes);
  // Near the top of size_t the rounding overflows to a small value, which would map less than
  // asked.
  if (grown < bytes) return false;  // the size wrapped
  void* data = block.data == nullptr
                   ? ::mmap(nullptr, grown, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                   : ::mremap(block.data, block.bytes, grown, MREMAP_MAYMOVE);
  if (data == MAP_FAILED) return false;
  // Set only after success, so a refused growth leaves the old mapping usable.
  block.data = data;
  block.bytes = grown;
  return true;
}

void ReleaseMemoryBlock(MemoryBlock& block) {
  if (block.data != nullptr) ::munmap(block.data, block.bytes);
  // Cleared so that a second release does nothing.
  block = MemoryBlock{};
}

}  // namespace platform
