// Every screen that is built, entered in the program's screen table.
#include "apps/screens.h"

#include "observations/read_dialog.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "output/capture.h"
#include "plots/lightcurve.h"
#include "plots/oc_diagram.h"
#include "plots/period_setup.h"
#include "plots/phase_plot.h"
#include "plots/plot_frame.h"
#include "plots/timings_screen.h"
#include "shell/about_screen.h"
#include "shell/main_program.h"
#include "shell/setup_screen.h"
#include "toolbox/toolbox.h"

void InstallScreens() {
  Screens.About = AboutScreen;
  Screens.Setup = SetupScreen;
  Screens.ReadObservations = ReadObservationsDialog;
  Screens.ReadObservationsOf = ReadObservationsOf;
  Screens.Selection = SelectionDialog;
  Screens.CurrentDataFile = &StarQuery.CurrentDataFile;
  Screens.StatusLine = StatusLine;
  Screens.RereadLine = RereadLine;
  Screens.Lightcurve = LightcurveScreen;
  Screens.PhasePlot = PhasePlotScreen;
  Screens.OcDiagram = OcDiagramScreen;
  Screens.Pdm = PdmScreen;
  Screens.Dft = DftScreen;
  Screens.Timings = TimingsScreen;
  Screens.ReleaseStore = ReleaseStore;
  Capture.Print = PrintScreen;
  Capture.SavePcx = SavePcxScreen;
  Screens.Toolbox = ToolboxMenu;
}
