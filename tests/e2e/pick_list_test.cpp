// The file pick list through the whole program, on a real directory tree
// with mixed-case and long Unix names: F2 on the main menu, a pattern, and
// the framed list as it appears, walked with Up, Down, Enter and ESC.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/runner.h"

namespace {

using runner::AttrAt;

constexpr int kLeft = 35, kTop = 9;
constexpr int kFrameAttr = 0x0C, kFileAttr = 0x3E, kDirAttr = 0x31, kBarAttr = 0x6F,
              kShadowAttr = 0x07;

// The settings file with its defaults, so that the menu shows no notice.
const std::pair<std::string, std::string> kSettings = {
    "MERIDAN.CFG", runner::kDefaultSettingsFile};

// A screen row as the dump holds it: blanks, the box's 16 columns (UTF-8
// for the frame characters) from column 35, blanks.
std::string BoxRow(const std::string& box_columns) {
  return std::string(kLeft - 1, ' ') + box_columns + std::string(80 - (kLeft + 15), ' ');
}

std::string Side(const std::string& fourteen) { return "│" + fourteen + "│"; }

const std::string kBorder = "█──────────────█";

std::string Repeat(const std::string& line, int times) {
  std::string keys;
  for (int k = 0; k < times; ++k) keys += line;
  return keys;
}

runner::Files Tree() {
  return {kSettings,
          {"Obs/a1.dbf", "x"},
          {"Obs/B2.DBF", "x"},
          {"Obs/notes.txt", "x"},
          {"Obs/.hidden.dbf", "x"},
          {"Obs/Data/x.dbf", "x"},
          {"Obs/Data/y.txt", "x"},
          {"Obs/Long/Short.Txt", "x"},
          {"Obs/Long/observations_1998.txt", "x"},
          {"Obs/Long/observations_1999.txt", "x"},
          {"Obs/Long/a_very_long_directory_name/z.txt", "x"},
          {"Obs/Many/.keep", ""}};
}

TEST(PickListRun, ListsSortedFilesAndDirectoriesInTheFrame) {
  const runner::TempDir dir;
  const runner::Result run = runner::RunScriptIn(
      dir.path, "F2\nLINE obs/*.dbf\nSCREEN list\nESC\nENTER\nALT-X\n", Tree());
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto text = runner::ScreenText(run, "list");
  const auto attr = runner::ScreenAttr(run, "list");
  const std::vector<std::string> rows = {
      "█──.../Obs─────█",             // row 9, the directory title
      Side(" ../          "),        // the bar on the first entry
      Side(" B2      .DBF "),         //
      Side(" Data/        "),        //
      Side(" Long/        "),        //
      Side(" Many/        "),        //
      Side(" a1      .dbf "),         // lower case sorts after upper case
      kBorder,                        // all fit: the closed frame
  };
  for (size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(text[kTop - 1 + k], BoxRow(rows[k])) << k;

  EXPECT_EQ(AttrAt(attr, kLeft, kTop), kFrameAttr);
  EXPECT_EQ(AttrAt(attr, kLeft + 15, kTop + 7), kFrameAttr);
  for (int column = kLeft + 1; column <= kLeft + 14; ++column)
    EXPECT_EQ(AttrAt(attr, column, kTop + 1), kBarAttr) << column;
  EXPECT_EQ(AttrAt(attr, kLeft + 2, kTop + 2), kFileAttr);
  EXPECT_EQ(AttrAt(attr, kLeft + 2, kTop + 3), kDirAttr);
  // The shadow: two columns to the right and one row below the frame.
  EXPECT_EQ(AttrAt(attr, kLeft + 16, kTop + 1), kShadowAttr);
  EXPECT_EQ(AttrAt(attr, kLeft + 17, kTop + 8), kShadowAttr);
  EXPECT_EQ(AttrAt(attr, kLeft + 1, kTop + 8), kShadowAttr);
}

TEST(PickListRun, ScrollsPastElevenRowsAndStaysAtBothEnds) {
  runner::Files files = {kSettings};
  for (int k = 0; k < 30; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "Obs/Many/f%02d.txt", k);
    files.push_back({name, "x"});
  }
  const runner::TempDir dir;
  const runner::Result run = runner::RunScriptIn(
      dir.path,
      "F2\nLINE obs/many/*.txt\nSCREEN first\n" + Repeat("DOWN\n", 11) + "SCREEN scrolled\n" +
          Repeat("DOWN\n", 30) + "SCREEN bottom\n" + Repeat("UP\n", 11) + "SCREEN back\n" +
          "ENTER\nSCREEN picked\nENTER\nALT-X\n",
      files);
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;

  const auto entry = [](int k) {
    char shown[32];
    std::snprintf(shown, sizeof shown, " f%02d     .txt ", k);
    return Side(shown);
  };
  struct Expect {
    const char* screen;
    int first_shown;  // file shown on the first list row, -1 for "..\"
    int bar_row;      // 1 to 11
  } expects[] = {{"first", -1, 1}, {"scrolled", 0, 11}, {"bottom", 19, 11}, {"back", 18, 1}};
  for (const Expect& e : expects) {
    SCOPED_TRACE(e.screen);
    const auto text = runner::ScreenText(run, e.screen);
    const auto attr = runner::ScreenAttr(run, e.screen);
    EXPECT_EQ(text[kTop - 1], BoxRow("█──.../Many────█"));
    for (int row = 1; row <= 11; ++row) {
      const int file = e.first_shown + row - 1;
      EXPECT_EQ(text[kTop - 1 + row], file < 0 ? BoxRow(Side(" ../          ")) : BoxRow(entry(file)))
          << row;
      EXPECT_EQ(AttrAt(attr, kLeft + 1, kTop + row), row == e.bar_row ? kBarAttr : file < 0 ? kDirAttr : kFileAttr)
          << row;
    }
    EXPECT_EQ(text[kTop + 11], BoxRow("Use up/down keys"));
    EXPECT_EQ(AttrAt(attr, kLeft, kTop + 12), kFrameAttr);
  }
  const auto picked = runner::ScreenText(run, "picked");
  const std::string selected = "Selected data file is " + dir.path + "/Obs/Many/f18.txt";
  EXPECT_EQ(picked[7].substr(0, selected.size() + 1), selected + " ");
}

TEST(PickListRun, DescendsGoesUpAndEscReturnsTheDirectory) {
  const runner::TempDir dir;
  const runner::Result run = runner::RunScriptIn(
      dir.path,
      "F2\nLINE obs/*.dbf\nDOWN\nDOWN\nENTER\nSCREEN inside\nENTER\nSCREEN up\nESC\nSCREEN again\n"
      "ENTER\nF8\nSCREEN menu\nALT-X\n",
      Tree());
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto inside = runner::ScreenText(run, "inside");
  EXPECT_EQ(inside[kTop - 1], BoxRow("█──.../Data────█"));
  EXPECT_EQ(inside[kTop], BoxRow(Side(" ../          ")));
  EXPECT_EQ(inside[kTop + 1], BoxRow(Side(" x       .dbf ")));  // the same pattern
  EXPECT_EQ(inside[kTop + 2], BoxRow(kBorder));

  const auto up = runner::ScreenText(run, "up");
  EXPECT_EQ(up[kTop - 1], BoxRow("█──.../Obs─────█"));
  EXPECT_EQ(up[kTop + 2], BoxRow(Side(" Data/        ")));

  // ESC gives the directory, which is no file: the name is asked again and
  // the box's area is cleared in the dialog's colours.
  const auto again = runner::ScreenText(run, "again");
  const auto again_attr = runner::ScreenAttr(run, "again");
  EXPECT_EQ(again[7], "File name ? " + std::string(68, ' '));
  for (int row = kTop; row <= kTop + 14; ++row) {
    EXPECT_EQ(again[row - 1], std::string(80, ' ')) << row;
    EXPECT_EQ(AttrAt(again_attr, kLeft + 5, row), 0x7E) << row;
  }
  const auto menu = runner::ScreenText(run, "menu");
  EXPECT_NE(menu[1].find("**  Main Menu  **"), std::string::npos);
  EXPECT_EQ(menu[15], std::string(80, ' '));  // no file was chosen
}

TEST(PickListRun, ShortensLongNamesAndReturnsTheFullName) {
  const runner::TempDir dir;
  const runner::Result run = runner::RunScriptIn(
      dir.path,
      "F2\nLINE obs/long/*.*\nSCREEN long\nDOWN\nDOWN\nENTER\nSCREEN deep\nENTER\n" +
          Repeat("DOWN\n", 4) + "ENTER\nSCREEN picked\nENTER\nALT-X\n",
      Tree());
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto text = runner::ScreenText(run, "long");
  const std::vector<std::string> rows = {
      "█──.../Long────█",
      Side(" ../          "),
      Side(" Short   .Txt "),
      Side(" a_very_long~/"),
      Side(" observ~1.txt "),
      Side(" observ~2.txt "),
      kBorder,
  };
  for (size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(text[kTop - 1 + k], BoxRow(rows[k])) << k;
  // A long directory title is cut to end at the frame's last column.
  EXPECT_EQ(runner::ScreenText(run, "deep")[kTop - 1], BoxRow("█──.../a_very_l~"));
  const std::string selected =
      "Selected data file is " + dir.path + "/Obs/Long/observations_1999.txt";
  EXPECT_EQ(runner::ScreenText(run, "picked")[7].substr(0, selected.size() + 1), selected + " ");
}

TEST(PickListRun, TwelveEntriesAllShowInTheClosedFrameAndAreClearedAfter) {
  // "..\" and 11 files: as many entries as rows from the top to the bottom
  // border, so the frame closes one row lower and every entry is shown.
  runner::Files files = {kSettings};
  for (int k = 0; k < 11; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "Obs/Twelve/f%02d.txt", k);
    files.push_back({name, "x"});
  }
  const runner::TempDir dir;
  const runner::Result run = runner::RunScriptIn(
      dir.path, "F2\nLINE obs/twelve/*.txt\nSCREEN list\nESC\nSCREEN again\nENTER\nALT-X\n", files);
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto text = runner::ScreenText(run, "list");
  EXPECT_EQ(text[kTop + 11], BoxRow(Side(" f10     .txt ")));
  EXPECT_EQ(text[kTop + 12], BoxRow(kBorder));
  EXPECT_EQ(AttrAt(runner::ScreenAttr(run, "list"), kLeft + 1, kTop + 14), kShadowAttr);
  const auto again = runner::ScreenText(run, "again");
  for (int row = kTop; row <= kTop + 14; ++row) EXPECT_EQ(again[row - 1], std::string(80, ' ')) << row;
}

TEST(PickListRun, KeepsAllDirectoriesAndTheFirstFilesOfAHugeDirectory) {
  runner::Files files = {kSettings, {"Obs/Big/sub/k.txt", "x"}};
  for (int k = 0; k < 300; ++k) {
    char name[32];
    std::snprintf(name, sizeof name, "Obs/Big/f%03d.txt", k);
    files.push_back({name, "x"});
  }
  const runner::TempDir dir;
  const runner::Result run = runner::RunScriptIn(
      dir.path, "F2\nLINE obs/big/*.txt\n" + Repeat("DOWN\n", 300) + "SCREEN end\nESC\nENTER\nALT-X\n",
      files);
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  // 255 entries: "..\", f000 to f252 and "sub\", which sorts last.
  const auto text = runner::ScreenText(run, "end");
  EXPECT_EQ(text[kTop + 10], BoxRow(Side(" sub/         ")));
  EXPECT_EQ(text[kTop + 9], BoxRow(Side(" f252    .txt ")));
  EXPECT_EQ(text[kTop], BoxRow(Side(" f243    .txt ")));
  EXPECT_EQ(AttrAt(runner::ScreenAttr(run, "end"), kLeft + 1, kTop + 11), kBarAttr);
}

TEST(PickListRun, ADirectoryNameListsWhatItHolds) {
  struct Case {
    const char* typed;
    const char* top_row;
    const char* first_entry;
  } cases[] = {
      {"obs", "█──.../Obs─────█", "│ ../          │"},
      {"obs/data/", "█──.../Data────█", "│ ../          │"},
      {"c:\\", "█──/───────────█", nullptr},  // the root has no "../"; the drive form still names it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const runner::TempDir dir;
    const runner::Result run = runner::RunScriptIn(
        dir.path, std::string("F2\nLINE ") + c.typed + "\nSCREEN list\nESC\nENTER\nALT-X\n", Tree());
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    const auto text = runner::ScreenText(run, "list");
    EXPECT_EQ(text[kTop - 1], BoxRow(c.top_row));
    if (c.first_entry != nullptr) {
      EXPECT_EQ(text[kTop], BoxRow(c.first_entry));
    } else {
      EXPECT_EQ(text[kTop].find(".."), std::string::npos) << text[kTop];
    }
  }
  // Every name of Obs, not only those of a pattern: notes.txt is listed.
  const runner::TempDir dir;
  const runner::Result run =
      runner::RunScriptIn(dir.path, "F2\nLINE obs\nSCREEN list\nESC\nENTER\nALT-X\n", Tree());
  const auto text = runner::ScreenText(run, "list");
  EXPECT_EQ(text[kTop + 6], BoxRow(Side(" notes   .txt ")));
}

TEST(PickListRun, MissingDirectoryGivesNoFileAndLeavesTheDialog) {
  const runner::TempDir dir;
  const runner::Result run =
      runner::RunScriptIn(dir.path, "F2\nLINE nosuch/*.dbf\nF8\nSCREEN menu\nALT-X\n", Tree());
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto menu = runner::ScreenText(run, "menu");
  EXPECT_NE(menu[1].find("**  Main Menu  **"), std::string::npos);
}

// Runs the script in a fresh directory holding `files`, in which the
// directory `locked` may be entered but not listed. Permissions bind only an
// unprivileged user, so root runs the program as "nobody" (through setpriv).
// False when neither is possible.
bool RunWithLockedDirectory(const std::string& dir, const std::string& script,
                            const runner::Files& files, const std::string& locked,
                            runner::Result& run) {
  std::string prefix;
  if (::geteuid() == 0) {
    if (!runner::Exists("/usr/bin/setpriv")) return false;
    prefix = "/usr/bin/setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  for (const auto& [name, contents] : files) {
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
      ::mkdir((dir + "/" + name.substr(0, slash)).c_str(), 0777);
    runner::WriteFile(dir + "/" + name, contents);
    ::chmod((dir + "/" + name).c_str(), 0666);
  }
  runner::WriteFile(dir + "/script.txt", script);
  ::chmod(dir.c_str(), 0777);
  ::chmod((dir + "/script.txt").c_str(), 0666);
  ::chmod((dir + "/" + locked).c_str(), 0311);  // search, but no reading of its names
  run.dir = dir;
  const std::string command = "cd '" + dir + "' && " + prefix + "'" MERIDAN_HEADLESS_BIN
                              "' script.txt 2> stderr.txt > stdout.txt";
  const int status = std::system(command.c_str());
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.stderr_text = runner::ReadFile(dir + "/stderr.txt");
  ::chmod((dir + "/" + locked).c_str(), 0755);  // so that the directory can be removed
  return true;
}

TEST(PickListRun, DirectoryThatCannotBeListedGivesNoFileAndLeavesTheDialog) {
  const runner::TempDir dir;
  runner::Result run;
  if (!RunWithLockedDirectory(dir.path, "F2\nLINE locked/*.*\nSCREEN after\nF8\nALT-X\n",
                              {kSettings, {"locked/a.txt", "x"}}, "locked", run))
    GTEST_SKIP() << "no way to run without root's permissions";
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  // No box waits for a key: the dialog has returned to the main menu.
  const auto after = runner::ScreenText(run, "after");
  ASSERT_GE(after.size(), 25u);
  EXPECT_NE(after[1].find("**  Main Menu  **"), std::string::npos) << after[1];
  EXPECT_EQ(after[kTop - 1].find("█"), std::string::npos) << after[kTop - 1];
}

}  // namespace

TEST(PickListRun, ATypedFileNameStartsTheBarOnThatFile) {
  runner::Files files = Tree();
  for (int k = 1; k <= 12; ++k) files.push_back({"Deep/d" + std::string(k < 10 ? "0" : "") + std::to_string(k) + "/.keep", ""});
  files.push_back({"Deep/zz.txt", "x"});
  const runner::TempDir dir;
  const runner::Result run = runner::RunScriptIn(
      dir.path, "F2\nLINE obs\\notes.txt\nSCREEN on_file\nENTER\nSCREEN chosen\nENTER\nALT-X\n", files);
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  // "../", Data/, Long/, Many/ and the file: the bar on the file's row.
  const auto text = runner::ScreenText(run, "on_file");
  const auto attr = runner::ScreenAttr(run, "on_file");
  EXPECT_EQ(text[kTop], BoxRow(Side(" ../          ")));
  EXPECT_EQ(text[kTop + 4], BoxRow(Side(" notes   .txt ")));
  EXPECT_EQ(AttrAt(attr, kLeft + 2, kTop + 1), kDirAttr);
  EXPECT_EQ(AttrAt(attr, kLeft + 2, kTop + 5), kBarAttr);
  // Enter takes it: the selection screen names it.
  EXPECT_NE(runner::ScreenText(run, "chosen")[7].find("notes.txt"), std::string::npos)
      << runner::ScreenText(run, "chosen")[7];

  // Fourteen entries in eleven rows: the list scrolled so that the file,
  // the last, stands on the last row under the bar.
  const runner::TempDir deep_dir;
  const runner::Result deep_run = runner::RunScriptIn(
      deep_dir.path, "F2\nLINE deep\\zz.txt\nSCREEN scrolled\nENTER\nSCREEN chosen_deep\nENTER\nALT-X\n", files);
  ASSERT_EQ(deep_run.exit_code, 0) << deep_run.stderr_text;
  const auto deep = runner::ScreenText(deep_run, "scrolled");
  const auto deep_attr = runner::ScreenAttr(deep_run, "scrolled");
  EXPECT_EQ(deep[kTop], BoxRow(Side(" d03/         ")));
  EXPECT_EQ(deep[kTop + 10], BoxRow(Side(" zz      .txt ")));
  EXPECT_EQ(AttrAt(deep_attr, kLeft + 2, kTop + 11), kBarAttr);
  EXPECT_NE(runner::ScreenText(deep_run, "chosen_deep")[7].find("zz.txt"), std::string::npos);
}
