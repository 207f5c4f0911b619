// The O-C diagram: the timings of maxima and minima made on the lightcurve
// (MERIDAN.$00) against a constant period from the earliest of them, each as
// its difference from the calculated time in days over its cycle number, 30
// cycles a page.
#pragma once
#include <cstdint>

#include "platform/keyboard.h"

// What a reading of the timings file found.
struct TimingsScan {
  bool opened = false;
  int32_t readable = 0;
  int32_t skipped = 0;  // lines whose first field is not a number
  long double epoch = 0, latest = 0;
};
TimingsScan ScanTimingsFile();

// Sets the page state for a visit with the scan and AssumedPeriod (which
// CycleCountFor accepts).
void EnterOcDiagram(const TimingsScan& scan);
void DrawOcPage();
bool OcDiagramKey(platform::Key key);
int32_t OcPage();
int32_t OcPageCount();

// F5 on the main menu: the console part, then the screen until ESC.
void OcDiagramScreen();
