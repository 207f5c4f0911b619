// Facts about the host: its name and the memory still available.
#include "platform/host.h"

#include <sys/utsname.h>
#include <unistd.h>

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

}  // namespace

std::string HostSystemDescription() {
  struct utsname names;
  std::string text = "Linux";
  if (::uname(&names) == 0) text = std::string(names.sysname) + " " + names.release;
  const std::string distribution = DistributionName();
  if (!distribution.empty()) text += " (" + distribution + ")";
  return text;
}

uint64_t AvailableMemoryBytes() {
  std::ifstream file("/proc/meminfo");
  std::string key;
  uint64_t kilobytes = 0;
  std::string unit;
  while (file >> key >> kilobytes >> unit) {
    if (key == "MemAvailable:") return kilobytes * 1024;
  }
  return 0;
}

std::string ProgramDirectory() {
  char buffer[4096];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return {};
  const std::string path(buffer, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace platform
