// The memory the process may still obtain: the least that the system's
// available memory, the process's limits and its cgroup's limit leave.
#include "platform/host.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::kNoMemoryLimit;
using platform::MemoryFigures;

// A limit leaves what is not yet used of it, and the smallest remainder wins. In the last row the
// system has 90 MB, the address space leaves 500 - 400 = 100, the data limit 300 - 250 = 50 and
// the cgroup 2000 - 1930 = 70, so 50 MB is expected.
TEST(MemoryHeadroom, TheTightestBoundWins) {
  constexpr uint64_t MB = 1 << 20;
  const struct {
    const char* what;
    // Fields a row leaves out keep their defaults and so put no bound on the result.
    MemoryFigures figures;
    uint64_t headroom;
  } cases[] = {
      {"nothing known", {}, kNoMemoryLimit},
      {"the system only", {.available = 900 * MB}, 900 * MB},
      {"an address-space limit",
       {.available = 900 * MB, .address_limit = 500 * MB, .address_used = 300 * MB},
       200 * MB},
      {"a data limit",
       {.available = 900 * MB, .data_limit = 400 * MB, .data_used = 100 * MB},
       300 * MB},
      {"a cgroup limit",
       {.available = 900 * MB, .group_limit = 1000 * MB, .group_used = 950 * MB},
       50 * MB},
      {"a limit already passed", {.address_limit = 100 * MB, .address_used = 120 * MB}, 0},
      {"all at once",
       {.available = 90 * MB, .address_limit = 500 * MB, .address_used = 400 * MB,
        .data_limit = 300 * MB, .data_used = 250 * MB, .group_limit = 2000 * MB,
        .group_used = 1930 * MB},
       50 * MB},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::MemoryHeadroom(c.figures), c.headroom) << c.what;
}

TEST(MemoryHeadroom, TheProcessSeesItsOwnUse) {
  // 64 MiB taken and touched show in the figures the headroom is made of.
  const MemoryFigures before = platform::CurrentMemoryFigures();
  constexpr size_t kBlock = 64u << 20;
  std::vector<unsigned char> block(kBlock, 1);
  const MemoryFigures during = platform::CurrentMemoryFigures();
  EXPECT_GE(during.address_used, before.address_used + kBlock / 2) << "VmSize before " << before.address_used;
  EXPECT_GE(during.data_used, before.data_used + kBlock / 2) << "VmData before " << before.data_used;
  EXPECT_EQ(block[kBlock - 1], 1);
}

}  // namespace
