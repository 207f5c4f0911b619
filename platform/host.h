// Facts about the host system.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// One line naming the operating system and kernel, for example
// "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))".
std::string HostSystemDescription();

constexpr uint64_t kNoMemoryLimit = UINT64_MAX;

// What bounds the memory the process may still obtain: the system's
// available memory, and each limit with what already counts against it
// (kNoMemoryLimit where there is none or it cannot be read).
struct MemoryFigures {
  uint64_t available = kNoMemoryLimit;     // MemAvailable of the system
  uint64_t address_limit = kNoMemoryLimit;  // RLIMIT_AS
  uint64_t address_used = 0;                // the process's address space (VmSize)
  uint64_t data_limit = kNoMemoryLimit;     // RLIMIT_DATA
  uint64_t data_used = 0;                   // its private writable memory (VmData)
  uint64_t group_limit = kNoMemoryLimit;    // the tightest memory.max of its cgroups
  uint64_t group_used = 0;                  // what that cgroup uses
};

// The least that any of the bounds leaves; 0 when one is used up.
uint64_t MemoryHeadroom(const MemoryFigures& figures);
MemoryFigures CurrentMemoryFigures();

// Memory the process may still obtain, in bytes: MemoryHeadroom of the
// current figures (kNoMemoryLimit when the host says nothing).
uint64_t AvailableMemoryBytes();

// The directory holding the running program's executable, as a host path
// ending in '/'; empty when the system does not say.
std::string ProgramDirectory();

}  // namespace platform
