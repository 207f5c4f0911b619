/*
 * Checks platform::BinaryFile on real files in a scratch directory: reading and seeking, creating,
 * appending, replacing, and the error left behind when one of these fails. Every test starts with
 * an InTempDir, because the bare file names resolve against the process's current directory. The
 * expected contents are read back through runner::ReadFile rather than the code under test, and
 * failures are compared by errno value or by platform::kNotRegularFile.
 */
#include "platform/binary_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "tests/support/file_size_limit.h"
#include "tests/support/runner.h"

namespace {

// The current directory belongs to the whole process, so it is put back at the end of the scope.
// The destructor body runs before the members are destroyed, so the process has left the directory
// by the time dir goes.
struct InTempDir {
  runner::TempDir dir;
  std::string previous;
  InTempDir() {
    char buffer[4096];
    previous = ::getcwd(buffer, sizeof buffer) ? buffer : "/";
    EXPECT_EQ(::chdir(dir.path.c_str()), 0);
  }
  ~InTempDir() { EXPECT_EQ(::chdir(previous.c_str()), 0); }
};

TEST(BinaryFile, ReadsBlocksSeeksAndSizes) {
  InTempDir here;
  // The literal is split because a hex escape would swallow the digits after it. The length 11 is
  // one lead byte plus ten digits.
  runner::WriteFile("table.dbf", std::string("\x03" "0123456789", 11));
  platform::BinaryFile file;
  ASSERT_TRUE(platform::OpenBinaryFile(file, "TABLE.DBF", platform::FileMode::Read));  // any case
  EXPECT_EQ(platform::BinaryFileSize(file), 11);
  char block[8] = {};
  EXPECT_EQ(platform::ReadBlock(file, block, 4), 4);
  EXPECT_EQ(std::string(block, 4), "\x03" "012");
  // Digit d stands at offset d + 1, so offset 9 holds '8' and two of the 11 bytes remain for a
  // read of 8.
  ASSERT_TRUE(platform::SeekBinaryFile(file, 9));
  EXPECT_EQ(platform::ReadBlock(file, block, 8), 2);  // short only at the end
  EXPECT_EQ(std::string(block, 2), "89");
  EXPECT_EQ(platform::ReadBlock(file, block, 8), 0);
  EXPECT_TRUE(platform::CloseBinaryFile(file));
}

TEST(BinaryFile, CreateAndAppend) {
  InTempDir here;
  platform::BinaryFile file;
  ASSERT_TRUE(platform::OpenBinaryFile(file, "OUT.BIN", platform::FileMode::Create));
  ASSERT_TRUE(platform::WriteBlock(file, "abc"));
  ASSERT_TRUE(platform::CloseBinaryFile(file));
  // AppendToFile opens and closes by itself and returns an error number, 0 for success, where the
  // other calls return a bool.
  EXPECT_EQ(platform::AppendToFile("OUT.BIN", "de"), 0);
  EXPECT_EQ(platform::AppendToFile("LOG.TXT", "x\r\n"), 0);  // created when missing
  EXPECT_EQ(runner::ReadFile("OUT.BIN"), "abcde");
  EXPECT_EQ(runner::ReadFile("LOG.TXT"), "x\r\n");
}

TEST(BinaryFile, ReplaceShowsTheTargetOnlyWhenComplete) {
  InTempDir here;
  runner::WriteFile("1.PCX", "old");
  {
    platform::BinaryFile file;
    ASSERT_TRUE(platform::OpenBinaryFile(file, "1.PCX", platform::FileMode::Replace));
    ASSERT_TRUE(platform::WriteBlock(file, "new picture"));
    EXPECT_EQ(runner::ReadFile("1.PCX"), "old");  // not yet in place
    ASSERT_TRUE(platform::CloseBinaryFile(file));
  }
  EXPECT_EQ(runner::ReadFile("1.PCX"), "new picture");
  {
    // The inner block ends the object's life without CloseBinaryFile, so its destructor has to
    // drop the unfinished replacement.
    platform::BinaryFile file;  // left without closing: discarded
    ASSERT_TRUE(platform::OpenBinaryFile(file, "1.PCX", platform::FileMode::Replace));
    ASSERT_TRUE(platform::WriteBlock(file, "half"));
  }
  EXPECT_EQ(runner::ReadFile("1.PCX"), "new picture");
  EXPECT_EQ(std::system("test $(ls | wc -l) -eq 1"), 0) << "a temporary file was left behind";
}

TEST(BinaryFile, FailuresCarryTheirReason) {
  InTempDir here;
  ASSERT_EQ(::mkdir("PICTURE.PCX", 0755), 0);
  struct Case {
    const char* name;
    platform::FileMode mode;
    int error;
  } cases[] = {
      {"MISSING.DBF", platform::FileMode::Read, ENOENT},
      {"PICTURE.PCX", platform::FileMode::Read, EISDIR},
      {"PICTURE.PCX", platform::FileMode::Replace, EISDIR},
      {"*.PCX", platform::FileMode::Create, EINVAL},
      {"", platform::FileMode::Create, EINVAL},
      {"D:\\X.PCX", platform::FileMode::Create, ENOENT},
      {"NO\\SUCH\\DIR.PCX", platform::FileMode::Replace, ENOENT},
  };
  for (const Case& c : cases) {
    platform::BinaryFile file;
    // The file object is new for each case, so an error cannot be carried over from the case
    // before.
    EXPECT_FALSE(platform::OpenBinaryFile(file, c.name, c.mode)) << c.name;
    EXPECT_EQ(file.error, c.error) << c.name;
  }
  EXPECT_EQ(platform::ErrorText(ENOSPC), "No space left on device");
  EXPECT_EQ(platform::ErrorText(0), "unknown error");

  // No room: the write fails with its reason.
  platform::BinaryFile full;
  ASSERT_TRUE(platform::OpenBinaryFile(full, "2.PCX", platform::FileMode::Create));
  // The limit starts after the open, so it is the write that fails: 70000 bytes do not fit in
  // 4096, and the system reports EFBIG for that, not ENOSPC.
  const test_support::FileSizeLimit limit(4096);
  std::string picture(70000, 'x');
  EXPECT_FALSE(platform::WriteBlock(full, picture));
  EXPECT_EQ(full.error, EFBIG);
  // The close fails too, so a caller that checks only the close still learns that the data is
  // incomplete.
  EXPECT_FALSE(platform::CloseBinaryFile(full));
}

// Every writer opens without blocking and writes only into regular files:
// a pipe nobody reads, a device, or a link to one is refused at once with
// its reason, and nothing is written there.
TEST(BinaryFile, WritersRefuseWhatIsNoRegularFile) {
  InTempDir here;
  ASSERT_EQ(::mkfifo("LPT1.PRN", 0644), 0);
  // Writing to /dev/full would give ENOSPC, so kNotRegularFile shows that the open refused it
  // before any byte was sent.
  ASSERT_EQ(::symlink("/dev/full", "MERIDAN.$00"), 0);
  ASSERT_EQ(::mkdir("1.PCX", 0755), 0);
  const struct Case {
    const char* name;
    platform::FileMode mode;
    int error;
  } cases[] = {
      {"LPT1.PRN", platform::FileMode::Append, ENXIO},  // no reader: refused, not waited for
      {"LPT1.PRN", platform::FileMode::Create, ENXIO},
      {"LPT1.PRN", platform::FileMode::Replace, platform::kNotRegularFile},
      {"MERIDAN.$00", platform::FileMode::Append, platform::kNotRegularFile},
      {"C:\\dev\\null", platform::FileMode::Create, platform::kNotRegularFile},
      {"MERIDAN.$00", platform::FileMode::Replace, platform::kNotRegularFile},
      {"1.PCX", platform::FileMode::Append, EISDIR},
      {"1.PCX", platform::FileMode::Replace, EISDIR},
  };
  for (const Case& c : cases) {
    platform::BinaryFile file;
    EXPECT_FALSE(platform::OpenBinaryFile(file, c.name, c.mode)) << c.name << " mode " << int(c.mode);
    EXPECT_EQ(file.error, c.error) << c.name << " mode " << int(c.mode);
  }
  EXPECT_EQ(platform::ErrorText(platform::kNotRegularFile), "not a regular file");
  EXPECT_EQ(platform::AppendToFile("MERIDAN.$00", "x"), platform::kNotRegularFile);
  struct stat info;
  // lstat looks at the directory entry itself, which a Replace that went through would have
  // exchanged for a regular file.
  ASSERT_EQ(::lstat("LPT1.PRN", &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode)) << "a pipe stays a pipe";
}

// An append that runs out of room (4 KB left, as a full disk during F4)
// leaves the file as it was, never with half a line at its end.
TEST(BinaryFile, AFailedAppendLeavesTheFileAsItWas) {
  InTempDir here;
  // 4080 spaces and the line end make 4082 bytes, so 14 of the 38 bytes appended below would fit
  // under the limit. That partial write is what must be taken back.
  const std::string timings = std::string(4080, ' ') + "\r\n";
  runner::WriteFile("MERIDAN.$00", timings);
  {
    // The block lifts the limit before the file is read back and the append is tried again.
    const test_support::FileSizeLimit limit(4096);
    EXPECT_EQ(platform::AppendToFile("MERIDAN.$00", " 2.451101000000000E+0006   0.0010  M\r\n"), EFBIG);
  }
  EXPECT_EQ(runner::ReadFile("MERIDAN.$00"), timings);
  EXPECT_EQ(platform::AppendToFile("MERIDAN.$00", "next\r\n"), 0) << "room again: the append works";
  EXPECT_EQ(runner::ReadFile("MERIDAN.$00"), timings + "next\r\n");
}

}  // namespace
