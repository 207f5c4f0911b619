// Facts about the host system.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// One line naming the operating system and kernel, for example
// "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))".
std::string HostSystemDescription();

// Memory still available to the process, in bytes, as the operating system
// reports it.
uint64_t AvailableMemoryBytes();

// The directory holding the running program's executable, as a host path
// ending in '/'; empty when the system does not say.
std::string ProgramDirectory();

}  // namespace platform
