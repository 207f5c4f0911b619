// The time of a symmetric minimum or maximum by the method of Kwee and van
// Woerden (1956): the estimates are interpolated onto an even time grid, the
// curve is reflected about trial times, and the time where the reflected
// curve matches best is found from a parabola through the sums of squared
// differences.
#pragma once
#include <string>

#include "analysis/extremum_fit.h"

// The least number of different times the method needs: fewer leave too few
// independent pairs for an error.
constexpr int kKweeVanWoerdenLeastTimes = 6;

// Given: `count` slots of (time in days counted from `origin`, magnitude), in
// any order; estimates at the same time are taken as their mean.
// Returned: true with the timing (Time a JD, Error in days, Kind 'M' when the
// middle of the curve is brighter than its ends, else 'm', Method
// KweeVanWoerden, ErrorKnown); false with the reason when there are too few
// different times or no symmetric extremum lies inside the points.
bool TimeByKweeVanWoerden(const PickSlot* slots, int count, long double origin, ExtremumTiming& timing,
                          std::string& reason);
