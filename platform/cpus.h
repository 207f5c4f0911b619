// How many processors this process may use.
#pragma once

namespace platform {

// The CPUs the process may run on (its affinity mask, as taskset or a
// container's cpuset sets it), lowered to the whole CPUs of a cgroup CPU
// quota where one is set (cgroup v2 cpu.max, else v1 cfs_quota_us); at
// least 1.
unsigned UsableCpus();

// The same from the parts, for tests: `affinity` CPUs in the mask (0 when
// unknown), a quota of `quota_us` per `period_us` (quota_us <= 0: none).
unsigned UsableCpusFrom(unsigned affinity, long long quota_us, long long period_us);

// The quota of a cgroup v2 cpu.max text ("max 100000" or "50000 100000"):
// false when there is none.
bool ParseCpuMax(const char* text, long long& quota_us, long long& period_us);

}  // namespace platform
