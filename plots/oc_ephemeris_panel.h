// The ephemeris panel of the O-C diagram (F1): the line fitted to the O-C
// points with the corrected epoch and period, their errors and the scatter,
// and with the quadratic term (F2) the rate of period change.
#pragma once
#include <string>

#include "analysis/ephemeris_fit.h"
#include "shell/console.h"

// The colours of the fitted line and parabola over the points.
constexpr int kEphemerisLineColour = Colour::LightGreen;
constexpr int kEphemerisParabolaColour = Colour::LightMagenta;

struct EphemerisPanel {
  EphemerisFit line, parabola;
  bool quadratic = false;
  long double epoch = 0, period = 0;  // the elements the O-C values were computed with
};
// Drawn over the page, in a box of its own inside the frame's top.
void DrawEphemerisPanel(const EphemerisPanel& panel);

// Why a fit that is not Fitted could not be made, as the panel says it.
std::string EphemerisRefusal(const EphemerisFit& fit);
