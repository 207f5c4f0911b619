// Binary files by DOS name: reading tables and pictures in blocks, creating
// and appending the program's own files. Every failure keeps the host's
// error code, and ErrorText gives its reason as a text for the messages.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

enum class FileMode {
  Read,     // an existing regular file (no directory, device or pipe)
  Create,   // a new or emptied regular file
  Append,   // writes go to the end of a regular file, created when missing
  Replace,  // written under a temporary name; CloseBinaryFile puts it in
            // place of the target in one step, so the target is never seen
            // half written, and a file never closed leaves the target as it was
};

struct BinaryFile {
  int fd = -1;
  int error = 0;       // 0, or the error code of the last failed operation
  FileMode mode = FileMode::Read;
  std::string target;     // host path (Replace: the name put in place at close)
  std::string temporary;  // Replace: the host path being written
  BinaryFile() = default;
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  ~BinaryFile();  // closes; an unfinished Replace is discarded
};

// Every mode opens without blocking and refuses a name that holds anything
// but a regular file (kNotRegularFile, EISDIR for a directory).
bool OpenBinaryFile(BinaryFile& file, std::string_view name, FileMode mode);
bool IsOpen(const BinaryFile& file);

// Reads up to `bytes` bytes; fewer only at the end of the file. The count
// read, or -1 on an error.
int64_t ReadBlock(BinaryFile& file, void* into, size_t bytes);
// Writes all `bytes` bytes; false on an error (a full disk among them).
bool WriteBlock(BinaryFile& file, const void* from, size_t bytes);
inline bool WriteBlock(BinaryFile& file, std::string_view text) {
  return WriteBlock(file, text.data(), text.size());
}
// Size in bytes, -1 on an error.
int64_t BinaryFileSize(BinaryFile& file);
// Moves to an offset from the start; false on an error.
bool SeekBinaryFile(BinaryFile& file, int64_t offset);
// Closes the file; for Replace, flushes it to the disk and renames it over
// the target. False when anything failed (the target then is unchanged).
bool CloseBinaryFile(BinaryFile& file);
// Closes without keeping what a Replace wrote.
void AbandonBinaryFile(BinaryFile& file);

// The error of a write refused because its name holds something other than
// a regular file (a named pipe, a device, a link to one): writers never
// block on a pipe nobody reads and never pour a file into a device.
constexpr int kNotRegularFile = -1;

// The reason of an error code as a text ("No space left on device").
std::string ErrorText(int error_code);

// Appends the bytes to the named file in one open, write and close.
// 0, or the error code of what failed; after a failure the file holds what
// it held before (a part written is cut off again).
int AppendToFile(std::string_view name, std::string_view bytes);

}  // namespace platform
