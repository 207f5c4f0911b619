// The processors the process may use: the affinity mask and the cgroup's
// CPU quota.
#include "platform/cpus.h"

#include <sched.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace platform {
namespace {

// The CPUs in the affinity mask; 0 when it cannot be read.
unsigned AffinityCpus() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) != 0) return 0;
  const int count = CPU_COUNT(&set);
  return count > 0 ? static_cast<unsigned>(count) : 0;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path);
  if (!in) return "";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// This process's cgroup path of the v2 hierarchy ("0::/path") or of the v1
// cpu controller ("N:cpu,cpuacct:/path"), from /proc/self/cgroup.
std::string CgroupPath(bool v2) {
  std::istringstream lines(FileText("/proc/self/cgroup"));
  std::string line;
  while (std::getline(lines, line)) {
    const size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    const std::string path = line.substr(second + 1);
    if (v2 && line.compare(0, first, "0") == 0 && controllers.empty()) return path;
    if (!v2) {
      std::istringstream names(controllers);
      std::string name;
      while (std::getline(names, name, ','))
        if (name == "cpu") return path;
    }
  }
  return "";
}

// The quota of the process's cgroup, v2 first: false when none is set.
bool CgroupQuota(long long& quota_us, long long& period_us) {
  const std::string v2 = CgroupPath(true);
  if (!v2.empty() && ParseCpuMax(FileText("/sys/fs/cgroup" + v2 + "/cpu.max").c_str(), quota_us, period_us))
    return true;
  const std::string v1 = CgroupPath(false);
  if (v1.empty()) return false;
  for (const std::string& root : {std::string("/sys/fs/cgroup/cpu,cpuacct"), std::string("/sys/fs/cgroup/cpu")}) {
    const std::string quota = FileText(root + v1 + "/cpu.cfs_quota_us");
    const std::string period = FileText(root + v1 + "/cpu.cfs_period_us");
    if (quota.empty() || period.empty()) continue;
    quota_us = std::atoll(quota.c_str());
    period_us = std::atoll(period.c_str());
    return quota_us > 0 && period_us > 0;
  }
  return false;
}

}  // namespace

bool ParseCpuMax(const char* text, long long& quota_us, long long& period_us) {
  char quota[32] = {};
  long long period = 0;
  if (std::sscanf(text, "%31s %lld", quota, &period) != 2 || period <= 0) return false;
  if (std::strcmp(quota, "max") == 0) return false;
  char* end = nullptr;
  const long long value = std::strtoll(quota, &end, 10);
  if (end == quota || *end != '\0' || value <= 0) return false;
  quota_us = value;
  period_us = period;
  return true;
}

unsigned UsableCpusFrom(unsigned affinity, long long quota_us, long long period_us) {
  unsigned cpus = affinity;
  if (quota_us > 0 && period_us > 0) {
    // A quota of 1.5 CPUs lets 2 workers share it; one of 0.2 still gets one.
    const long long whole = (quota_us + period_us - 1) / period_us;
    if (cpus == 0 || static_cast<unsigned long long>(whole) < cpus) cpus = static_cast<unsigned>(whole);
  }
  return cpus == 0 ? 1 : cpus;
}

unsigned UsableCpus() {
  unsigned affinity = AffinityCpus();
  if (affinity == 0) affinity = std::thread::hardware_concurrency();
  long long quota_us = 0, period_us = 0;
  if (!CgroupQuota(quota_us, period_us)) quota_us = period_us = 0;
  return UsableCpusFrom(affinity, quota_us, period_us);
}

}  // namespace platform
