// The help text against the program: MERIDAN.TXT fits the viewer, and every
// key its "KEYS" blocks name for a screen does something on that screen.
//
// Each screen below says how a user reaches it and, for each of its keys,
// what must come before the key for it to show an effect (PgUp needs a page
// to go back from) and what reveals it afterwards (a pick shows in the fit
// that follows). A key is checked by two runs that differ only in that key:
// one with the key, one with a key the screen ignores in its place; the key
// exists when the two runs end differently (picture, files, tones or exit).
// A screen that is not built yet is skipped until it is, and its keys are
// checked from the day it is installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "apps/screens.h"
#include "plots/plot_frame.h"
#include "shell/config.h"
#include "shell/main_program.h"
#include "tests/support/runner.h"
#include "tests/support/ss_cyg_peak.h"

namespace {

const std::string kHelpFile = MERIDAN_TEST_DATA "/../../docs/MERIDAN.TXT";

// ---- the help text's key blocks ----

struct KeyBlock {
  std::string screen;
  std::vector<std::string> keys;
  int line = 0;
};

std::vector<std::string> HelpLines() {
  std::vector<std::string> lines;
  for (std::string line : runner::ReadLines(kHelpFile)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// "KEYS  <screen>", then lines of two blanks, the key names (separated by
// ", ") up to the next two blanks, and a description; an empty line ends it.
std::vector<KeyBlock> KeyBlocks() {
  std::vector<KeyBlock> blocks;
  const std::vector<std::string> lines = HelpLines();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind("KEYS  ", 0) != 0) continue;
    KeyBlock block{lines[i].substr(6), {}, static_cast<int>(i + 1)};
    for (++i; i < lines.size() && !lines[i].empty(); ++i) {
      const std::string& line = lines[i];
      const size_t end = line.find("  ", 2);
      std::string field = line.substr(2, end == std::string::npos ? std::string::npos : end - 2);
      for (size_t at = 0; at <= field.size();) {
        size_t comma = field.find(", ", at);
        if (comma == std::string::npos) comma = field.size();
        block.keys.push_back(field.substr(at, comma - at));
        at = comma + 2;
      }
    }
    blocks.push_back(block);
  }
  return blocks;
}

// The runner directive that presses a key named in the help; "" for a name
// that is no key.
std::string Directive(const std::string& name) {
  static const std::map<std::string, std::string> named = {
      {"Ctrl-F1", "CTRL-F1"}, {"Ctrl-F2", "CTRL-F2"},     {"Ctrl-F3", "CTRL-F3"}, {"Alt-X", "ALT-X"},
      {"Esc", "ESC"},
      {"Enter", "ENTER"},     {"Up", "UP"},               {"Down", "DOWN"},     {"Left", "LEFT"},
      {"Right", "RIGHT"},     {"Ctrl-Left", "CTRL-LEFT"}, {"Ctrl-Right", "CTRL-RIGHT"},
      {"PgUp", "PGUP"},       {"PgDn", "PGDN"},           {"Home", "HOME"},     {"End", "END"},
      {"Ins", "INS"},         {"Del", "DEL"},
  };
  if (const auto it = named.find(name); it != named.end()) return it->second;
  for (int f = 1; f <= 10; ++f)
    if (name == "F" + std::to_string(f)) return name;
  if (name.size() == 1 && name[0] > ' ' && name[0] < 127) return "TYPE " + name;
  return {};
}

// ---- the screens and how to show each key's effect ----

bool Built(void (*screen)()) { return screen != nullptr; }
bool CanPrint() { return Capture.Print != nullptr; }
bool CanSave() { return Capture.SavePcx != nullptr; }

struct KeyProbe {
  const char* key;
  std::string before = {};  // directives that make the key's effect visible
  std::string after = {};   // directives that reveal it
  bool (*usable)() = nullptr;  // the key's action may be missing while its module is
};

struct ScreenProbe {
  const char* screen;
  bool (*built)();
  std::string enter;  // from the start of the program to the screen
  std::vector<KeyProbe> keys;
  std::string ignored = "TYPE z";  // a key the screen passes over
};

// Two maxima 20 days apart, for two timings.
constexpr const char* kTwoMaxima =
    "SS CYG 19981012.5 12.4 AAA\n"
    "SS CYG 19981013.5 12.1 AAA\n"
    "SS CYG 19981014.5 12.0 AAA\n"
    "SS CYG 19981101.5 12.4 AAA\n"
    "SS CYG 19981102.5 12.1 AAA\n"
    "SS CYG 19981103.5 12.0 AAA\n";

// Forty RAW estimates ten days apart from JD 2451000, a 37-day wave.
std::string WaveRaw() {
  std::string text;
  for (int k = 0; k < 40; ++k) {
    std::string line(64, ' ');
    line.replace(0, 4, "0001");
    line.replace(13, 6, "SS CYG");
    line.replace(30, 12, std::to_string(2451000 + 10 * k) + ".0000");
    const int tenths = 110 + (k * 10 % 37 < 18 ? (k * 10 % 37) : 37 - k * 10 % 37);
    line.replace(45, 4, std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
    line.replace(59, 3, "ABC");
    text += line + "\n";
  }
  return text;
}

// Thirty cycles of a 2-day wave from JD 2451000, ten RAW estimates a day:
// thirty maxima, two pages of timings.
std::string ManyMaxima() {
  std::string text;
  for (int k = 0; k < 600; ++k) {
    std::string line(64, ' ');
    line.replace(0, 4, "0001");
    line.replace(13, 6, "SS CYG");
    line.replace(30, 12, std::to_string(2451000 + k / 10) + "." + std::to_string(k % 10) + "000");
    const int phase = k % 20, tenths = 100 + (phase < 10 ? phase : 20 - phase);  // brightest at whole cycles
    line.replace(45, 4, std::to_string(tenths / 10) + "." + std::to_string(tenths % 10));
    line.replace(59, 3, "ABC");
    text += line + "\n";
  }
  return text;
}

std::string Read(const std::string& file, const std::string& from, const std::string& to) {
  return "F2\nLINE " + file + "\nDOWN\nENTER\nLINE ss cyg\nLINE J\nLINE " + from + "\nLINE " + to + "\nLINE N\n";
}

const std::string kPicks = "F2\nRIGHT\nRIGHT\nF2\nRIGHT\n";  // the 1st and 3rd estimates, on the 4th
const std::string kThreePicks = kPicks + "F2\n";

std::vector<ScreenProbe> Probes() {
  const std::string lightcurve = Read("PEAK.TXT", "2451095", "2451110") + "F3\n";
  const std::string spectrum_read = Read("WAVE.RAW", "2451000", "2451500");
  const std::string search = "LINE Y\nLINE 200\nLINE 1\nLINE 100\n";
  const std::string timings = Read("TWO.TXT", "2451095", "2451130") + "F3\nF2\nRIGHT\nF2\nRIGHT\nF2\nF3\nF4\n" +
                              "RIGHT\nF2\nRIGHT\nF2\nRIGHT\nF2\nF3\nF4\nESC\n";
  return {
      {"main menu", [] { return true; }, "",
       {{"F1", {}, {}, [] { return Built(Screens.About); }},
        {"F2", {}, {}, [] { return Built(Screens.ReadObservations); }},
        {"Ctrl-F2", {}, {}, [] { return Screens.Selection != nullptr; }},
        {"F3"}, {"F4"}, {"F5"}, {"F6"}, {"F7"}, {"F8"},
        {"F9", {}, {}, [] { return Screens.Toolbox != nullptr; }},
        {"F10", {}, {}, [] { return Built(Screens.Setup); }},
        {"Alt-X"}}},
      {"about", [] { return Built(Screens.About); }, "F1\n", {{"F1"}, {"Esc"}}},
      {"text viewer", [] { return Built(Screens.About); }, "F1\nF1\n",
       {{"Up", "DOWN\n"}, {"Down"}, {"PgUp", "PGDN\n"}, {"PgDn"}, {"Home", "PGDN\n"}, {"End"},
        {"Esc", "PGDN\n", "F1\n"}}},
      {"pick list", [] { return Built(Screens.ReadObservations); }, "F2\nLINE *.TXT\n",
       {{"Up", "DOWN\n"}, {"Down"}, {"Enter"}, {"Esc"}}},
      {"lightcurve", [] { return Built(Screens.Lightcurve); }, lightcurve,
       {{"PgDn"}, {"PgUp", "PGDN\n"}, {"Home", "PGDN\n"}, {"End"}, {"Ins"}, {"Del"}, {"F7"}, {"F8"},
        {"F1"}, {"Ctrl-F1"}, {"Left", "RIGHT\n"}, {"Right"}, {"Ctrl-Left", "RIGHT\nRIGHT\n"}, {"Ctrl-Right"},
        {"Up", "RIGHT\nRIGHT\n"}, {"Down"}, {"F2", kPicks, "F3\n"}, {"F6", {}, "F3\n"}, {"F3", kThreePicks},
        {"Ctrl-F3"},
        {"F4", kThreePicks + "F3\n"}, {"F9", {}, {}, CanPrint}, {"F10", {}, {}, CanSave}, {"Esc"}}},
      {"phase plot", [] { return Built(Screens.PhasePlot); }, Read("PEAK.TXT", "2451095", "2451110") +
                                                                  "F4\nLINE 2451101\nLINE 2\n",
       {{"Ins"}, {"Del", "INS\n"}, {"PgDn", "INS\n"}, {"PgUp", "INS\nPGDN\n"}, {"F8"},
        {"F9", {}, {}, CanPrint}, {"F10", {}, {}, CanSave}, {"Esc"}}},
      {"O-C diagram", [] { return Built(Screens.OcDiagram); }, timings + "F5\nLINE 0.5\n",
       {{"PgDn"}, {"PgUp", "PGDN\n"}, {"Home", "PGDN\n"}, {"End"}, {"F1"}, {"F2"}, {"F3"},
        {"F9", {}, {}, CanPrint}, {"F10", {}, {}, CanSave}, {"Esc"}}},
      {"PDM spectrum", [] { return Built(Screens.Pdm); }, spectrum_read + "F6\n" + search,
       {{"PgDn", "INS\n"}, {"PgUp", "INS\nPGDN\n"}, {"Home", "INS\nPGDN\n"}, {"End", "INS\n"}, {"Ins"},
        {"Del", "INS\n"}, {"F1"}, {"F8"}, {"F9", {}, {}, CanPrint}, {"F10", {}, {}, CanSave}, {"Esc"}}},
      {"DFT spectrum", [] { return Built(Screens.Dft); }, spectrum_read + "F7\n" + search,
       {{"PgDn", "INS\n"}, {"PgUp", "INS\nPGDN\n"}, {"Home", "INS\nPGDN\n"}, {"End", "INS\n"}, {"Ins"},
        {"Del", "INS\n"}, {"F1"}, {"F8"}, {"F9", {}, {}, CanPrint}, {"F10", {}, {}, CanSave}, {"Esc"}}},
      {"timings table", [] { return Built(Screens.Timings); },
       Read("MANY.RAW", "2451000", "2451100") + "F8\nLINE\nLINE 2\nLINE 2451000\nLINE 0.2\nLINE 5\nLINE\n",
       {{"PgDn"}, {"PgUp", "PGDN\n"}, {"Home", "PGDN\n"}, {"End"}, {"Enter"}, {"S"}, {"Esc"}}},
      {"toolbox", [] { return Screens.Toolbox != nullptr; }, "F9\n",
       {{"F1"}, {"F2"}, {"F3"}, {"F4"}, {"F5"}, {"F6"}, {"F7"}, {"Esc"}}},
      {"time conversions", [] { return Screens.Toolbox != nullptr; }, "F9\nF1\n",
       {{"1"}, {"2"}, {"3"}, {"4"}, {"Esc"}}},
      {"chart viewer", [] { return Screens.Toolbox != nullptr; }, "F9\nF3\nLINE CHART.TXT\nDOWN\nENTER\n",
       {{"F9", {}, {}, CanPrint}, {"F10", {}, {}, CanSave}, {"Esc"}}},
      {"eclipsing binary model", [] { return Screens.Toolbox != nullptr; }, "F9\nF6\n", {{"F1"}}},
  };
}

runner::Files RunFiles() {
  std::string settings = runner::kDefaultSettingsFile;
  settings.replace(settings.size() - 2, 0, "PEAK.TXT");  // the last data file, for CTRL-F2
  return {{"MERIDAN.CFG", settings},
          {"PEAK.TXT", runner::kSsCygPeakWithLimits},
          {"TWO.TXT", kTwoMaxima},
          {"WAVE.RAW", WaveRaw()},
          {"MANY.RAW", ManyMaxima()},
          {"CHART.TXT", "----------\r\nSS Cyg field\r\nchart\r\n16384 16384 1210 0 SS Cyg\r\n12000 20500 1105 0\r\n"},
          {"MERI-ECL.PCX", runner::ReadFile(std::filesystem::path(MERIDAN_HEADLESS_BIN).parent_path() / "MERI-ECL.PCX")}};
}

// A text the run wrote, with the run's own directory (which differs from
// run to run, for example in the last data file of MERIDAN.CFG) taken out.
std::string WithoutRunDirectory(std::string text, const std::string& dir) {
  auto fold = [](std::string t) {
    for (char& ch : t) ch = ch == '\\' ? '/' : static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return t;
  };
  text = fold(text);
  const std::string folded_dir = fold(dir);
  for (size_t at = text.find(folded_dir); at != std::string::npos; at = text.find(folded_dir, at))
    text.replace(at, folded_dir.size(), "<run>");
  return text;
}

// How a run ended: its exit, the last picture, and every file it left.
std::string Outcome(const runner::Result& run) {
  std::string outcome = "exit " + std::to_string(run.exit_code) + "\n";
  outcome += "picture " + runner::ReadFile(run.dir + "/end.png") + "\n";
  outcome += "final " + WithoutRunDirectory(runner::ReadFile(run.dir + "/final.txt"), run.dir) + "\n";
  outcome += "tones " + runner::ReadFile(run.dir + "/tones.log") + "\n";
  std::set<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(run.dir))
    if (entry.is_regular_file()) files.insert(entry.path().filename().string());
  for (const std::string& name : files)
    if (name != "end.png" && name != "final.txt" && name != "final.attr" && name != "tones.log" &&
        name != "stderr.txt" && name != "stdout.txt" && name != "script.txt")
      outcome += name + " " + WithoutRunDirectory(runner::ReadFile(run.dir + "/" + name), run.dir) + "\n";
  return outcome;
}

// Runs the script and then leaves whatever screen it ended on: ESC backs
// out of every screen and ALT-X ends the program from the menu. A run that
// still does not end is stopped after two minutes and counts as its own
// outcome.
std::string OutcomeOf(const std::string& script) {
  static std::map<std::string, std::string> seen;  // runs that share a script run once
  if (const auto it = seen.find(script); it != seen.end()) return it->second;
  const runner::TempDir dir;
  for (const auto& [name, contents] : RunFiles()) runner::WriteFile(dir.path + "/" + name, contents);
  runner::WriteFile(dir.path + "/script.txt", script + "ESC\nESC\nESC\nALT-X\n");
  const std::string command = "cd '" + dir.path + "' && timeout 120 '" MERIDAN_HEADLESS_BIN
                              "' script.txt 2> stderr.txt > stdout.txt";
  const int status = std::system(command.c_str());
  runner::Result run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.dir = dir.path;
  return seen[script] = Outcome(run);
}

const KeyBlock* BlockOf(const std::vector<KeyBlock>& blocks, const std::string& screen) {
  for (const KeyBlock& block : blocks)
    if (block.screen == screen) return &block;
  return nullptr;
}

TEST(HelpText, FitsTheViewer) {
  const std::vector<std::string> lines = HelpLines();
  ASSERT_GT(lines.size(), 100u) << kHelpFile;
  EXPECT_LE(lines.size(), 2000u);
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 80u) << "line " << i + 1;
    for (const char ch : lines[i]) EXPECT_TRUE(ch >= ' ' && ch < 127) << "line " << i + 1 << ": " << lines[i];
  }
}

// The help's key lists and the screens' key tables name the same keys.
TEST(HelpText, KeyListsNameEveryKeyOfEveryScreenAndNoOther) {
  const std::vector<KeyBlock> blocks = KeyBlocks();
  const std::vector<ScreenProbe> probes = Probes();
  for (const KeyBlock& block : blocks) {
    bool known = false;
    for (const ScreenProbe& probe : probes) known = known || block.screen == probe.screen;
    EXPECT_TRUE(known) << "line " << block.line << ": no screen \"" << block.screen << "\"";
    for (const std::string& key : block.keys) EXPECT_NE(Directive(key), "") << block.screen << ": \"" << key << "\"";
  }
  for (const ScreenProbe& probe : probes) {
    const KeyBlock* block = BlockOf(blocks, probe.screen);
    if (block == nullptr) {
      ADD_FAILURE() << "the help has no key list for the " << probe.screen;
      continue;
    }
    std::set<std::string> named(block->keys.begin(), block->keys.end()), table;
    for (const KeyProbe& key : probe.keys) table.insert(key.key);
    EXPECT_EQ(named, table) << probe.screen;
  }
}

class HelpKeys : public testing::TestWithParam<std::string> {};

TEST_P(HelpKeys, EveryKeyNamedDoesSomethingOnItsScreen) {
  ResetProgramState();
  const std::vector<ScreenProbe> probes = Probes();
  const ScreenProbe* probe = nullptr;
  for (const ScreenProbe& p : probes)
    if (p.screen == GetParam()) probe = &p;
  ASSERT_NE(probe, nullptr);
  ASSERT_TRUE(probe->built()) << "the " << probe->screen << " is not in the program's screen table";
  const std::vector<KeyBlock> blocks = KeyBlocks();
  const KeyBlock* block = BlockOf(blocks, probe->screen);
  ASSERT_NE(block, nullptr);
  for (const std::string& name : block->keys) {
    const KeyProbe* key = nullptr;
    for (const KeyProbe& k : probe->keys)
      if (name == k.key) key = &k;
    ASSERT_NE(key, nullptr) << name;
    if (key->usable != nullptr && !key->usable()) {
      std::printf("  %s: %s not checked, its action is not built yet\n", probe->screen, key->key);
      continue;
    }
    const std::string head = probe->enter + key->before;
    const std::string tail = key->after + "SHOT end\n";
    const std::string with_key = OutcomeOf(head + Directive(name) + "\n" + tail);
    const std::string passed_over = OutcomeOf(head + probe->ignored + "\n" + tail);
    EXPECT_NE(with_key, passed_over) << "the help names " << name << " on the " << probe->screen
                                     << ", but there it does nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HelpKeys,
                         testing::Values("main menu", "about", "text viewer", "pick list", "lightcurve", "phase plot",
                                         "O-C diagram", "timings table", "PDM spectrum", "DFT spectrum", "toolbox",
                                         "time conversions",
                                         "chart viewer", "eclipsing binary model"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name;
                           for (const char ch : info.param)
                             if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
                           return name;
                         });

}  // namespace
