// The plot-screen skeleton: its order of drawing and key reading, and
// leaving graphics on ESC and on a quit request, after which the program
// runs its orderly shutdown on the text console.
#include "plots/plot_screen.h"

#include <gtest/gtest.h>

#include <new>
#include <string>

#include "platform/backend.h"  // RequestQuit: what closing the window does
#include "platform/graphics.h"
#include "shell/console.h"
#include "shell/main_program.h"
#include "tests/plots/plot_test_support.h"
#include "tests/shell/screen_helpers.h"

namespace {

// Trace of the callbacks. It is a global because RunInDir takes a plain function pointer, so the
// lambdas cannot capture a local.
std::string events;

TEST(PlotScreen, DrawsBeforeEveryKeyAndLeavesGraphicsWhenTheKeySaysSo) {
  plots_test::DefaultSettings();
  events.clear();
  plots_test::RunInDir("F1\nPGDN\nESC\n", [] {
    RunPlotScreen({.Enter = [] { events += "enter;"; },
                   .Draw = [] { events += "draw;"; },
                   .Key = [](platform::Key key) {
                     EXPECT_EQ(platform::CurrentDisplayMode(), platform::DisplayMode::Graphics);
                     // Keys without a character arrive with ch 0 and are told apart by scan code:
                     // F1 is 59, PGDN is 81. ESC has the character 27.
                     events += key.ch == 0 ? "scan " + std::to_string(key.scan) + ";" : "ch " + std::to_string(key.ch) + ";";
                     // Returning false ends the screen, so ESC is the last key and no further
                     // drawing follows it in the trace.
                     return key.ch != kEsc;
                   }});
  });
  EXPECT_EQ(events, "enter;draw;scan 59;draw;scan 81;draw;ch 27;");
  EXPECT_EQ(platform::CurrentDisplayMode(), platform::DisplayMode::Text);
}

TEST(PlotScreen, AQuitLeavesGraphicsAndTheProgramShutsDownInOrder) {
  shell_test::Session session("F1\n");
  runner::WriteFile(session.Path("MERIDAN.$00"), "timings");
  // Static, because a lambda without captures can still reach it; it is reset separately since the
  // initialiser runs just once per process.
  static int released = 0;
  released = 0;
  Screens = {};
  Screens.ReleaseStore = [] { ++released; };
  Screens.About = [] {
    RunPlotScreen({.Enter = [] {
                     // The request alone does not interrupt Enter. Pause does, so neither the
                     // failure below nor the key callback is reached.
                     platform::internal::RequestQuit();
                     Pause(5);  // the next wait point sees the request
                     ADD_FAILURE() << "the pause should have ended the screen";
                   },
                   .Key = [](platform::Key) { return false; }});
  };
  EXPECT_EQ(MeridanProgram(), 0);
  EXPECT_EQ(platform::CurrentDisplayMode(), platform::DisplayMode::Text);
  // The planted temporary file must be gone, while the settings file must have been written.
  EXPECT_FALSE(runner::Exists(session.Path("MERIDAN.$00")));
  EXPECT_TRUE(runner::Exists(session.Path("MERIDAN.CFG")));
  EXPECT_EQ(released, 1);
  EXPECT_EQ(shell_test::RowTrimmed(1), "Latest MERIDAN.CFG saved, temporary files erased...");
  EXPECT_EQ(shell_test::RowTrimmed(4), "Thank you for using  Meridan 0.90");
  Screens = {};
}

TEST(PlotScreen, MemoryThatRunsOutLeavesGraphicsAndEndsInOrder) {
  shell_test::Session session("F1\nPGDN\n");
  runner::WriteFile(session.Path("MERIDAN.$00"), "timings");
  Screens = {};
  Screens.About = [] {
    // The return type is spelled out because a body that merely throws would be deduced as void,
    // not the bool a key callback returns.
    RunPlotScreen({.Key = [](platform::Key) -> bool { throw std::bad_alloc(); }});
  };
  // Running out of memory ends with 1, a quit with 0. The clean-up is the same, but its message
  // moves to row 2 below the memory notice.
  EXPECT_EQ(MeridanProgram(), 1);
  EXPECT_EQ(platform::CurrentDisplayMode(), platform::DisplayMode::Text);
  EXPECT_FALSE(runner::Exists(session.Path("MERIDAN.$00")));
  EXPECT_TRUE(runner::Exists(session.Path("MERIDAN.CFG")));
  EXPECT_EQ(shell_test::RowTrimmed(1), "Meridan ran out of memory and ends here; nothing else is lost.");
  EXPECT_EQ(shell_test::RowTrimmed(2), "Latest MERIDAN.CFG saved, temporary files erased...");
  Screens = {};
}

}  // namespace
