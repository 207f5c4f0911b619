// A limit on the size of the files this process writes, for as long as the
// value lives: a write past it fails with EFBIG as a write to a full disk
// fails with ENOSPC (the part that fits is written first), without needing
// a full disk.
#pragma once
#include <sys/resource.h>

#include <csignal>

namespace test_support {

struct FileSizeLimit {
  rlimit before = {};
  void (*handler)(int) = SIG_DFL;
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &before);
    handler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
    const rlimit now = {bytes, before.rlim_max};
    ::setrlimit(RLIMIT_FSIZE, &now);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
  }
};

}  // namespace test_support
