// Printer ports as spool files in the current directory.
#include "platform/printer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace platform {
namespace {

static struct {
  int port = 0;           // the port of the open job, 0 when none
  int fd = -1;
  bool regular = false;   // the spool is a regular file (it can be cut back)
  off_t length_before = 0;
  std::vector<uint8_t> job;
  std::string failure;
} printer = {};

std::string SpoolName(int port) { return "LPT" + std::to_string(port) + ".PRN"; }

bool Fail(const std::string& text) {
  printer.failure = text;
  return false;
}

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

void CloseSpool() {
  if (printer.fd >= 0) ::close(printer.fd);
  printer.fd = -1;
  printer.port = 0;
  printer.job.clear();
}

}  // namespace

bool PrinterReady(int port) {
  CloseSpool();
  printer.failure.clear();
  if (port < 1 || port > 2) return Fail("LPT" + std::to_string(port) + " is not a printer port");
  const std::string name = SpoolName(port);
  // Not blocking: a named pipe with nobody reading is refused below instead
  // of holding the program at the open.
  const int fd = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  struct stat info = {};
  if (fd < 0) {
    // A named pipe nobody reads does not open without blocking (ENXIO).
    const int error = errno;
    if (::stat(name.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) return Fail(name + " is " + KindOf(info.st_mode) + ", not a file");
    return Fail(name + ": " + std::strerror(error));
  }
  if (::fstat(fd, &info) != 0 || !(S_ISREG(info.st_mode) || S_ISCHR(info.st_mode))) {
    ::close(fd);
    return Fail(name + " is " + KindOf(info.st_mode) + ", not a file");
  }
  printer.fd = fd;
  printer.port = port;
  printer.regular = S_ISREG(info.st_mode);
  printer.length_before = printer.regular ? info.st_size : 0;
  return true;
}

bool PrinterSendByte(int port, uint8_t byte) {
  if (printer.fd < 0 || port != printer.port) return false;
  printer.job.push_back(byte);
  return true;
}

bool PrinterFlush() {
  if (printer.fd < 0) return true;
  const std::string name = SpoolName(printer.port);
  size_t done = 0;
  int error = 0;
  while (done < printer.job.size()) {
    const ssize_t written = ::write(printer.fd, printer.job.data() + done, printer.job.size() - done);
    if (written > 0) {
      done += static_cast<size_t>(written);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      // A character device that would block counts as a failure too: the
      // program never waits on a printer.
      error = written < 0 ? errno : EIO;
      break;
    }
  }
  std::string left;
  if (error != 0) {
    if (printer.regular && ::ftruncate(printer.fd, printer.length_before) != 0)
      left = " (part of the job is left in it)";
  } else {
    const int fd = printer.fd;
    printer.fd = -1;  // closed here, to see its error; CloseSpool forgets the rest
    if (::close(fd) != 0) error = errno;
  }
  CloseSpool();
  if (error != 0) return Fail(name + ": " + std::strerror(error) + left);
  return true;
}

const std::string& PrinterFailure() { return printer.failure; }

}  // namespace platform
