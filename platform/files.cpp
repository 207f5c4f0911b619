// DOS file names on the host's Unix tree: drive C: is the root, separators
// may be either slash, and names resolve case-insensitively where the exact
// spelling does not exist.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstring>

namespace platform {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// The name's drive is removed and its separators become '/'. False when the
// name is on a drive other than C:.
bool StripDrive(std::string_view name, std::string& rest) {
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]))) {
    if (std::toupper(static_cast<unsigned char>(name[0])) != 'C') return false;
    name.remove_prefix(2);
  }
  rest.assign(name);
  std::replace(rest.begin(), rest.end(), '\\', '/');
  return true;
}

// The entry of directory `dir` whose name equals `component` ignoring case;
// the first in byte order when several do, so the choice is stable.
bool FindIgnoringCase(const std::string& dir, std::string_view component, std::string& found) {
  DIR* handle = ::opendir(dir.empty() ? "." : dir.c_str());
  if (handle == nullptr) return false;
  bool any = false;
  while (const dirent* entry = ::readdir(handle)) {
    const std::string_view candidate = entry->d_name;
    if (SameIgnoringCase(candidate, component) && (!any || candidate < found)) {
      found.assign(candidate);
      any = true;
    }
  }
  ::closedir(handle);
  return any;
}

bool WildcardMatch(std::string_view pattern, std::string_view name) {
  size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' ||
         std::tolower(static_cast<unsigned char>(pattern[p])) ==
             std::tolower(static_cast<unsigned char>(name[n])))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// As on DOS, the '?'s that end a pattern part also match nothing, so
// "DATA??" matches DATA, DATA1 and DATA12: the part matches when the pattern
// without k of its last '?'s matches, for some k up to their number.
bool PartMatch(std::string_view pattern, std::string_view name) {
  size_t optional = 0;
  while (optional < pattern.size() && pattern[pattern.size() - 1 - optional] == '?') ++optional;
  for (size_t k = 0; k <= optional; ++k)
    if (WildcardMatch(pattern.substr(0, pattern.size() - k), name)) return true;
  return false;
}

// A file name against a pattern. A pattern with a point matches name and
// extension (the part after a name's last point; none without a point)
// separately, so "????????.???" matches every name of up to eight characters
// with an extension of up to three, or none. A pattern without a point
// matches the whole name.
bool NameMatch(std::string_view pattern, std::string_view name) {
  const size_t pattern_point = pattern.rfind('.');
  if (pattern_point == std::string_view::npos) return PartMatch(pattern, name);
  const size_t name_point = name.rfind('.');
  const std::string_view base = name_point == std::string_view::npos ? name : name.substr(0, name_point);
  const std::string_view extension =
      name_point == std::string_view::npos ? std::string_view{} : name.substr(name_point + 1);
  return PartMatch(pattern.substr(0, pattern_point), base) &&
         PartMatch(pattern.substr(pattern_point + 1), extension);
}

// Splits "dir/part" at the last separator (either slash, or the drive's colon).
void SplitLast(std::string_view name, std::string_view& dir, std::string_view& last) {
  const size_t cut = name.find_last_of("\\/:");
  if (cut == std::string_view::npos) {
    dir = {};
    last = name;
  } else {
    dir = name.substr(0, cut + 1);
    last = name.substr(cut + 1);
  }
}

std::string HostCurrentDirectory() {
  char buffer[PATH_MAX];
  if (::getcwd(buffer, sizeof buffer) == nullptr) return "/";
  return buffer;
}

// Removes "." and ".." from an absolute host path.
std::string Normalise(const std::string& path) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string result;
  for (const std::string& part : parts) result += "/" + part;
  return result.empty() ? "/" : result;
}

}  // namespace

std::string HostPath(std::string_view name) {
  std::string rest;
  if (!StripDrive(name, rest)) return {};
  std::string path = (!rest.empty() && rest[0] == '/') ? "/" : "";
  bool resolving = true;
  size_t start = 0;
  while (start < rest.size()) {
    size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    std::string component = rest.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    if (!path.empty() && path.back() != '/') path += '/';
    if (resolving && component != "." && component != ".." && !Exists(path + component)) {
      std::string found;
      if (FindIgnoringCase(path, component, found)) {
        component = found;
      } else {
        resolving = false;  // nothing below a missing component can match
      }
    }
    path += component;
  }
  if (path.empty()) return ".";
  return path;
}

bool HasWildcards(std::string_view name) { return name.find_first_of("*?") != std::string_view::npos; }

bool IsRegularFile(std::string_view name) {
  if (name.empty() || HasWildcards(name)) return false;
  const std::string path = HostPath(name);
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(std::string_view name) {
  if (name.empty() || HasWildcards(name)) return false;
  const std::string path = HostPath(name);
  struct stat info;
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::vector<DirEntry> FindFiles(std::string_view pattern, bool with_directories) {
  std::vector<DirEntry> entries;
  std::string_view dir_part, name_part;
  SplitLast(pattern, dir_part, name_part);
  const std::string dir = dir_part.empty() ? "." : HostPath(dir_part);
  if (dir.empty()) return entries;
  const bool match_all = name_part == "*.*" || name_part == "*";
  DIR* handle = ::opendir(dir.c_str());
  if (handle == nullptr) return entries;
  const bool at_root = FullPath(dir_part.empty() ? "." : dir_part) == "/";
  while (const dirent* entry = ::readdir(handle)) {
    const std::string_view name = entry->d_name;
    if (name == "..") {
      if (at_root || !with_directories) continue;
    } else if (name[0] == '.') {
      continue;  // "." and Unix hidden files are not listed
    } else if (!match_all && !NameMatch(name_part, name)) {
      continue;
    }
    struct stat info;
    const std::string full = dir + "/" + std::string(name);
    if (::stat(full.c_str(), &info) != 0) continue;
    const bool is_dir = S_ISDIR(info.st_mode);
    if (is_dir && !with_directories) continue;
    if (!is_dir && !S_ISREG(info.st_mode)) continue;
    entries.push_back(DirEntry{std::string(name), is_dir, static_cast<uint64_t>(info.st_size)});
  }
  ::closedir(handle);
  return entries;
}

std::string FullPath(std::string_view name) {
  std::string path = HostPath(name);
  if (path.empty()) {
    // Another drive: keep the typed form, upper-cased drive, backslashes.
    std::string typed(name);
    std::replace(typed.begin(), typed.end(), '/', '\\');
    return typed;
  }
  if (path[0] != '/') path = HostCurrentDirectory() + "/" + path;
  return Normalise(path);
}

std::string CurrentDirectory() { return Normalise(HostCurrentDirectory()); }

bool MakeHostDirectory(const std::string& host_path) {
  if (host_path.empty()) return false;
  ::mkdir(host_path.c_str(), 0755);  // an existing directory is checked below
  struct stat info;
  return ::stat(host_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

char CurrentDriveLetter() { return 'C'; }

uint64_t FreeDiskBytes() {
  struct statvfs info;
  if (::statvfs(".", &info) != 0) return 0;
  return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

EntryKind KindOf(std::string_view name) {
  const std::string path = name.empty() ? std::string() : HostPath(name);
  struct stat info;
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return EntryKind::Missing;
  if (S_ISREG(info.st_mode)) return EntryKind::Regular;
  if (S_ISDIR(info.st_mode)) return EntryKind::Directory;
  if (S_ISFIFO(info.st_mode)) return EntryKind::NamedPipe;
  if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return EntryKind::Device;
  if (S_ISSOCK(info.st_mode)) return EntryKind::Socket;
  return EntryKind::Other;
}

bool AnythingAt(std::string_view name) {
  const std::string path = name.empty() || HasWildcards(name) ? std::string() : HostPath(name);
  return !path.empty() && Exists(path);
}

std::string LinkTarget(std::string_view name) {
  const std::string path = name.empty() ? std::string() : HostPath(name);
  char buffer[PATH_MAX];
  const ssize_t length = path.empty() ? -1 : ::readlink(path.c_str(), buffer, sizeof buffer);
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return {};
  return std::string(buffer, static_cast<size_t>(length));
}

std::string TemporaryName(const std::string& target, int attempt) {
  return target + ".new" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

int CreateTemporary(const std::string& target, int flags, std::string& path) {
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    path = TemporaryName(target, attempt);
    fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  return fd;
}

namespace {

// Splits a temporary's name into its target and the writer's process id.
// The older fixed form "<target>.new" gives the process id 0.
bool ParseTemporaryName(std::string_view name, std::string& target, long& pid) {
  const size_t mark = name.rfind(".new");
  if (mark == std::string_view::npos || mark == 0) return false;
  const std::string_view tail = name.substr(mark + 4);
  pid = 0;
  if (!tail.empty()) {
    const size_t dash = tail.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
      if (i != dash && !std::isdigit(static_cast<unsigned char>(tail[i]))) return false;
    if (dash > 9) return false;  // no process id is that long
    pid = std::stol(std::string(tail.substr(0, dash)));
    if (pid <= 0) return false;
  }
  target.assign(name.substr(0, mark));
  return true;
}

}  // namespace

std::vector<std::string> LeftTemporaries(bool (*ours)(std::string_view target)) {
  std::vector<std::pair<struct timespec, std::string>> found;
  std::vector<std::string> left;
  DIR* handle = ::opendir(".");
  if (handle == nullptr) return left;
  while (const dirent* entry = ::readdir(handle)) {
    std::string target;
    long pid = 0;
    if (!ParseTemporaryName(entry->d_name, target, pid) || !ours(target)) continue;
    // A writer still running (another copy of the program in this
    // directory) keeps its temporary; so does this process.
    if (pid != 0 && (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
    struct stat info;
    if (::lstat(entry->d_name, &info) != 0 || !S_ISREG(info.st_mode)) continue;
    found.emplace_back(info.st_mtim, entry->d_name);
  }
  ::closedir(handle);
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (a.first.tv_sec != b.first.tv_sec) return a.first.tv_sec < b.first.tv_sec;
    if (a.first.tv_nsec != b.first.tv_nsec) return a.first.tv_nsec < b.first.tv_nsec;
    return a.second < b.second;
  });
  for (auto& [time, name] : found) left.push_back(std::move(name));
  return left;
}

bool EraseFile(std::string_view name) {
  if (!IsRegularFile(name)) return false;
  return ::unlink(HostPath(name).c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
  const std::string source = HostPath(from), target = HostPath(to);
  if (source.empty() || target.empty()) return false;
  return std::rename(source.c_str(), target.c_str()) == 0;
}

namespace {

// The file a host path finally names, following symbolic links (a dangling
// link names the file it points to, which a write creates). False for a
// loop of links.
bool FollowLinks(std::string path, std::string& target) {
  constexpr int kMostLinks = 40;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat info;
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      target = path;
      return true;
    }
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return false;
    std::string link(buffer, static_cast<size_t>(length));
    if (link[0] != '/') {
      const size_t cut = path.rfind('/');
      if (cut != std::string::npos) link = path.substr(0, cut + 1) + link;
    }
    path = link;
  }
  return false;
}

bool WriteAll(int fd, std::string_view contents) {
  size_t written = 0;
  while (written < contents.size()) {
    const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return ::fsync(fd) == 0;
}

// Writes the contents into a new file beside `target`, created exclusively
// under a fresh TemporaryName (so no link or file already there is ever
// written through), with the given permission bits (the umask applies when
// `keep` is null) and, when keep is given, the owner and mode of that file.
// The new file's name in `path`; false, with nothing left, on any failure.
bool WriteNewFile(const std::string& target, std::string& path, std::string_view contents,
                  const struct stat* keep) {
  const int fd = CreateTemporary(target, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, path);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, contents);
  if (ok && keep != nullptr) {
    if (::fchown(fd, keep->st_uid, keep->st_gid) != 0) {
      // Only the owner's administrator may give a file away; the new file
      // then belongs to whoever saves it, with the same mode.
    }
    ok = ::fchmod(fd, keep->st_mode & 07777) == 0;
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) ::unlink(path.c_str());
  return ok;
}

}  // namespace

bool ReplaceFileContents(std::string_view name, std::string_view contents) {
  const std::string host = HostPath(name);
  std::string target;
  if (host.empty() || !FollowLinks(host, target)) return false;
  struct stat info;
  const bool exists = ::stat(target.c_str(), &info) == 0;
  if (exists) {
    if (!S_ISREG(info.st_mode)) {
      errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
      return false;
    }
    // A read-only file stays as it is, even for an administrator, whose
    // writes the permission bits would not stop.
    if ((info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
      errno = EACCES;
      return false;
    }
  }
  std::string temporary;
  if (!WriteNewFile(target, temporary, contents, exists ? &info : nullptr)) return false;
  if (exists && info.st_nlink > 1) {
    // A file with several names is rewritten where it is, so every name
    // sees the new contents. The complete copy beside it is removed only
    // once the rewrite is on disk; an interrupted rewrite leaves it there.
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
    struct stat now;
    if (fd < 0 || ::fstat(fd, &now) != 0 || !S_ISREG(now.st_mode)) {
      if (fd >= 0) ::close(fd);
      ::unlink(temporary.c_str());
      return false;
    }
    const bool ok = WriteAll(fd, contents);
    if (::close(fd) != 0 || !ok) return false;
    ::unlink(temporary.c_str());
    return true;
  }
  if (std::rename(temporary.c_str(), target.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace platform
