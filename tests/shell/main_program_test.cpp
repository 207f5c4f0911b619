// The main loop run in-process with stand-in screens, to see the dispatch,
// its guards and the shutdown paths.
#include "shell/main_program.h"

#include <gtest/gtest.h>

#include "platform/backend.h"  // RequestQuit: what closing the window does
#include "platform/cp437.h"
#include "platform/graphics.h"
#include "shell/config.h"
#include "shell/console.h"
#include "shell/detect.h"
#include "shell/program_state.h"
#include "tests/shell/screen_helpers.h"

namespace {

using shell_test::Session;

struct Calls {
  int about, read, selection, lightcurve, phase, oc, pdm, dft, timings, toolbox, setup, release;
  std::string selection_file;
  std::string toolbox_args;
  std::string current_file;
};
Calls calls;

void InstallStandIns() {
  calls = {};
  Screens = {};
  Screens.About = [] {
    ++calls.about;
    calls.current_file = "SS.RAW";
  };
  Screens.ReadObservations = [] {
    ++calls.read;
    Flags.HaveMagnitudes = true;
    Flags.AnalysisInMemory = false;
  };
  Screens.Selection = [](const std::string& file) {
    ++calls.selection;
    calls.selection_file = file;
  };
  Screens.CurrentDataFile = &calls.current_file;
  Screens.Lightcurve = [] { ++calls.lightcurve; };
  Screens.PhasePlot = [] { ++calls.phase; };
  Screens.OcDiagram = [] { ++calls.oc; };
  Screens.Timings = [] { ++calls.timings; };
  Screens.Pdm = [] { ++calls.pdm; };
  Screens.Dft = [] {
    ++calls.dft;
    Flags.AnalysisInMemory = true;
  };
  Screens.Toolbox = [](const std::string& os, const std::string& title, const std::string& second,
                       const std::string& config, const std::string& picture) {
    ++calls.toolbox;
    calls.toolbox_args = os + "|" + title + "|" + second + "|" + config + "|" + picture;
  };
  Screens.Setup = [] { ++calls.setup; };
  Screens.ReleaseStore = [] { ++calls.release; };
}

size_t RefusalTones(const Session& session) {
  size_t count = 0;
  for (const std::string& tone : session.Tones()) count += tone.find(" 500 1") != std::string::npos;
  return count;
}

TEST(MainLoop, DispatchesKeysWithTheGuardsInOrder) {
  Session session(
      "F3\nSCREEN nomag\nF6\nF7\nF8\n"    // nothing read yet: four no-magnitudes refusals
      "F2\nF3\nF4\nF5\nF8\n"              // magnitudes read: the four screens run
      "TYPE a\n"                          // 'a' is F7: the DFT overwrites the observations
      "F3\nSCREEN analysis\nF4\nF5\n"     // three analysis refusals
      "F6\nF7\nTYPE -\nTYPE b\n"          // period searches still run; '-' does nothing, 'b' is F8: refused
      "CTRL-F2\nF1\nCTRL-F2\n"            // empty current file: nothing; then a reread
      "F9\nF10\nTYPE ;\nALT-X\n");
  InstallStandIns();
  EXPECT_EQ(MeridanProgram(), 0);
  EXPECT_EQ(calls.read, 1);
  EXPECT_EQ(calls.lightcurve, 1);
  EXPECT_EQ(calls.phase, 1);
  EXPECT_EQ(calls.oc, 1);
  EXPECT_EQ(calls.timings, 1);
  EXPECT_EQ(calls.dft, 2);
  EXPECT_EQ(calls.pdm, 1);
  EXPECT_EQ(calls.selection, 1);
  EXPECT_EQ(calls.selection_file, "SS.RAW");
  EXPECT_EQ(calls.about, 2);  // F1 and ';'
  EXPECT_EQ(calls.setup, 1);
  EXPECT_EQ(calls.toolbox, 1);
  EXPECT_EQ(calls.toolbox_args, OsDescription + "| Meridan 0.90|" + TitleText.Second + "|MERIDAN.CFG|MERI-ECL.PCX");
  EXPECT_EQ(calls.release, 1);
  EXPECT_EQ(RefusalTones(session), 8u);

  const auto nomag = runner::ReadLines(session.Path("nomag.txt"));
  ASSERT_EQ(nomag.size(), 25u);
  EXPECT_EQ(platform::Utf8ToCp437(nomag[21]).substr(14, 40), "   No numerical magnitudes to plot...   ");
  const auto analysis = runner::ReadLines(session.Path("analysis.txt"));
  ASSERT_EQ(analysis.size(), 25u);
  EXPECT_EQ(platform::Utf8ToCp437(analysis[21]).substr(0, 60),
            "   period analysis has overwritten observations in memory...");
}

// Seconds of the day of a tones.log line ("YYYY-MM-DDThh:mm:ss.hh freq tenths").
double ToneSeconds(const std::string& line) {
  return std::stoi(line.substr(11, 2)) * 3600 + std::stoi(line.substr(14, 2)) * 60 + std::stod(line.substr(17, 5));
}

TEST(MainLoop, RefusalsStandAtTheirPlacesAndPauseTheirOwnTime) {
  // F3 and F6 without magnitudes, then, after a DFT, F4 and F5.
  Session session("F3\nSCREEN nomag\nF6\nF2\nF7\nF4\nSCREEN analysis\nF5\nALT-X\n");
  SetDefaultConfig();
  ASSERT_TRUE(SaveConfig());  // no missing-file notice on row 22
  InstallStandIns();
  EXPECT_EQ(MeridanProgram(), 0);

  const struct {
    const char* screen;
    int first, last;  // columns of the message on row 22
  } places[] = {{"nomag", 15, 54}, {"analysis", 1, 60}};
  for (const auto& p : places) {
    const auto attr = runner::ReadLines(session.Path(std::string(p.screen) + ".attr"));
    ASSERT_EQ(attr.size(), 25u) << p.screen;
    EXPECT_EQ(runner::AttrAt(attr, p.first, 22), 0x0C) << p.screen;  // light red on black
    EXPECT_EQ(runner::AttrAt(attr, p.last, 22), 0x0C) << p.screen;
    EXPECT_EQ(runner::AttrAt(attr, p.last + 1, 22), 0x70) << p.screen;  // the menu's line goes on
    if (p.first > 1) {
      EXPECT_EQ(runner::AttrAt(attr, p.first - 1, 22), 0x70) << p.screen;
    }
  }
  // Each refusal: one tenth of tone, then its pause, then the menu takes
  // the next key within a few idle steps.
  const auto tones = session.Tones();
  ASSERT_EQ(tones.size(), 4u);
  const double no_magnitudes_gap = ToneSeconds(tones[1]) - ToneSeconds(tones[0]);
  const double analysis_gap = ToneSeconds(tones[3]) - ToneSeconds(tones[2]);
  EXPECT_GE(no_magnitudes_gap, 2.6 - 1e-6);
  EXPECT_LT(no_magnitudes_gap, 2.65);
  EXPECT_GE(analysis_gap, 3.1 - 1e-6);
  EXPECT_LT(analysis_gap, 3.15);
}

}  // namespace
