// Buffered line reading of text files. The buffer is refilled with large
// reads; each refill is searched once for the 1Ah end-of-text mark, and the
// valid text is cut there, so the line search never sees it.
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/long_line.h"

namespace platform {
namespace {

constexpr size_t kBufferBytes = 256 * 1024;
constexpr int kNotOpenForInput = 104;
constexpr char kEndOfTextMark = 0x1A;

// Moves the unconsumed bytes to the front and reads more after them.
// False when nothing could be added (end, mark or read error).
bool Refill(TextFile& file) {
  if (file.eof || file.at_mark) return false;
  if (file.start > 0) {
    const size_t kept = file.end - file.start;
    if (kept > 0) std::memmove(file.buffer.data(), file.buffer.data() + file.start, kept);
    file.start = 0;
    file.end = kept;
  }
  if (file.end == file.buffer.size()) return false;  // full: the caller cuts the line
  ssize_t got;
  do {
    got = ::read(file.fd, file.buffer.data() + file.end, file.buffer.size() - file.end);
  } while (got < 0 && errno == EINTR);
  if (got < 0) {
    file.io_error = errno;
    file.eof = true;
    return false;
  }
  if (got == 0) {
    file.eof = true;
    return false;
  }
  file.file_offset += static_cast<uint64_t>(got);
  char* fresh = file.buffer.data() + file.end;
  if (const void* mark = std::memchr(fresh, kEndOfTextMark, static_cast<size_t>(got))) {
    // The text ends at the mark: the bytes after it are never returned, and
    // the position no longer counts them as read ahead.
    const size_t valid = static_cast<size_t>(static_cast<const char*>(mark) - fresh);
    file.file_offset -= static_cast<uint64_t>(got) - valid;
    got = static_cast<ssize_t>(valid);
    file.at_mark = true;
  }
  file.end += static_cast<size_t>(got);
  return got > 0;
}

// Drops the line end's CR of a CR LF pair.
std::string_view WithoutCarriageReturn(const char* begin, size_t length) {
  if (length > 0 && begin[length - 1] == '\r') --length;
  return {begin, length};
}

}  // namespace

bool OpenTextFile(TextFile& file, std::string_view name) {
  CloseTextFile(file);
  file = TextFile{};
  const std::string path = HostPath(name);
  if (path.empty()) {
    file.io_error = ENOENT;
    return false;
  }
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);  // a pipe must not block
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    file.io_error = errno;
    return false;
  }
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    // Directories, devices and pipes are no text files (a pipe could block).
    file.io_error = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return false;
  }
  file.fd = fd;
  file.buffer.resize(kBufferBytes);
  return true;
}

void CloseTextFile(TextFile& file) {
  if (file.fd >= 0) ::close(file.fd);
  file.fd = -1;
  file.start = file.end = 0;
  file.eof = true;
}

bool IsOpen(const TextFile& file) { return file.fd >= 0; }

bool ReadTextLine(TextFile& file, std::string_view& line) {
  if (file.fd < 0) {
    file.io_error = kNotOpenForInput;
    return false;
  }
  size_t searched = 0;  // bytes after start already known to hold no LF
  for (;;) {
    const char* begin = file.buffer.data() + file.start;
    const size_t available = file.end - file.start;
    if (const void* lf = std::memchr(begin + searched, '\n', available - searched)) {
      const size_t length = static_cast<size_t>(static_cast<const char*>(lf) - begin);
      file.start += length + 1;
      if (length <= kMaxLineBytes) {
        line = WithoutCarriageReturn(begin, length);
        return true;
      }
      line = std::string_view(begin, kMaxLineBytes);
      return true;
    }
    searched = available;
    if (available >= kMaxLineBytes) break;  // too long: cut it and skip the rest
    if (!Refill(file)) {
      if (available == 0) return false;
      // The last line has no line end.
      line = WithoutCarriageReturn(file.buffer.data() + file.start, file.end - file.start);
      file.start = file.end;
      return true;
    }
  }
  // A line longer than kMaxLineBytes: keep its first part in long_line, so
  // the view survives the refills that skip the rest of it.
  KeepHeadSkipToLineFeed(file.buffer.data(), file.start, file.end, kMaxLineBytes, file.long_line,
                         [&file] { return Refill(file); });
  line = file.long_line;
  return true;
}

int64_t TextFilePosition(TextFile& file) {
  if (file.fd < 0) {
    file.io_error = kNotOpenForInput;
    return 0;
  }
  return static_cast<int64_t>(file.file_offset - (file.end - file.start));
}

int64_t TextFileBytes(TextFile& file) {
  if (file.fd < 0) {
    file.io_error = kNotOpenForInput;
    return 0;
  }
  struct stat info;
  if (::fstat(file.fd, &info) != 0) {
    file.io_error = errno;
    return 0;
  }
  return static_cast<int64_t>(info.st_size);
}

}  // namespace platform
