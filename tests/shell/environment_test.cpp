/*
 * Checks how the shell describes its host, decides whether to run on it, claims extended memory
 * and prepares its shared texts and flags. CheckSystem stores the description in OsDescription,
 * which SystemAdvice reads later. Extended memory goes through a replaceable driver, and ClaimXms
 * writes the amount it obtained back to ProgramConfig.XmsKb. All of this is global state, so the
 * tests set what they depend on first, and those that install the fake driver remove it at the
 * end.
 */
#include <gtest/gtest.h>

#include "platform/program.h"
#include "shell/config.h"
#include "shell/detect.h"
#include "shell/program_state.h"
#include "shell/xms.h"
#include "tests/shell/screen_helpers.h"

namespace {

using shell_test::Attr;
using shell_test::RowTrimmed;
using shell_test::Session;

// The search is case-sensitive and finds a marker anywhere in the text: "FreeDOS 1.3" contains
// "DOS 1.", while "WINDOWS" and "DOS-3.10" pass.
bool HasMarker(const std::string& text) {
  for (const char* marker : {"Windows", "OS/2", "DOS 1.", "DOS 2.", "DOS 3.0", "DOS 3.1", "DOS 3.2"})
    if (text.find(marker) != std::string::npos) return true;
  return false;
}

TEST(SystemText, HostTextsNeverLookLikeWindowsOs2OrOldDos) {
  // Markers are defused by a small change, not cut out: capitals for Windows, a dash for the blank
  // or slash in the others. The two UTF-8 bytes of the accented letter are dropped, and the text
  // is cut to 70 characters.
  const struct {
    std::string host, want;
  } cases[] = {
      {"Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))", "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm))"},
      {"Linux 5.15.90.1-microsoft-standard-WSL2 (Windows Subsystem)", "Linux 5.15.90.1-microsoft-standard-WSL2 (WINDOWS Subsystem)"},
      {"Linux 2.6 (FreeDOS 1.3, DOS 3.10, OS/2 Warp)", "Linux 2.6 (FreeDOS-1.3, DOS-3.10, OS-2 Warp)"},
      {"Linux 6.5 (Caf\xc3\xa9 OS)", "Linux 6.5 (Caf OS)"},
      {"", "Unix-like system"},
      {"unidentified", "Unix-like system"},
      {std::string(100, 'L'), std::string(70, 'L')},
  };
  for (const auto& c : cases) {
    const std::string got = SafeSystemText(c.host);
    EXPECT_EQ(got, c.want) << c.host;
    EXPECT_FALSE(HasMarker(got)) << got;
  }
}

TEST(SystemText, ThisHostIsDescribedAndPasses) {
  const std::string text = DetectOs();
  EXPECT_FALSE(text.empty());
  // CheckSystem takes this word as the sign of an unknown system and stops to ask, so a detected
  // host must not be described by it.
  EXPECT_NE(text, "unidentified");
  EXPECT_FALSE(HasMarker(text)) << text;
  EXPECT_LE(text.size(), 70u);
}

TEST(SystemCheck, OldDosIsRefusedAndDos330Passes) {
  // The limit lies between 3.20 and 3.30 and concerns DOS only: "OS/2 2.11" passes although "DOS
  // 2.11" is refused.
  const struct {
    const char* description;
    bool refused;
  } cases[] = {
      {"DOS 3.30", false}, {"DOS 6 (task switcher OFF).22", false}, {"DOS 3.20", true},
      {"DOS 3.10", true},  {"DOS 2.11", true},                      {"OS/2 2.11", false},
  };
  for (const auto& c : cases) {
    Session session;
    bool ended = false;
    // A refusal ends the program by an exception, which the test catches to go on and look at the
    // screen. The exit code is 0 even then.
    try {
      CheckSystem(c.description);
    } catch (const platform::ProgramEnded& e) {
      ended = true;
      EXPECT_EQ(e.exit_code, 0);
    }
    EXPECT_EQ(ended, c.refused) << c.description;
    EXPECT_EQ(RowTrimmed(1), std::string("System = ") + c.description);
    EXPECT_EQ(RowTrimmed(2), c.refused ? "Incorrect DOS version < 3.3" : "") << c.description;
    // The description is stored before the decision, so it is set after a refusal too.
    EXPECT_EQ(OsDescription, c.description);
  }
}

TEST(SystemCheck, UnidentifiedSystemContinuesOnlyOnCtrlF1) {
  // F1 without CTRL is among the stopping keys, so the choice must depend on the scan code and not
  // merely on an extended key.
  const struct {
    const char* script;
    bool continues;
  } cases[] = {{"CTRL-F1\n", true}, {"TYPE x\n", false}, {"F1\n", false}, {"ESC\n", false}};
  for (const auto& c : cases) {
    Session session(c.script);
    bool ended = false;
    try {
      CheckSystem("unidentified");
    } catch (const platform::ProgramEnded& e) {
      ended = true;
      EXPECT_EQ(e.exit_code, 0);
    }
    EXPECT_EQ(ended, !c.continues) << c.script;
    EXPECT_EQ(RowTrimmed(2), " **    WARNING!     The Operating System was NOT identified.    WARNING!    **");
    EXPECT_EQ(Attr(2, 2), 0x4F + 0x80);  // blinking white on red
    EXPECT_EQ(Attr(2, 4), 0x4F);
    EXPECT_EQ(RowTrimmed(10), " **             or press any other key to stop Meridan now....              **");
    if (c.continues) {
      EXPECT_EQ(RowTrimmed(12), "YOU HAVE CHOSEN TO CONTINUE RUNNING Meridan ON AN UNKNOWN SYSTEM !");
      EXPECT_EQ(session.Tones().size(), 3u);  // three bell lines
    } else {
      EXPECT_EQ(RowTrimmed(12), "");
      // Two tones belong to the warning, whichever key follows; the third comes with the notice on
      // row 12 when the user goes on.
      EXPECT_EQ(session.Tones().size(), 2u);
    }
  }
}

TEST(SystemCheck, AdviceOnlyUnderOs2OrWindows) {
  for (const char* description : {"OS/2 2.11", "Windows 95", "DOS 6 (task switcher OFF).22", "Linux 6.1"}) {
    Session session;
    // SystemAdvice has no parameter and reads this global, so it is set directly, without
    // CheckSystem and its output on row 1.
    OsDescription = description;
    SystemAdvice();
    // Worked out by exclusion, which fits only these four descriptions: a new one counts as
    // advised unless it contains "DOS 6" or "Linux".
    const bool advised = std::string(description).find("DOS 6") == std::string::npos &&
                         std::string(description).find("Linux") == std::string::npos;
    EXPECT_EQ(RowTrimmed(1), advised ? "run Meridan as a Full Screen DOS application" : "") << description;
  }
}

TEST(Processor, NamesAndHostFacts) {
  const struct {
    uint8_t code;
    const char* name;
  } cases[] = {{0, "8086/8088"}, {1, "8086/8088"}, {3, "NEC V20/V30"}, {5, "80186"}, {6, "286"},
               {7, "386 or better"}, {9, "386 or better"}, {12, "unknown"}};
  // The cast makes a failure print the code as a number; a uint8_t would be streamed as a
  // character.
  for (const auto& c : cases) EXPECT_EQ(CpuName(c.code), c.name) << int(c.code);
  // Code 7 is the lowest that CpuName calls "386 or better".
  EXPECT_GE(CpuType(), 7);
  EXPECT_TRUE(IsVga());
  EXPECT_TRUE(HasCoprocessor());
}

TEST(Xms, WithoutADriverEveryCallFailsQuietly) {
  Session session;
  // A null driver means that none is installed. The calls then return 0 or false, and XmsError
  // stays 0 because no driver was there to report a code.
  UseXmsDriver(nullptr);
  EXPECT_FALSE(XmsPresent());
  EXPECT_EQ(XmsFreeKb(), 0);
  EXPECT_EQ(XmsAllocate(100), 0);
  EXPECT_FALSE(XmsRelease(0));
  EXPECT_EQ(XmsError(), 0);
  SetDefaultConfig();
  ProgramConfig.XmsKb = 500;
  ClaimXms();
  EXPECT_EQ(ProgramConfig.XmsKb, 0);  // saved as 0 at exit
  ReleaseXms();
  EXPECT_EQ(RowTrimmed(1), "");  // no claim, no messages
  EXPECT_EQ(platform::WhereY(), 1);
}

// A driver with a given largest free block; it hands out handle 7, knows
// no other handle, and answers failures with the XMS error codes.
struct FakeXms {
  // The driver's lambdas capture nothing, so a test steers them through this global and reads
  // allocated_kb back. An allocation does not lower free_kb.
  uint16_t free_kb;
  uint16_t allocated_kb;
  bool block_lost;  // the driver no longer knows handle 7
} fake;

const XmsDriver kFakeDriver = {
    [] { return true; },
    [](uint8_t function, uint16_t dx) -> XmsRegisters {
      // Function 0x08 reports the free memory, 0x09 allocates dx kB and 0x0A releases the handle
      // in dx. The last two put 1 in the first register on success; the third register holds the
      // error code, 0 for none.
      switch (function) {
        case 0x08: return fake.free_kb == 0 ? XmsRegisters{0, 0, 0xA0} : XmsRegisters{fake.free_kb, fake.free_kb, 0};
        case 0x09:
          if (dx > fake.free_kb) return {0, 0, 0xA0};
          fake.allocated_kb = dx;
          return {1, 7, 0};
        case 0x0A: return dx == 7 && !fake.block_lost ? XmsRegisters{1, 0, 0} : XmsRegisters{0, 0, 0xA2};
        default: return {0, 0, 0x80};
      }
    },
};

TEST(Xms, DriverCallsAndTheirErrorCodes) {
  UseXmsDriver(&kFakeDriver);
  fake = {};
  EXPECT_TRUE(XmsPresent());
  EXPECT_EQ(XmsFreeKb(), 0);  // all extended memory in use
  EXPECT_EQ(XmsError(), 0xA0);
  EXPECT_FALSE(XmsRelease(0));
  // The same release without a driver leaves the error at 0; here the driver rejects the handle.
  EXPECT_EQ(XmsError(), 0xA2);
  fake.free_kb = 64;
  EXPECT_EQ(XmsFreeKb(), 64);
  EXPECT_EQ(XmsError(), 0);  // cleared by the call that succeeded
  // One kB too many fails outright: XmsAllocate does not cut a request to fit. That is left to
  // ClaimXms.
  EXPECT_EQ(XmsAllocate(65), 0);
  EXPECT_EQ(XmsError(), 0xA0);
  EXPECT_EQ(XmsAllocate(64), 7);
  EXPECT_TRUE(XmsRelease(7));
  EXPECT_EQ(XmsError(), 0);
  UseXmsDriver(nullptr);
}

TEST(Xms, ClaimAtStartAndReleaseAtExit) {
  // A request larger than the free block is cut to 5 kB less than the block: 300 free gives 295.
  // With too little free the request stays at 200 in the configuration although nothing was
  // claimed. 162 is 0xA2 in decimal, and the error text follows "released" on the same row.
  const struct {
    uint16_t free_kb, asked_kb;
    bool release_fails;
    uint16_t kept_kb;  // XmsKb afterwards, saved at exit
    const char *row1, *row2;
  } cases[] = {
      {300, 500, false, 295, "Grabbed 295 kB of XMS memory", "XMS block released"},
      {1000, 200, false, 200, "Grabbed 200 kB of XMS memory", "XMS block released"},
      {300, 500, true, 295, "Grabbed 295 kB of XMS memory", "XMS block releasedXMS manager error code = 162"},
      {10, 200, false, 200, "", ""},  // 10 kB or less free: no claim, no message
      {300, 0, false, 0, "", ""},
  };
  for (const auto& c : cases) {
    Session session;
    UseXmsDriver(&kFakeDriver);
    fake = {c.free_kb, 0, c.release_fails};
    SetDefaultConfig();
    ProgramConfig.XmsKb = c.asked_kb;
    ClaimXms();
    EXPECT_EQ(ProgramConfig.XmsKb, c.kept_kb) << c.asked_kb << " of " << c.free_kb;
    // An empty first row marks a case without a claim, where the driver must not have allocated
    // anything.
    EXPECT_EQ(fake.allocated_kb, *c.row1 != '\0' ? c.kept_kb : 0);
    // Needs the handle obtained by ClaimXms, so the fake driver has to stay installed until this
    // call is done.
    ReleaseXms();
    EXPECT_EQ(RowTrimmed(1), c.row1) << c.asked_kb << " of " << c.free_kb;
    EXPECT_EQ(RowTrimmed(2), c.row2) << c.asked_kb << " of " << c.free_kb;
    UseXmsDriver(nullptr);
  }
}

TEST(TitleText, BuiltFromTheStoredFormWithTheStoredLengths) {
  // Old values in all three fields show that each one is replaced and not appended to.
  TitleText = {"old", "old", "old"};
  BuildTitleText();
  EXPECT_EQ(TitleText.Title, " Meridan 0.90");
  EXPECT_EQ(TitleText.Second, "Variable-star lightcurves, timings and periods.");
  EXPECT_EQ(TitleText.Credit, "For amateur observers of variable stars; free to use and to share");
  EXPECT_EQ(TitleText.Title.size(), 13u);
  EXPECT_EQ(TitleText.Second.size(), 47u);
  EXPECT_EQ(TitleText.Credit.size(), 65u);
}

TEST(ObservationFlags, ClearedTogether) {
  // All four start as true, so a flag that the call forgets makes the check below fail.
  Flags = {true, true, true, true};
  ClearObservationFlags();
  EXPECT_FALSE(Flags.HaveObservations || Flags.HaveMagnitudes || Flags.AnalysisInMemory || Flags.ReadSucceeded);
}

}  // namespace
