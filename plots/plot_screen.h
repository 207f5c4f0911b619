// The one shape of every graphics screen: start the graphics screen, draw,
// read a key, act on it, draw again, and leave graphics on ESC or on a quit
// request. This skeleton is the only place that leaves graphics: a screen
// fills in its drawing and key functions and never closes the screen itself.
#pragma once
#include "platform/keyboard.h"

struct PlotScreen {
  // After the graphics screen has started (cleared, background 0, the
  // Windows precaution done under its condition): what is drawn once.
  void (*Enter)() = nullptr;
  // Before every key read: the page, drawn over what is on the screen.
  void (*Draw)() = nullptr;
  // Acts on one key; false leaves the screen.
  bool (*Key)(platform::Key key) = nullptr;
};

// Runs the screen until its Key function returns false. A quit request
// (window closed, signal), or anything else thrown, leaves graphics and is
// passed on to the caller, whose shutdown then writes on the text console.
void RunPlotScreen(const PlotScreen& screen);
