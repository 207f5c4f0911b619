// File services with DOS semantics on the host's Unix file system.
//
// Names: a typed name may use '\' or '/' as separator and may start with a
// drive, "C:". The host's whole tree is drive C:, its root "C:\" being "/";
// the current drive is always C, and a name on any other drive does not
// exist. A name that does not exist with its exact case is resolved
// case-insensitively, component by component, because the dialogs upper-case
// what is typed while real files are called "ss_cyg.txt". Wildcards '*' and
// '?' match case-insensitively and only in the last component.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The host path a DOS name denotes: separators turned to '/', the drive
// removed, each component matched case-insensitively where the exact name
// does not exist. A component that matches nothing is kept as typed.
// An empty string when the name is on a drive other than C:.
std::string HostPath(std::string_view name);

bool IsRegularFile(std::string_view name);  // exists and is no directory
bool IsDirectory(std::string_view name);
bool HasWildcards(std::string_view name);

struct DirEntry {
  std::string name;  // the entry's own name as the host spells it
  bool directory = false;
  uint64_t size = 0;
};
// Entries of the pattern's directory whose names match its last component
// ("C:\DATA\*.TXT", "*.*", "*"). "*.*" matches every name, with or without
// a point. Directories are listed only when with_directories is true, and
// then ".." too for a directory other than the root, whatever the pattern.
// "." and hidden names (starting with a point) are never listed.
// The order is the host's.
std::vector<DirEntry> FindFiles(std::string_view pattern, bool with_directories);

// The full path of a name as the host writes it ("/home/ann/obs/SS.CSV"):
// absolute, in the host's spelling, with "." and ".." resolved. This is the
// form every path is shown in.
std::string FullPath(std::string_view name);
// The current directory as the host writes it ("/home/ann/obs").
std::string CurrentDirectory();
// Creates the directory at a host path taken as written (its parent must
// exist) unless one stands there; true when a directory stands there then.
bool MakeHostDirectory(const std::string& host_path);

char CurrentDriveLetter();  // always 'C'
uint64_t FreeDiskBytes();   // on the current directory's file system

// What a name holds, links followed (a dangling link is Missing).
enum class EntryKind { Missing, Regular, Directory, NamedPipe, Device, Socket, Other };
EntryKind KindOf(std::string_view name);
// True when anything at all stands under the name: a file, a directory,
// a pipe, or a link (a dangling one too).
bool AnythingAt(std::string_view name);
// The text of the symbolic link a name is, or "" when it is none.
std::string LinkTarget(std::string_view name);

// The temporary a writer puts beside `target` (a host path):
// "<target>.new<pid>-<attempt>", unique to this process.
std::string TemporaryName(const std::string& target, int attempt);
// Creates the next free such temporary, opened with `flags` (which hold
// O_CREAT | O_EXCL, so no link or file already there is ever opened) and
// mode 0644: its descriptor, its name in `path`; -1 with errno when none can
// be created.
int CreateTemporary(const std::string& target, int flags, std::string& path);
// The regular files of the current directory that are temporaries of a
// target `ours` accepts and whose writer has ended (a process that is gone,
// or the older fixed form), in the host's spelling, oldest first.
std::vector<std::string> LeftTemporaries(bool (*ours)(std::string_view target));

bool EraseFile(std::string_view name);
bool RenameFile(std::string_view from, std::string_view to);

// Writes the whole contents to a new file beside the target (created
// exclusively under TemporaryName, never through a link) and renames it
// over the target, so a crash mid-write never leaves a damaged file.
// - A target that exists and is no regular file (a directory, a named pipe,
//   a device) is refused at once: false, errno EISDIR or EINVAL.
// - A symbolic link is followed: the file it points to is replaced and the
//   link stays.
// - The file keeps its permission bits (and its owner, where allowed).
// - A read-only file (no write permission bit, or not writable by this
//   process) is left alone: false, errno EACCES.
// - A file with several hard links is rewritten in place after the new
//   contents are safely in the file beside it, so every name sees them.
// False when the contents could not be written; the target is then as it was
// (a hard-linked file whose rewrite broke off keeps the complete new contents
// in its temporary beside it, which the next start can take up).
bool ReplaceFileContents(std::string_view name, std::string_view contents);

}  // namespace platform
