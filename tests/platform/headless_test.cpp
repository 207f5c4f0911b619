#include "platform/headless.h"

#include <gtest/gtest.h>

#include "platform/backend.h"  // RequestQuit: what closing the window does
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/headless_script.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/text_screen.h"
#include "platform/tone.h"
#include "tests/support/runner.h"

namespace {

using platform::headless::Directive;

TEST(HeadlessScript, ParsesEveryDirective) {
  std::vector<Directive> d;
  std::string error;
  ASSERT_TRUE(platform::headless::ParseScript(
      "# comment\n\nF10\nCTRL-RIGHT\nTYPE ab \nLINE x\nWAIT 15\nAHEAD ESC\nSCREEN menu\nSHOT pic\nQUIT\n", d, error))
      << error;
  ASSERT_EQ(d.size(), 9u);
  EXPECT_EQ(d[0].keys[0].scan, 68);
  EXPECT_EQ(d[1].keys[0].scan, 116);
  ASSERT_EQ(d[2].keys.size(), 3u);  // the trailing blank is typed
  EXPECT_EQ(d[2].keys[2].ch, ' ');
  ASSERT_EQ(d[3].keys.size(), 2u);
  EXPECT_EQ(d[3].keys[1].ch, 13);
  EXPECT_EQ(d[4].kind, Directive::Wait);
  EXPECT_EQ(d[4].tenths, 15u);
  EXPECT_TRUE(d[5].ahead);
  EXPECT_EQ(d[6].kind, Directive::Screen);
  EXPECT_EQ(d[7].name, "pic");
  EXPECT_EQ(d[8].kind, Directive::Quit);
}

TEST(HeadlessScript, RejectsBadLinesByNumber) {
  for (const char* bad : {"F11", "WAIT x", "WAIT", "SCREEN", "SHOT ../x", "AHEAD SCREEN x", "f1", "QUIT now", "AHEAD QUIT"}) {
    std::vector<Directive> d;
    std::string error;
    EXPECT_FALSE(platform::headless::ParseScript(std::string("ESC\n") + bad + "\n", d, error)) << bad;
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
  }
}

TEST(HeadlessClock, PausesAndIdleCallsAdvanceTheVirtualClock) {
  // The WAIT gives the idle call below something to wait for: with nothing
  // left in the script it would end the run.
  platform::headless::StartForTest("WAIT 20\n", {"2024-02-28T23:59:59", "."});
  platform::DateTime t = platform::LocalNow();
  EXPECT_EQ(t.day, 28);
  platform::WaitTenths(10);
  t = platform::LocalNow();
  EXPECT_EQ(t.month, 2);
  EXPECT_EQ(t.day, 29);  // a leap year
  EXPECT_EQ(t.hour, 0);
  EXPECT_EQ(t.second, 0);
  const double before = platform::MonotonicSeconds();
  platform::ReleaseTimeSlice();
  EXPECT_GT(platform::MonotonicSeconds(), before);
  EXPECT_LT(platform::MonotonicSeconds() - before, 0.1);
}

TEST(HeadlessClock, TimesBefore1970SplitIntoTheSecondBeforeAndAPositiveFraction) {
  const runner::TempDir temp;
  platform::headless::StartForTest("", {"1969-12-31T23:59:54", temp.path});
  platform::WaitTenths(56);
  const platform::DateTime t = platform::LocalNow();
  EXPECT_EQ(t.year, 1969);
  EXPECT_EQ(t.day, 31);
  EXPECT_EQ(t.second, 59);
  EXPECT_EQ(t.hundredths, 60);
  platform::ToneStart(500);
  platform::WaitTenths(2);
  platform::ToneStop();
  platform::ToneStart(300);
  platform::WaitTenths(3);  // into 1970
  platform::ToneStop();
  EXPECT_EQ(runner::ReadLines(temp.path + "/tones.log"),
            (std::vector<std::string>{"1969-12-31T23:59:59.80 500 2", "1970-01-01T00:00:00.10 300 3"}));
}

TEST(HeadlessKeys, KeysArriveOnlyAtKeyWaitsAndWaitHoldsThemBack) {
  platform::headless::StartForTest("F1\nWAIT 20\nTYPE ab\nAHEAD ESC\n");
  platform::WaitTenths(5);  // a pause delivers no key
  EXPECT_FALSE(platform::KeyWaiting());
  EXPECT_EQ(platform::TakeKey().scan, 59);
  const double before = platform::MonotonicSeconds();
  EXPECT_EQ(platform::TakeKey().ch, 'a');  // the blocking read lets the WAIT pass
  EXPECT_NEAR(platform::MonotonicSeconds() - before, 2.0, 1e-9);
  platform::ReleaseTimeSlice();  // idle with an empty buffer: the next key arrives
  EXPECT_TRUE(platform::KeyWaiting());
  platform::ReleaseTimeSlice();  // a key still waits: nothing more arrives
  EXPECT_EQ(platform::TakeKey().ch, 'b');
  platform::WaitTenths(1);  // typed-ahead keys go in at any wait
  EXPECT_EQ(platform::PeekKeyChar(), 27);
}

TEST(HeadlessKeys, WaitHoldsEverythingAfterItDuringPauses) {
  platform::headless::StartForTest("WAIT 10\nAHEAD ESC\n");
  platform::WaitTenths(5);
  platform::WaitTenths(6);  // the hold ends during this pause
  EXPECT_FALSE(platform::KeyWaiting());
  platform::WaitTenths(1);  // the next wait point carries on with the script
  EXPECT_EQ(platform::PeekKeyChar(), 27);
}

// Long work meets no wait point: a quit is acted on at its screen writes and
// drawing, and at KeepAlive, except in cleanup code, which must run whole.
TEST(QuitRequest, IsActedOnAtScreenWritesDrawingAndKeepAliveButNotInCleanup) {
  platform::headless::StartForTest("");
  EXPECT_NO_THROW(platform::Write("work"));
  EXPECT_NO_THROW(platform::KeepAlive());
  platform::internal::RequestQuit();
  EXPECT_THROW(platform::Write("more"), platform::QuitSignal);
  EXPECT_THROW(platform::PutPixel(1, 1, 15), platform::QuitSignal);
  EXPECT_THROW(platform::KeepAlive(), platform::QuitSignal);
  try {
    throw platform::QuitSignal{};
  } catch (const platform::QuitSignal&) {
    EXPECT_NO_THROW(platform::Write("leaving graphics"));
  }
  platform::AcknowledgeQuit();  // the shutdown runs
  EXPECT_NO_THROW(platform::Write("farewell"));
  EXPECT_NO_THROW(platform::KeepAlive());
  // A new run forgets the quit and its acknowledgement: the next request
  // counts again.
  platform::headless::StartForTest("");
  EXPECT_NO_THROW(platform::KeepAlive());
  platform::internal::RequestQuit();
  EXPECT_THROW(platform::KeepAlive(), platform::QuitSignal);
  platform::internal::ResetQuit();
}

TEST(HeadlessRunner, ScreenDumpsAreUtf8RowsAndHexAttributes) {
  const runner::TempDir temp;
  const std::string& dir = temp.path;
  platform::headless::StartForTest("", {"2000-01-01T12:00:00", dir});
  platform::TextBackground(7);
  platform::TextColor(14);
  platform::GotoXY(1, 1);
  platform::Write(std::string("A\xCD\xB0", 3));
  ASSERT_TRUE(platform::headless::DumpTextScreen(dir, "shot"));
  const auto rows = runner::ReadLines(dir + "/shot.txt");
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].substr(0, 7), "A\u2550\u2591");
  const auto attrs = runner::ReadLines(dir + "/shot.attr");
  ASSERT_EQ(attrs.size(), 25u);
  EXPECT_EQ(attrs[0].size(), 160u);
  EXPECT_EQ(runner::AttrAt(attrs, 1, 1), 0x7E);
  EXPECT_EQ(runner::AttrAt(attrs, 80, 25), 0x07);
}

}  // namespace
