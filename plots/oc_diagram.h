// The O-C diagram: the timings of maxima and minima made on the lightcurve
// (MERIDAN.$00) against a constant period from the earliest of them, each as
// its difference from the calculated time in days over its cycle number, 30
// cycles a page; on F1 the ephemeris fitted to them.
#pragma once
#include <cstdint>
#include <vector>

#include "analysis/oc_cycles.h"
#include "platform/keyboard.h"

// What the one reading of the timings file in a visit found.
struct TimingsScan {
  bool opened = false;
  int32_t readable = 0;
  int32_t skipped = 0;  // lines that are no timing (first field not a JD of -1E8 ... 1E8)
  long double epoch = 0, latest = 0;
  std::vector<TimingRecord> timings;  // in file order
};
TimingsScan ScanTimingsFile();

// Keeps the scan's timings for the visit and sets the page state with
// AssumedPeriod (which CycleCountFor accepts).
void EnterOcDiagram(TimingsScan scan);
void DrawOcPage();
bool OcDiagramKey(platform::Key key);
int32_t OcPage();
int32_t OcPageCount();

// F5 on the main menu: the console part, then the screen until ESC.
void OcDiagramScreen();
