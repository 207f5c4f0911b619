// One call puts every record of the program back where the executables
// start it, whatever the last test left.
#include <gtest/gtest.h>

#include "apps/screens.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "plots/assumed_period.h"
#include "plots/phase_plot.h"
#include "plots/plot_frame.h"
#include "shell/config.h"
#include "shell/main_program.h"
#include "shell/program_state.h"
#include "toolbox/toolbox.h"

namespace {

// Each record is first given a value unlike the one expected after the reset, so a record the
// reset misses shows up as a failed check.
TEST(ProgramState, OneCallResetsEveryRecord) {
  ResetStore();
  BeginList();
  Spare().ObsJD = 2450000;
  AcceptObservation("ABC", ' ', 9.5L);
  CloseList();
  Flags = {true, true, true, true};
  ProgramConfig.PlotNegative = 'N';
  ProgramConfig.NextPcxName = "9.PCX";
  StarQuery.StarName = "SS CYG";
  StarQuery.JDEnd = 2451000;
  AssumedPeriod = 7.25L;
  PhaseEpoch = 2450000;
  Toolbox.LastKey = 27;
  ToolboxConfig.TimeZone = -5;
  // Empty initialisers go in here so that the non-null checks at the end depend on what the reset
  // installs, not on screens or actions left by an earlier test.
  InstallProgramScreens({});
  InstallCaptureActions({});

  ResetProgramState();
  EXPECT_EQ(ObservationCount(), 0u);
  EXPECT_EQ(ObsList.MatchCount, 0);
  // All four flags were set to true above; joined with ||, a single one left set fails the check.
  EXPECT_FALSE(Flags.HaveObservations || Flags.HaveMagnitudes || Flags.AnalysisInMemory || Flags.ReadSucceeded);
  EXPECT_EQ(ProgramConfig.PlotNegative, 'Y');
  EXPECT_EQ(ProgramConfig.NextPcxName, "1.PCX");
  EXPECT_EQ(StarQuery.StarName, "");
  EXPECT_EQ(StarQuery.JDEnd, 0);
  EXPECT_EQ(AssumedPeriod, 0);
  EXPECT_EQ(PhaseEpoch, 0);
  EXPECT_EQ(Toolbox.LastKey, 0);
  // Compared with a fresh ConfigRecord instead of a literal, so the check follows the default if
  // that changes.
  EXPECT_EQ(ToolboxConfig.TimeZone, ConfigRecord{}.TimeZone);
  EXPECT_NE(Screens.About, nullptr);
  EXPECT_NE(Screens.Toolbox, nullptr);
  EXPECT_NE(Capture.SavePcx, nullptr);
  EXPECT_NE(Capture.Print, nullptr);
}

}  // namespace
