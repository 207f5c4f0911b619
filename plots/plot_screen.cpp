// The graphics screens' skeleton.
#include "plots/plot_screen.h"

#include "platform/graphics.h"
#include "platform/program.h"
#include "plots/plot_frame.h"
#include "shell/console.h"

void RunPlotScreen(const PlotScreen& screen) {
  StartGraphics();
  try {
    if (WindowsPrecautionNeeded()) WindowsPrecaution();
    platform::SetBkColor(0);
    if (screen.Enter != nullptr) screen.Enter();
    for (;;) {
      if (screen.Draw != nullptr) screen.Draw();
      if (!screen.Key(ReadFullKey())) break;
    }
  } catch (...) {
    // A quit request, or memory that ran out: the caller goes on (or ends)
    // on the text console.
    LeaveGraphics();
    throw;
  }
  LeaveGraphics();
}
