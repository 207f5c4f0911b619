// Binary files over POSIX descriptors.
#include "platform/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

namespace platform {
namespace {

int OpenFlags(FileMode mode) {
  switch (mode) {
    // Not blocking: opening a named pipe then returns at once (and is refused
    // as no regular file) instead of waiting for a writer; reads of regular
    // files are not affected.
    // The same for writing: a pipe without a reader is refused at once
    // (ENXIO), one with a reader by the check after the open.
    case FileMode::Read: return O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    case FileMode::Create: return O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK;
    case FileMode::Append: return O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK;
    case FileMode::Replace: return O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW;
  }
  return O_RDONLY;
}

// The error for what a name holds when it is not a regular file.
int NotRegularError(const struct stat& info) { return S_ISDIR(info.st_mode) ? EISDIR : kNotRegularFile; }

}  // namespace

BinaryFile::~BinaryFile() {
  if (fd >= 0) AbandonBinaryFile(*this);
}

bool IsOpen(const BinaryFile& file) { return file.fd >= 0; }

bool OpenBinaryFile(BinaryFile& file, std::string_view name, FileMode mode) {
  if (file.fd >= 0) AbandonBinaryFile(file);
  file.mode = mode;
  file.error = 0;
  file.target = name.empty() || HasWildcards(name) ? std::string() : HostPath(name);
  file.temporary.clear();
  if (file.target.empty()) {
    file.error = name.empty() || HasWildcards(name) ? EINVAL : ENOENT;
    return false;
  }
  if (mode == FileMode::Replace) {
    struct stat info = {};
    if (::stat(file.target.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      file.error = NotRegularError(info);
      return false;
    }
    file.fd = CreateTemporary(file.target, OpenFlags(mode), file.temporary);
  } else {
    file.fd = ::open(file.target.c_str(), OpenFlags(mode), 0644);
  }
  if (file.fd < 0) {
    file.error = errno;
    file.temporary.clear();
    return false;
  }
  struct stat info = {};
  if (::fstat(file.fd, &info) != 0) {
    file.error = errno;  // what went wrong, not a kind of file
    AbandonBinaryFile(file);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    file.error = mode == FileMode::Read ? (S_ISDIR(info.st_mode) ? EISDIR : EINVAL) : NotRegularError(info);
    AbandonBinaryFile(file);
    return false;
  }
  return true;
}

int64_t ReadBlock(BinaryFile& file, void* into, size_t bytes) {
  if (file.fd < 0) {
    file.error = EBADF;
    return -1;
  }
  auto* to = static_cast<uint8_t*>(into);
  size_t got = 0;
  // One read may deliver less than asked, so the loop goes on until the block is full or a read
  // returns 0 at the end of the file. A read interrupted by a signal is repeated.
  while (got < bytes) {
    const ssize_t now = ::read(file.fd, to + got, bytes - got);
    if (now < 0 && errno == EINTR) continue;
    if (now < 0) {
      file.error = errno;
      return -1;
    }
    if (now == 0) break;
    got += static_cast<size_t>(now);
  }
  return static_cast<int64_t>(got);
}

bool WriteBlock(BinaryFile& file, const void* from, size_t bytes) {
  if (file.fd < 0) {
    file.error = EBADF;
    return false;
  }
  const auto* data = static_cast<const uint8_t*>(from);
  size_t written = 0;
  while (written < bytes) {
    const ssize_t now = ::write(file.fd, data + written, bytes - written);
    if (now < 0 && errno == EINTR) continue;
    // A write that accepts nothing sets no errno and could repeat forever, so it counts as a full
    // disk.
    if (now <= 0) {
      file.error = now < 0 ? errno : ENOSPC;
      return false;
    }
    written += static_cast<size_t>(now);
  }
  return true;
}

int64_t BinaryFileSize(BinaryFile& file) {
  struct stat info = {};
  if (file.fd < 0 || ::fstat(file.fd, &info) != 0) {
    file.error = file.fd < 0 ? EBADF : errno;
    return -1;
  }
  return static_cast<int64_t>(info.st_size);
}

bool SeekBinaryFile(BinaryFile& file, int64_t offset) {
  if (file.fd < 0 || ::lseek(file.fd, static_cast<off_t>(offset), SEEK_SET) < 0) {
    file.error = file.fd < 0 ? EBADF : errno;
    return false;
  }
  return true;
}

bool CloseBinaryFile(BinaryFile& file) {
  if (file.fd < 0) {
    file.error = EBADF;
    return false;
  }
  // An error left by any earlier operation, not just the last one, makes the close of a written
  // file fail. A Replace with a failed block is therefore never renamed over the target, even if
  // later blocks succeeded.
  bool ok = file.error == 0 || file.mode == FileMode::Read;
  // The data must be on disk before the rename; otherwise a crash could leave the target's name on
  // a file with missing contents.
  if (file.mode == FileMode::Replace && ok && ::fsync(file.fd) != 0) {
    file.error = errno;
    ok = false;
  }
  if (::close(file.fd) != 0 && file.mode != FileMode::Read) {
    // The first error is kept, since it is the cause.
    if (ok) file.error = errno;
    ok = false;
  }
  file.fd = -1;
  if (file.mode == FileMode::Replace) {
    // The temporary file lies in the target's directory, so the rename stays within one file
    // system and swaps the name in a single step.
    if (ok && std::rename(file.temporary.c_str(), file.target.c_str()) != 0) {
      file.error = errno;
      ok = false;
    }
    if (!ok) ::unlink(file.temporary.c_str());
    file.temporary.clear();
  }
  return ok;
}

// Leaves file.error alone, and clears the descriptor and the temporary name, so a second call or
// the destructor does nothing more.
void AbandonBinaryFile(BinaryFile& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
  if (!file.temporary.empty()) ::unlink(file.temporary.c_str());
  file.temporary.clear();
}

std::string ErrorText(int error_code) {
  if (error_code == kNotRegularFile) return "not a regular file";
  return error_code != 0 ? std::strerror(error_code) : "unknown error";
}

int AppendToFile(std::string_view name, std::string_view bytes) {
  BinaryFile file;
  if (!OpenBinaryFile(file, name, FileMode::Append)) return file.error;
  const int64_t before = BinaryFileSize(file);
  if (before < 0) return file.error;
  const bool written = WriteBlock(file, bytes) && ::fsync(file.fd) == 0;
  const int error = written ? 0 : file.error != 0 ? file.error : errno;
  if (!written) {
    // A full disk takes part of the bytes: the part is cut off again, so the
    // file never ends in half a line.
    if (::ftruncate(file.fd, static_cast<off_t>(before)) != 0) {
      // Nothing more can be done; the error below names the first failure.
    }
    AbandonBinaryFile(file);
    return error;
  }
  return CloseBinaryFile(file) ? 0 : file.error;
}

}  // namespace platform
