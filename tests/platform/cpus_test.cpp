// The CPUs a search may use: the affinity mask, lowered by a cgroup quota.
#include "platform/cpus.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <thread>

namespace {

TEST(UsableCpus, AffinityAndQuota) {
  struct Case {
    unsigned affinity;
    long long quota_us, period_us;
    unsigned want;
  };
  // The quota is divided by the period and rounded up, and the smaller of that and the affinity
  // wins: 150000 / 100000 gives 2, 20000 / 100000 gives 1. A quota of 0 or -1 sets no limit, and
  // an affinity of 0 leaves the quota to decide, or 1 without one.
  for (const Case& c : {Case{15, 0, 0, 15}, Case{2, 0, 0, 2}, Case{15, 200000, 100000, 2},
                        Case{15, 150000, 100000, 2}, Case{15, 20000, 100000, 1}, Case{2, 800000, 100000, 2},
                        Case{0, 0, 0, 1}, Case{0, 300000, 100000, 3}, Case{4, -1, 100000, 4}})
    EXPECT_EQ(platform::UsableCpusFrom(c.affinity, c.quota_us, c.period_us), c.want)
        << c.affinity << " CPUs, quota " << c.quota_us << " / " << c.period_us;
}

TEST(UsableCpus, CgroupV2CpuMax) {
  long long quota = 0, period = 0;
  EXPECT_FALSE(platform::ParseCpuMax("max 100000\n", quota, period));
  EXPECT_FALSE(platform::ParseCpuMax("", quota, period));
  EXPECT_FALSE(platform::ParseCpuMax("garbage", quota, period));
  EXPECT_FALSE(platform::ParseCpuMax("50000x 100000", quota, period));
  ASSERT_TRUE(platform::ParseCpuMax("250000 100000\n", quota, period));
  EXPECT_EQ(quota, 250000);
  EXPECT_EQ(period, 100000);
}

// A thread pinned to one CPU (as taskset pins a process) is given one worker.
TEST(UsableCpus, FollowsTheAffinityMask) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
  // CPU 0 may be outside the mask, and pinning to a CPU that is not allowed would fail.
  int first = 0;
  while (!CPU_ISSET(first, &allowed)) ++first;
  unsigned pinned = 0;
  // Pid 0 means the calling thread, so only this helper is pinned.
  std::thread([&] {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    if (sched_setaffinity(0, sizeof(one), &one) == 0) pinned = platform::UsableCpus();
  }).join();
  EXPECT_EQ(pinned, 1u);
  // A cgroup quota may lower the count below the mask, hence no equality.
  EXPECT_LE(platform::UsableCpus(), static_cast<unsigned>(CPU_COUNT(&allowed)));
}

}  // namespace
