// Every screen that is built, entered in the program's screen table.
#include "apps/screens.h"

#include "observations/read_dialog.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "output/capture.h"
#include "plots/assumed_period.h"
#include "plots/lightcurve.h"
#include "plots/oc_diagram.h"
#include "plots/period_setup.h"
#include "plots/phase_plot.h"
#include "plots/plot_frame.h"
#include "plots/timings_screen.h"
#include "shell/about_screen.h"
#include "shell/config.h"
#include "shell/main_program.h"
#include "shell/program_state.h"
#include "shell/setup_screen.h"
#include "toolbox/toolbox.h"

// Connects the screens to the program through two tables filled by field name, one for the main
// program and one for screen capture. Both executables call it before they start MeridanProgram,
// and ResetProgramState ends with it.
void InstallScreens() {
  // Designated initializers must follow the order in which the struct declares its fields.
  // CurrentDataFile is passed as an address, so a read through it sees StarQuery's present value,
  // not a copy made here.
  InstallProgramScreens({.About = AboutScreen,
                         .ReadObservations = ReadObservationsDialog,
                         .ReadObservationsOf = ReadObservationsOf,
                         .Selection = SelectionDialog,
                         .CurrentDataFile = &StarQuery.CurrentDataFile,
                         .Lightcurve = LightcurveScreen,
                         .PhasePlot = PhasePlotScreen,
                         .OcDiagram = OcDiagramScreen,
                         .Pdm = PdmScreen,
                         .Dft = DftScreen,
                         .Timings = TimingsScreen,
                         .Toolbox = ToolboxMenu,
                         .Setup = SetupScreen,
                         .StatusLine = StatusLine,
                         .RereadLine = RereadLine,
                         .ReleaseStore = ReleaseStore});
  InstallCaptureActions({.Print = PrintScreen, .SavePcx = SavePcxScreen});
}

// A new record that outlives a screen needs its reset added here, or its state carries over from
// one test to the next.
void ResetProgramState() {
  ResetStore();
  ClearObservationFlags();
  SetMenuKey(0);
  SetDefaultConfig();
  ClearStarQuery();
  ClearTrialElements();
  ClearToolboxVisit();
  InstallScreens();
}
