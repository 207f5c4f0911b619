// A rough model of an eclipsing binary from the timings of its primary
// eclipse: spherical stars, a circular orbit seen edge on. Radii are in
// units of the primary's radius.
#pragma once

struct EclipseModel {
  bool Total = false;           // time at minimum light not 0
  long double SecondaryRadius = 0;  // a lower limit for a partial eclipse
  long double OrbitRadius = 0;
  long double LuminosityRatio = 0;  // primary : secondary = ratio : 1
  bool Elliptical = false;      // fade and recovery disagree by 10 % or more
};

enum class EclipseFault {
  None,
  Period,    // a period not above 0
  Geometry,  // the times give a zero divisor (a fade or recovery of 0, ...)
  Depth,     // the magnitude difference gives no finite luminosity ratio
};

// Times in days: fade (1st-2nd contact), at minimum light (0 for a partial
// eclipse), recovery (3rd-4th contact), period; depth in magnitudes.
EclipseFault EclipseRatios(long double fade, long double at_minimum, long double recovery, long double period,
                           long double depth, EclipseModel& model);

void EclipsingBinaryModel();
