// The lightcurve's analysis tools: the identification cursor and its
// moves, ignoring an observation, picking observations around a maximum or
// minimum, the least-squares parabola through them, and the timings file.
#pragma once
#include <cstdint>
#include <string>

#include "observations/store.h"
#include "plots/lightcurve.h"

constexpr const char* kTimingsFileName = "MERIDAN.$00";
constexpr int kPickSlots = 500;

struct PickSlot {
  long double time = 0, magnitude = 0;
};

// m = A t^2 + B t + C through the points, by Cramer's rule on the normal
// equations. Delta is their determinant; the sums are kept for the error.
struct QuadraticFit {
  long double A = 0, B = 0, C = 0;
  int32_t n = 0;
  long double Delta = 0;
  long double St = 0, St2 = 0, St3 = 0, St4 = 0;
};
QuadraticFit FitQuadratic(const PickSlot* slots, int count);

struct ExtremumTiming {
  long double Time = 0;   // JD
  long double Error = 0;  // days; 0 when it cannot be estimated
  bool ErrorKnown = false;  // false with exactly three points
  char Kind = 'M';        // 'M' maximum (magnitudes at a minimum), 'm' minimum
};

// The timing of the extremum of the picked points, whose times are counted
// from `origin`. False with a reason when no parabola with a vertex can be
// fitted (fewer than three different times, a straight line, ...).
bool TimeExtremum(const PickSlot* slots, int count, long double origin, ExtremumTiming& timing,
                  std::string& reason);

// One line of the timings file, CR LF at the end.
std::string TimingLine(const ExtremumTiming& timing);

// "= JD 2450101.3125  13.80 v  KTS"
std::string IdentificationText(const ObsRecord& record);

// Entry to the screen: the pick list is emptied and no fit is made yet.
void ResetLightcurveTools();
int PickCount();  // the next slot to fill, 1 when empty
const PickSlot* PickedSlots();  // slot 1 first

// The identification of the selected observation, drawn in the page pass.
void DrawIdentification(const LightcurveView& view, const ObsRecord& record);

// The keys F1 to F4, CTRL-F1 and the arrows; other scan codes do nothing.
void LightcurveToolKey(LightcurveView& view, uint8_t scan);
