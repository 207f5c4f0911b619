// The VSOLJ reader's table of line forms read through the whole dialog, as a
// user meets it: the report must count, date and scale every form right.
#include <gtest/gtest.h>

#include "tests/support/runner.h"

namespace {

// Every form of the same SS Cyg estimate, plus a fainter-than estimate at
// .0512 day and an unreadable magnitude.
constexpr const char* kLineForms =
    "CYGSS 19981012.834 138 KTS\r\n"
    "SS CYG 19981012.834 138 KTS\r\n"
    "CYGSS 981012.834 138 KTS\r\n"
    "CYGSS 19981012.0512 <138 KTS\r\n"
    "CYGSS 19981012.834 138\r\n"
    "CYGSS 19981012.834 13.8: KTS\r\n"
    "CYGSS 19981012.834 138V KTS\r\n"
    "CYGSS 19981012.834 ABC KTS\r\n"
    "CYGKHI 19981012.834 50 KTS\r\n"
    "\r\n"
    "NOBLANKS\r\n";

TEST(VsoljTableRun, EveryLineFormIsReportedThroughTheDialog) {
  const runner::Result run = runner::RunScript(
      "WAIT 35\nF2\nLINE OBS.TXT\nDOWN\nENTER\nLINE ss cyg\nLINE J\nLINE 2451098\nLINE 2451100\n"
      "SCREEN report\nLINE N\nALT-X\n",
      {{"obs.txt", kLineForms}});
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::vector<std::string> rows = runner::ScreenText(run, "report");
  ASSERT_EQ(rows.size(), 25u);
  // 01:13:43 UT is 2451098.5511921, 20:00:57 UT is 2451099.3339931.
  const struct {
    int column, row;
    const char* text;
  } expected[] = {
      {3, 14, "      8 matching observations of SS CYG found."},
      {3, 16, "Observations :   "},
      {20, 16, "Earliest -  JD 2451098.5512   (1998 Oct 12 01:13 UT)"},
      {20, 17, "  Latest -  JD 2451099.3340   (1998 Oct 12 20:00 UT)"},
      {3, 18, "      7 numerical magnitudes found."},
      {10, 19, "Brightest -  13.80   Faintest -  13.80"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(runner::Columns(rows[e.row - 1], e.column, static_cast<int>(std::string(e.text).size())), e.text)
        << "row " << e.row << ": " << rows[e.row - 1];
  }
}

}  // namespace
