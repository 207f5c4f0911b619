#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/binary_file.h"
#include "tests/support/runner.h"

namespace {

// Each test works in a fresh directory with real mixed-case Unix names.
class Files : public ::testing::Test {
 protected:
  // The old directory is saved before the change, because TearDown needs it to leave the temporary
  // tree. getcwd returns the buffer it was given on success and null on failure, so comparing it
  // with old_ tests for success.
  void SetUp() override {
    ASSERT_EQ(::getcwd(old_, sizeof old_), old_);
    ASSERT_EQ(::chdir(dir_.c_str()), 0);
    ::mkdir("Data", 0755);
    ::mkdir("Data/Sub", 0755);
    runner::WriteFile("Data/ss_cyg.txt", "x");
    runner::WriteFile("Data/Sub/chi.dbf", "yy");
    runner::WriteFile("Data/.hidden", "");
    runner::WriteFile("readme", "");
  }
  void TearDown() override { ASSERT_EQ(::chdir(old_), 0); }
  runner::TempDir temp_;  // removed after TearDown has left it
  // Initialised from temp_, so it must stay declared after it.
  std::string dir_ = temp_.path;
  char old_[4096] = {};
};

TEST_F(Files, TypedNamesResolveIgnoringCaseAndSeparators) {
  EXPECT_EQ(platform::HostPath("DATA\\SS_CYG.TXT"), "Data/ss_cyg.txt");
  EXPECT_EQ(platform::HostPath("data/sub/CHI.DBF"), "Data/Sub/chi.dbf");
  EXPECT_EQ(platform::HostPath("DATA\\NEW.TXT"), "Data/NEW.TXT");  // a new file keeps its typed name
  EXPECT_TRUE(platform::IsRegularFile("DATA\\SS_CYG.TXT"));
  EXPECT_TRUE(platform::IsDirectory("DATA\\SUB"));
  EXPECT_FALSE(platform::IsRegularFile("DATA"));
  EXPECT_FALSE(platform::IsRegularFile("DATA\\*.TXT"));
  EXPECT_FALSE(platform::IsRegularFile(""));
  EXPECT_FALSE(platform::IsRegularFile("D:\\DATA\\SS_CYG.TXT"));  // only drive C: exists
  // The drive prefix is dropped and the rest is resolved from the host's root, with forward
  // slashes accepted after it.
  EXPECT_EQ(platform::HostPath("C:" + dir_ + "/DATA"), dir_ + "/Data");
}

TEST_F(Files, FullPathIsTheHostPathInItsOwnSpelling) {
  const std::string expected = dir_ + "/Data/ss_cyg.txt";
  EXPECT_EQ(platform::FullPath("data\\sub\\..\\SS_CYG.TXT"), expected);
  EXPECT_EQ(platform::FullPath("DATA/SUB/../SS_CYG.TXT"), expected);
  EXPECT_EQ(platform::FullPath("C:" + dir_ + "\\DATA\\SS_CYG.TXT"), expected) << "the drive form of earlier versions";
  EXPECT_EQ(platform::FullPath("C:\\"), "/");
  EXPECT_EQ(platform::CurrentDirectory(), dir_);
  EXPECT_EQ(platform::CurrentDriveLetter(), 'C');
}

TEST_F(Files, AHostDirectoryIsMadeAsWrittenOrFoundThere) {
  EXPECT_TRUE(platform::MakeHostDirectory(dir_ + "/dumps"));
  EXPECT_TRUE(platform::IsDirectory(dir_ + "/dumps"));
  EXPECT_TRUE(platform::MakeHostDirectory("dumps")) << "one already there";
  EXPECT_TRUE(platform::MakeHostDirectory("data")) << "taken as written, not matched to Data";
  EXPECT_TRUE(platform::IsDirectory(dir_ + "/data")) << "made beside Data";
  EXPECT_FALSE(platform::MakeHostDirectory("readme")) << "a file stands there";
  EXPECT_FALSE(platform::MakeHostDirectory("no/such/parent"));
  EXPECT_FALSE(platform::MakeHostDirectory(""));
}

TEST_F(Files, FindFilesMatchesWildcardsIgnoringCase) {
  // Marks directories with a slash, and sorts because a directory listing comes in no fixed order.
  auto names = [](const std::vector<platform::DirEntry>& entries) {
    std::vector<std::string> list;
    for (const auto& e : entries) list.push_back(e.name + (e.directory ? "/" : ""));
    std::sort(list.begin(), list.end());
    return list;
  };
  EXPECT_EQ(names(platform::FindFiles("DATA\\*.TXT", false)), std::vector<std::string>{"ss_cyg.txt"});
  // The parent entry appears when directories are asked for, while .hidden stays out although it
  // lies in the same directory. In byte order '.' sorts before 'S', and 'S' before 's'.
  EXPECT_EQ(names(platform::FindFiles("DATA\\*.*", true)),
            (std::vector<std::string>{"../", "Sub/", "ss_cyg.txt"}));
  EXPECT_EQ(names(platform::FindFiles("DATA\\SUB\\?HI.DBF", false)), std::vector<std::string>{"chi.dbf"});
  // "*.*" also takes names without a dot, such as readme. Data is left out because directories
  // were not asked for.
  EXPECT_EQ(names(platform::FindFiles("*.*", false)), std::vector<std::string>{"readme"});
  EXPECT_TRUE(platform::FindFiles("NOWHERE\\*.*", true).empty());
  // As on DOS, the '?'s ending the name or the extension also match nothing.
  for (const char* name : {"Data/A.TX", "Data/EIGHTCHR.DBF", "Data/NINECHARS.TXT", "Data/LONG.TEXT"})
    runner::WriteFile(name, "");
  // NINECHARS has one character more than the eight '?'s can cover, and TEXT one more than the
  // three. A.TX is shorter on both sides and still matches.
  EXPECT_EQ(names(platform::FindFiles("DATA\\????????.???", false)),
            (std::vector<std::string>{"A.TX", "EIGHTCHR.DBF", "ss_cyg.txt"}));
  // One '?' cannot cover the three characters "cyg"; in the next pattern four '?'s face a single
  // "g" and three of them match nothing.
  EXPECT_EQ(names(platform::FindFiles("DATA\\SS_?.TXT", false)), std::vector<std::string>{});
  EXPECT_EQ(names(platform::FindFiles("DATA\\SS_CY????.T??", false)), std::vector<std::string>{"ss_cyg.txt"});
  EXPECT_EQ(names(platform::FindFiles("*.???", false)), std::vector<std::string>{"readme"});
  const auto root = platform::FindFiles("C:\\*.*", true);  // the root has no parent entry
  EXPECT_TRUE(std::none_of(root.begin(), root.end(), [](const platform::DirEntry& e) { return e.name == ".."; }));
}

TEST_F(Files, ReplaceEraseAndRename) {
  ASSERT_TRUE(platform::ReplaceFileContents("MERIDAN.CFG", "one\r\n"));
  ASSERT_TRUE(platform::ReplaceFileContents("meridan.cfg", "two\r\n"));  // replaces the same file
  EXPECT_EQ(runner::ReadFile("MERIDAN.CFG"), "two\r\n");
  EXPECT_FALSE(runner::Exists("MERIDAN.CFG.new"));
  EXPECT_TRUE(platform::RenameFile("meridan.cfg", "OTHER.CFG"));
  EXPECT_TRUE(platform::IsRegularFile("other.cfg"));
  EXPECT_TRUE(platform::EraseFile("OTHER.CFG"));
  EXPECT_FALSE(platform::EraseFile("OTHER.CFG"));
  EXPECT_FALSE(platform::EraseFile("DATA"));  // never a directory
  platform::BinaryFile directory;
  EXPECT_FALSE(platform::OpenBinaryFile(directory, "DATA", platform::FileMode::Read));
  EXPECT_EQ(directory.error, EISDIR);
  EXPECT_FALSE(platform::ReplaceFileContents("NOWHERE\\X.CFG", "x"));
}

// Uses lstat so that a link reports its own type and not that of its target. A missing path gives
// 0, which fails the S_ISLNK checks.
mode_t ModeOf(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

TEST_F(Files, ReplaceFollowsLinksKeepsTheModeAndHonoursReadOnlyFiles) {
  // A symbolic link: the file it points to is replaced, the link stays.
  runner::WriteFile("Data/real.cfg", "old");
  ASSERT_EQ(::chmod("Data/real.cfg", 0600), 0);
  ASSERT_EQ(::symlink("Data/real.cfg", "MERIDAN.CFG"), 0);
  ASSERT_TRUE(platform::ReplaceFileContents("MERIDAN.CFG", "new"));
  EXPECT_TRUE(S_ISLNK(ModeOf("MERIDAN.CFG")));
  EXPECT_EQ(runner::ReadFile("Data/real.cfg"), "new");
  // The mask drops the file type bits and keeps the permissions with the set-id and sticky bits.
  EXPECT_EQ(ModeOf("Data/real.cfg") & 07777, 0600u);  // the mode is kept
  // A dangling link: the file it names is made.
  ASSERT_EQ(::symlink("Data/made.cfg", "DANGLING.CFG"), 0);
  ASSERT_TRUE(platform::ReplaceFileContents("DANGLING.CFG", "made"));
  EXPECT_EQ(runner::ReadFile("Data/made.cfg"), "made");
  EXPECT_TRUE(S_ISLNK(ModeOf("DANGLING.CFG")));

  // Read-only: refused, whoever runs the program, and left as it was.
  runner::WriteFile("LOCKED.CFG", "keep");
  ASSERT_EQ(::chmod("LOCKED.CFG", 0444), 0);
  // Cleared first so that the EACCES found below must come from this call.
  errno = 0;
  EXPECT_FALSE(platform::ReplaceFileContents("LOCKED.CFG", "lost"));
  EXPECT_EQ(errno, EACCES);
  EXPECT_EQ(runner::ReadFile("LOCKED.CFG"), "keep");
  EXPECT_EQ(ModeOf("LOCKED.CFG") & 07777, 0444u);
  EXPECT_FALSE(runner::Exists("LOCKED.CFG.new"));

  // Two names of one file: both see the new contents.
  runner::WriteFile("ONE.CFG", "old");
  // Renaming a new file over ONE.CFG would leave TWO.CFG attached to the old contents, so here the
  // data has to reach the existing file itself.
  ASSERT_EQ(::link("ONE.CFG", "TWO.CFG"), 0);
  ASSERT_TRUE(platform::ReplaceFileContents("ONE.CFG", "both"));
  EXPECT_EQ(runner::ReadFile("TWO.CFG"), "both");
  EXPECT_FALSE(runner::Exists("ONE.CFG.new"));
}

}  // namespace
