// Facts about the host: its name and the memory the process may still obtain.
#include "platform/host.h"

#include <sys/resource.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace platform {
namespace {

// PRETTY_NAME of /etc/os-release, without its quotes; empty when absent.
std::string DistributionName() {
  std::ifstream file("/etc/os-release");
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
    std::string value = line.substr(12);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    return value;
  }
  return {};
}

// The value in kB after `key` in a /proc file of "Key: value kB" lines, in
// bytes; `fallback` when the key is missing.
uint64_t ProcKilobytes(const char* path, const std::string& key, uint64_t fallback) {
  std::ifstream file(path);
  std::string name;
  uint64_t kilobytes = 0;
  while (file >> name) {
    if (name == key && file >> kilobytes) return kilobytes * 1024;
    file.ignore(4096, '\n');
  }
  return fallback;
}

uint64_t Limit(int resource) {
  struct rlimit limit = {};
  if (::getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kNoMemoryLimit;
  return static_cast<uint64_t>(limit.rlim_cur);
}

// A number from a cgroup file; false for "max" or a file that is missing.
bool GroupNumber(const std::string& path, uint64_t& value) {
  std::ifstream file(path);
  return static_cast<bool>(file >> value);
}

// The tightest memory limit of the process's cgroup and the ones above it
// (the unified hierarchy's memory.max or the memory controller's
// limit_in_bytes), with the usage of the cgroup that sets it.
void GroupLimit(MemoryFigures& figures) {
  std::ifstream membership("/proc/self/cgroup");
  std::string line;
  while (std::getline(membership, line)) {
    const size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    std::string root, limit_file, usage_file;
    if (controllers.empty()) {
      root = "/sys/fs/cgroup";
      limit_file = "/memory.max";
      usage_file = "/memory.current";
    } else if (controllers == "memory") {
      root = "/sys/fs/cgroup/memory";
      limit_file = "/memory.limit_in_bytes";
      usage_file = "/memory.usage_in_bytes";
    } else {
      continue;
    }
    // From the process's own cgroup up to the root of the hierarchy.
    for (std::string path = line.substr(second + 1);; path.resize(path.rfind('/'))) {
      if (path == "/") path.clear();
      uint64_t limit = 0, used = 0;
      if (GroupNumber(root + path + limit_file, limit) && limit < figures.group_limit &&
          GroupNumber(root + path + usage_file, used)) {
        figures.group_limit = limit;
        figures.group_used = used;
      }
      if (path.empty() || path.rfind('/') == std::string::npos) break;
    }
  }
}

uint64_t Left(uint64_t limit, uint64_t used) { return used >= limit ? 0 : limit - used; }

}  // namespace

std::string HostSystemDescription() {
  struct utsname names;
  std::string text = "Linux";
  if (::uname(&names) == 0) text = std::string(names.sysname) + " " + names.release;
  const std::string distribution = DistributionName();
  if (!distribution.empty()) text += " (" + distribution + ")";
  return text;
}

uint64_t MemoryHeadroom(const MemoryFigures& figures) {
  return std::min({figures.available, Left(figures.address_limit, figures.address_used),
                   Left(figures.data_limit, figures.data_used),
                   Left(figures.group_limit, figures.group_used)});
}

MemoryFigures CurrentMemoryFigures() {
  MemoryFigures figures;
  figures.available = ProcKilobytes("/proc/meminfo", "MemAvailable:", kNoMemoryLimit);
  figures.address_limit = Limit(RLIMIT_AS);
  figures.data_limit = Limit(RLIMIT_DATA);
  figures.address_used = ProcKilobytes("/proc/self/status", "VmSize:", 0);
  figures.data_used = ProcKilobytes("/proc/self/status", "VmData:", 0);
  GroupLimit(figures);
  return figures;
}

uint64_t AvailableMemoryBytes() { return MemoryHeadroom(CurrentMemoryFigures()); }

std::string ProgramDirectory() {
  char buffer[4096];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  const std::string path(buffer, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace platform
