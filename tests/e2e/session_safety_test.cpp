// What a session keeps when things go wrong, seen through the whole program:
// numbers that would wreck the screen, a quit in the middle of a dialog,
// a settings file that cannot be read, file names with control characters,
// and the runner's own ends (a script used up in an idle loop, an output
// directory that cannot be written, keys typed ahead across a WAIT).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shell/config.h"
#include "tests/plots/plot_test_support.h"
#include "tests/support/runner.h"
#include "tests/support/ss_cyg_peak.h"

namespace {

using runner::Columns;

std::string Fixture(const std::string& name) {
  return runner::ReadFile(std::string(MERIDAN_TEST_DATA) + "/dialog/" + name);
}

// Runs the headless program as RunScriptIn does, with `prefix` before the
// command (another user) and a time limit: a run that never ends fails
// instead of holding the test suite.
runner::Result RunLimited(const runner::TempDir& dir, const std::string& script, const runner::Files& files,
                          const std::string& prefix = "") {
  runner::Result result;
  result.dir = dir.path;
  for (const auto& [name, contents] : files) runner::WriteFile(dir.path + "/" + name, contents);
  runner::WriteFile(dir.path + "/script.txt", script);
  const std::string command = "cd '" + dir.path + "' && timeout 60 " + prefix + " '" MERIDAN_HEADLESS_BIN
                              "' script.txt 2> stderr.txt > stdout.txt";
  const int status = std::system(command.c_str());
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.stderr_text = runner::ReadFile(dir.path + "/stderr.txt");
  return result;
}

std::string HostName(const std::string& dir, const std::string& name) { return dir + "/" + name; }

size_t ErrorTones(const runner::Result& run) {
  size_t count = 0;
  for (const std::string& tone : runner::ReadLines(run.dir + "/tones.log"))
    count += tone.find(" 500 1") != std::string::npos;
  return count;
}

// Julian Days beyond 1E8 and magnitudes beyond 100 in size are refused with
// the error tone and asked again at every prompt of the reading; the
// largest accepted values still fit the menu's status line.
TEST(AbsurdNumbers, AreRefusedAndTheLargestAcceptedFitTheStatusLine) {
  const runner::TempDir dir;
  const std::string script =
      "F2\nLINE SSCYG8.TXT\nDOWN\nENTER\nLINE ss cyg\nLINE J\n"
      "LINE 0\n"                             // from: accepted
      "LINE 1e4000\nLINE 100000001\nLINE 1e8\n"  // to: two refused
      "SCREEN report\n"
      "LINE Y\nLINE J\n"
      "LINE -1e4000\nLINE -1e8\n"            // new earliest: one refused
      "LINE 1.0000001E8\nLINE 100000000\n"   // new latest: one refused
      "LINE 1e4000\nLINE -100\n"             // brightest: one refused
      "LINE 100.01\nLINE 100\n"              // faintest: one refused
      "SCREEN menu\nALT-X\n";
  ConfigRecord config;
  const auto run = RunLimited(dir, script, {{"SSCYG8.TXT", Fixture("SSCYG8.TXT")}, {"MERIDAN.CFG", ConfigFileText(config)}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto report = runner::ScreenText(run, "report");
  ASSERT_EQ(report.size(), 25u);
  EXPECT_EQ(Columns(report[13], 3, 46), "      8 matching observations of SS CYG found.");
  EXPECT_EQ(ErrorTones(run), 6u);
  const auto menu = runner::ScreenText(run, "menu");
  ASSERT_EQ(menu.size(), 25u);
  EXPECT_EQ(menu[23], "Star : SS CYG  JD range -100000000 - 100000000       8 observations" + std::string(13, ' '));
  EXPECT_EQ(Columns(menu[24], 1, 34), "Next PCX filename = 1.PCX (colour)");
  EXPECT_EQ(Columns(menu[22], 3, 11), "Local time ");
}

// The same limits hold at the toolbox's prompts for a Julian Day and a
// magnitude: the refused entry gets the error tone and the prompt again.
TEST(AbsurdNumbers, AreRefusedAtTheToolboxPromptsToo) {
  const struct {
    const char* what;
    const char* keys;  // from the toolbox menu to the answer after the refused one
    int row;
    const char* shown;
  } cases[] = {
      {"JD to UT", "F1\nTYPE 1\nLINE 1e4000\nLINE 2451545\n", 10, "Universal date & time is : 2000 Jan 01 12:00"},
      {"Cepheid magnitude", "F4\nLINE -1e4000\nLINE 3.5\nLINE 5.366\n", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const runner::TempDir dir;
    const auto run = RunLimited(dir, std::string("WAIT 35\nF9\n") + c.keys + "SCREEN answer\n",
                                {{"MERIDAN.CFG", runner::kDefaultSettingsFile}});
    EXPECT_EQ(run.exit_code, 3) << run.stderr_text;  // the script ends inside the toolbox
    EXPECT_EQ(ErrorTones(run), 1u);
    if (c.shown != nullptr) {
      const auto answer = runner::ScreenText(run, "answer");
      ASSERT_EQ(answer.size(), 25u);
      EXPECT_NE(answer[c.row - 1].find(c.shown), std::string::npos) << answer[c.row - 1];
    }
  }
}

// A quit (the window closed) at the last question of a reading ends through
// the shutdown, which keeps the file just read as the last data file.
TEST(QuitInADialog, KeepsTheFileJustReadAsTheLastOne) {
  const runner::TempDir dir;
  ConfigRecord config;
  config.LastDataFile = "C:\\OLD\\FILE.TXT";
  const auto run = RunLimited(dir,
                              "F2\nLINE SSCYG8.TXT\nDOWN\nENTER\nLINE ss cyg\nLINE J\nLINE 2454000\nLINE 2455000\n"
                              "SCREEN question\nQUIT\n",
                              {{"SSCYG8.TXT", Fixture("SSCYG8.TXT")},
                               {"MERIDAN.CFG", ConfigFileText(config)},
                               {"MERIDAN.$00", "x\r\n"}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  EXPECT_EQ(Columns(runner::ScreenText(run, "question")[19], 1, 56),
            "Set time and/or magnitude limits for lightcurve (Y/N) ? ");
  const auto settings = runner::ReadLines(dir.path + "/MERIDAN.CFG");
  ASSERT_EQ(settings.size(), 7u);
  EXPECT_EQ(settings[6], HostName(dir.path, "SSCYG8.TXT") + "\r");
  EXPECT_FALSE(runner::Exists(dir.path + "/MERIDAN.$00"));
  EXPECT_EQ(runner::ScreenText(run, "final")[0].substr(0, 51), "Latest MERIDAN.CFG saved, temporary files erased...");
}

// A settings file that exists but cannot be read: the menu says so, the
// defaults serve, and the shutdown leaves the file as it was. An
// administrator reads every file, so the run then drops to another user.
TEST(UnreadableSettings, AreNotedOnTheMenuAndNeverOverwritten) {
  const runner::TempDir dir;
  std::string prefix;
  if (::geteuid() == 0) {
    if (std::system("setpriv --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv to run as another user";
    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups --";
    ASSERT_EQ(::chmod(dir.path.c_str(), 0777), 0);
  }
  const std::string mine = "2  9\r\n1  0  0\r\nNNMNN\r\n0.5  10\r\n0\r\nMINE.PCX\r\nC:\\MY\\STAR.TXT\r\n";
  const std::string settings = dir.path + "/MERIDAN.CFG";
  runner::WriteFile(settings, mine);
  // Write-only: the one thing that could still happen to it is a save.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(settings.c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(::chmod(settings.c_str(), 0200), 0);
  // F10 on a lightcurve does not write it either: the next name stays in memory.
  const auto run = RunLimited(dir,
                              "WAIT 35\nSCREEN menu\nF2\nLINE SSCYG8.TXT\nDOWN\nENTER\nLINE ss cyg\nLINE J\n"
                              "LINE 2454000\nLINE 2455000\nLINE N\nF3\nF10\nSHOT saved\nESC\nSCREEN back\nALT-X\n",
                              {{"SSCYG8.TXT", Fixture("SSCYG8.TXT")}}, prefix);
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto menu = runner::ScreenText(run, "menu");
  ASSERT_EQ(menu.size(), 25u);
  // Row 22 holds double lines (several bytes each in the dump) before the notice.
  EXPECT_NE(menu[21].find("\u2550MERIDAN.CFG cannot be read; using DEFAULT values... (kept unchanged)\u2550"),
            std::string::npos)
      << menu[21];
  EXPECT_EQ(runner::AttrAt(runner::ScreenAttr(run, "menu"), 63, 22), 0x7C);
  EXPECT_EQ(Columns(menu[24], 1, 34), "Next PCX filename = 1.PCX (colour)");  // the defaults
  runner::PaletteImage saved;
  ASSERT_TRUE(runner::ReadPalettePng(dir.path + "/saved.png", saved));
  std::string why;
  EXPECT_TRUE(plots_test::HasText(saved, 324, 35, "Saved 1.PCX and 1.PNG; unreadable MERIDAN.CFG: next name not kept on disk",
                                  12, plots_test::Anchor::Centre, &why))
      << why;
  EXPECT_TRUE(runner::Exists(dir.path + "/1.PCX"));
  EXPECT_EQ(Columns(runner::ScreenText(run, "back")[24], 1, 34), "Next PCX filename = 2.PCX (colour)");
  EXPECT_EQ(runner::ScreenText(run, "final")[0].substr(0, 78),
            "MERIDAN.CFG could not be read and is kept unchanged; temporary files erased...");
  ASSERT_EQ(::chmod(settings.c_str(), 0600), 0);
  EXPECT_EQ(runner::ReadFile(settings), mine);
}

// Unix allows a line feed in a file name; the pick list shows it as '?' but
// refuses to choose it, so it never reaches the settings file.
TEST(ControlCharacterNames, AreRefusedByThePickList) {
  const runner::TempDir dir;
  runner::WriteFile(dir.path + "/A\nB.TXT", Fixture("SSCYG8.TXT"));
  const auto run = RunLimited(dir, "F2\nLINE *.TXT\nDOWN\nENTER\nSCREEN refused\nWAIT 20\nSCREEN back\nESC\nENTER\nALT-X\n",
                              {{"MERIDAN.CFG", runner::kDefaultSettingsFile}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const auto refused = runner::ScreenText(run, "refused");
  ASSERT_EQ(refused.size(), 25u);
  EXPECT_EQ(Columns(refused[23], 1, 57), " This name holds a control character and cannot be used. ");
  EXPECT_EQ(ErrorTones(run), 1u);
  const auto back = runner::ScreenText(run, "back");  // the list again, row 24 as it was
  EXPECT_NE(back[10].find(" A?B     .TXT "), std::string::npos) << back[10];
  EXPECT_EQ(back[23], std::string(80, ' '));
  const auto settings = runner::ReadLines(dir.path + "/MERIDAN.CFG");
  ASSERT_EQ(settings.size(), 7u);
  EXPECT_EQ(settings[6], "\r");
}

// The id of a process that has ended: a writer that was killed.
long GoneProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

std::string SettingsWith(long double time_zone, const char* next_pcx) {
  ConfigRecord config;
  config.TimeZone = time_zone;
  config.NextPcxName = next_pcx;
  return ConfigFileText(config);
}

// A save killed after its temporary was complete leaves MERIDAN.CFG empty or
// cut short (a file with a second hard link is rewritten in place). The next
// start takes the settings from the temporary, says so and finishes the
// save; a whole MERIDAN.CFG is never given up for a temporary.
TEST(InterruptedSave, IsFinishedFromItsCompleteTemporaryAtTheNextStart) {
  const std::string saved = SettingsWith(-5, "7.PCX");
  const std::string dead = std::to_string(GoneProcess());
  const struct {
    const char* what;
    std::string settings, temporary;
    const char* clock_zone;  // what the menu's clock shows
    bool restored;
  } cases[] = {
      {"empty, older fixed name", "", "MERIDAN.CFG.new", "(UT - 5.0 hours)", true},
      {"cut in line 2", saved.substr(0, 30), "MERIDAN.CFG.new" + dead + "-0", "(UT - 5.0 hours)", true},
      {"whole", SettingsWith(1, "3.PCX"), "MERIDAN.CFG.new" + dead + "-0", "(UT + 1.0 hours)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const runner::TempDir dir;
    runner::WriteFile(dir.path + "/MERIDAN.CFG", c.settings);
    ASSERT_EQ(::link((dir.path + "/MERIDAN.CFG").c_str(), (dir.path + "/SECOND.LNK").c_str()), 0);
    const auto run = RunLimited(dir, "WAIT 35\nSCREEN menu\nALT-X\n", {{c.temporary, saved}});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    const auto menu = runner::ScreenText(run, "menu");
    ASSERT_EQ(menu.size(), 25u);
    EXPECT_NE(menu[22].find(c.clock_zone), std::string::npos) << menu[22];
    const bool noted = menu[21].find("MERIDAN.CFG was cut short; restored from its interrupted save") != std::string::npos;
    EXPECT_EQ(noted, c.restored) << menu[21];
    if (c.restored) {
      EXPECT_EQ(Columns(menu[24], 1, 34), "Next PCX filename = 7.PCX (colour)");
      EXPECT_EQ(runner::ReadFile(dir.path + "/MERIDAN.CFG"), saved);
      EXPECT_EQ(runner::ReadFile(dir.path + "/SECOND.LNK"), saved) << "rewritten in place, for every name";
    }
    EXPECT_FALSE(runner::Exists(dir.path + "/" + c.temporary));
  }
}

// Temporaries of writers that were killed are cleared away at start; those
// of a process still running, and files that are not the program's, stay.
// The settings temporary is the program's own fresh file: a link or a pipe
// under the older fixed name is neither followed nor waited for.
TEST(LeftTemporaries, AreClearedAtStartAndTheSettingsTemporaryIsAlwaysFresh) {
  const std::string dead = std::to_string(GoneProcess()), alive = std::to_string(::getpid());
  const std::vector<std::string> gone = {"3.PCX.new" + dead + "-0", "3.PNG.new" + dead + "-0",
                                         "MERIDAN.$02.new" + dead + "-0", "MERIDAN.CFG.new" + dead + "-1"};
  const std::vector<std::string> kept = {"4.PCX.new" + alive + "-0", "NOTES.TXT.new" + dead + "-0"};
  const struct {
    const char* what;
    int (*make)(const char* path);
  } fixed_names[] = {
      {"link", [](const char* path) { return ::symlink("precious.txt", path); }},
      {"pipe", [](const char* path) { return ::mkfifo(path, 0644); }},
  };
  for (const auto& f : fixed_names) {
    SCOPED_TRACE(f.what);
    const runner::TempDir dir;
    runner::Files files = {{"MERIDAN.CFG", SettingsWith(1, "3.PCX")}, {"precious.txt", "precious"}};
    for (const auto& name : gone) files.push_back({name, "left by a kill"});
    for (const auto& name : kept) files.push_back({name, "still in use"});
    for (const auto& [name, contents] : files) runner::WriteFile(dir.path + "/" + name, contents);
    ASSERT_EQ(f.make((dir.path + "/MERIDAN.CFG.new").c_str()), 0);
    const auto run = RunLimited(dir, "WAIT 35\nSCREEN menu\nALT-X\n", {});
    ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
    for (const auto& name : gone) EXPECT_FALSE(runner::Exists(dir.path + "/" + name)) << name;
    for (const auto& name : kept) EXPECT_EQ(runner::ReadFile(dir.path + "/" + name), "still in use") << name;
    EXPECT_EQ(runner::ReadFile(dir.path + "/precious.txt"), "precious");
    struct stat info;
    ASSERT_EQ(::lstat((dir.path + "/MERIDAN.CFG").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode)) << "MERIDAN.CFG is still a file of its own";
    EXPECT_EQ(runner::ReadLines(dir.path + "/MERIDAN.CFG").at(5), "3.PCX\r");
    EXPECT_EQ(runner::ScreenText(run, "final")[0].substr(0, 51), "Latest MERIDAN.CFG saved, temporary files erased...");
  }
}

// A temporary file that cannot be erased (a directory the user may not
// write) is named in the farewell instead of being called erased.
TEST(Farewell, NamesTheTemporaryFilesThatCouldNotBeErased) {
  const runner::TempDir dir;
  std::string prefix;
  const std::string work = dir.path + "/work", out = dir.path + "/out";
  ASSERT_EQ(::mkdir(work.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(out.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(out.c_str(), 0777), 0);  // past the umask
  ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
  runner::WriteFile(work + "/MERIDAN.CFG", runner::kDefaultSettingsFile);
  runner::WriteFile(work + "/MERIDAN.$00", " 2.45110100000000E+0006  0.0010  M\r\n");
  runner::WriteFile(work + "/script.txt", "WAIT 35\nALT-X\n");
  if (::geteuid() == 0) {
    if (std::system("setpriv --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no setpriv to run as another user";
    prefix = "setpriv --reuid=65534 --regid=65534 --clear-groups --";
  }
  ASSERT_EQ(::chmod(work.c_str(), 0555), 0);
  const std::string command = "cd '" + work + "' && timeout 60 " + prefix + " '" MERIDAN_HEADLESS_BIN "' --out '" + out +
                              "' script.txt 2> '" + out + "/stderr.txt'";
  const int status = std::system(command.c_str());
  ASSERT_EQ(::chmod(work.c_str(), 0755), 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << runner::ReadFile(out + "/stderr.txt");
  const auto farewell = runner::ReadLines(out + "/final.txt");
  ASSERT_FALSE(farewell.empty());
  const std::string want = "MERIDAN.CFG could NOT be saved; temporary files NOT erased: MERIDAN.$00";
  EXPECT_EQ(farewell[0].substr(0, want.size() + 1), want + " ");
  EXPECT_TRUE(runner::Exists(work + "/MERIDAN.$00"));
}

// F4 on a disk that fills up: the timing that no longer fits is refused
// whole, and the O-C diagram reads only whole timings. The run may write
// files of up to 4 KB (a limit the shell sets, in 512-byte blocks), which
// fills MERIDAN.$00 after about a hundred timings.
TEST(FullDisk, AFailedTimingAppendLeavesWholeLinesForTheOcDiagram) {
  const runner::TempDir dir;
  std::string keys = "F2\nLINE PEAK.TXT\nDOWN\nENTER\nLINE ss cyg\nLINE J\nLINE 2451095\nLINE 2451110\nLINE N\n"
                     "F3\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nF3\n";
  for (int i = 0; i < 130; ++i) keys += "F4\n";
  keys += "ESC\nF5\nLINE 5\nSCREEN oc\nWAIT 25\nESC\nALT-X\n";
  runner::WriteFile(dir.path + "/PEAK.TXT", runner::kSsCygPeak);
  runner::WriteFile(dir.path + "/MERIDAN.CFG", runner::kDefaultSettingsFile);
  runner::WriteFile(dir.path + "/script.txt", keys);
  const std::string command = "cd '" + dir.path + "' && sh -c \"trap '' XFSZ; ulimit -f 8; exec timeout 60 '" MERIDAN_HEADLESS_BIN
                              "' script.txt\" 2> stderr.txt > stdout.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << runner::ReadFile(dir.path + "/stderr.txt");
  size_t kept = 0;
  for (const std::string& tone : runner::ReadLines(dir.path + "/tones.log")) kept += tone.find(" 100 ") != std::string::npos;
  ASSERT_GT(kept, 50u) << "timings were kept until the file was full";
  EXPECT_EQ(ErrorTones(runner::Result{0, dir.path, "", nullptr}), 130 - kept) << "every later one was refused";
  runner::Result run;
  run.dir = dir.path;
  const auto oc = runner::ScreenText(run, "oc");
  ASSERT_EQ(oc.size(), 25u);
  EXPECT_EQ(oc[10].substr(0, 31), "The O-C data covers  1 periods.") << oc[10];
  EXPECT_EQ(oc[11].substr(0, 29), "The epoch is JD 2451101.00000") << oc[11];
  EXPECT_EQ(oc[12].substr(0, 10), std::string(10, ' ')) << "no unreadable line: " << oc[12];
}

// The runner ends a script that runs out while the program idles in the
// main menu's clock loop as it does at a prompt: final screen, exit 3.
TEST(RunnerEnds, AScriptUsedUpInTheMenuEndsTheRun) {
  const runner::TempDir dir;
  const auto run = RunLimited(dir, "WAIT 35\nSCREEN menu\nWAIT 20\n", {{"MERIDAN.CFG", runner::kDefaultSettingsFile}});
  EXPECT_EQ(run.exit_code, 3) << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("script ended"), std::string::npos);
  const auto final_screen = runner::ScreenText(run, "final");
  ASSERT_EQ(final_screen.size(), 25u);
  EXPECT_EQ(Columns(final_screen[1], 23, 17), "**  Main Menu  **");
  // The last WAIT ran on the menu's clock before the run ended.
  EXPECT_NE(final_screen[22].find("2000 Jan 01  12:00:05"), std::string::npos) << final_screen[22];
}

TEST(RunnerEnds, AnOutputDirectoryThatCannotBeWrittenIsRefusedAtStart) {
  const runner::TempDir dir;
  std::string out = dir.path + "/out";
  ASSERT_EQ(::mkdir(out.c_str(), 0555), 0);
  if (::geteuid() == 0) out = "/sys";  // permission bits do not stop an administrator
  runner::WriteFile(dir.path + "/script.txt", "ALT-X\n");
  const std::string command = "cd '" + dir.path + "' && timeout 60 '" MERIDAN_HEADLESS_BIN "' --out " + out +
                              " script.txt 2> stderr.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(runner::ReadFile(dir.path + "/stderr.txt").find(out), std::string::npos);
  EXPECT_FALSE(runner::Exists(dir.path + "/MERIDAN.CFG"));  // the program never ran
}

// Keys typed ahead into a line prompt are taken before a WAIT after them
// lets its time pass.
TEST(RunnerEnds, TypedAheadKeysAreTakenWhileAWaitRuns) {
  const runner::TempDir dir;
  const auto run = RunLimited(dir, "F2\nAHEAD TYPE ss\nWAIT 10\nSCREEN typed\nESC\nENTER\nALT-X\n",
                              {{"MERIDAN.CFG", runner::kDefaultSettingsFile}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  EXPECT_EQ(Columns(runner::ScreenText(run, "typed")[7], 1, 16), "File name ?   ss");
}

}  // namespace
