// Julian Days and the calendar, the program's date text, and the small
// numeric helpers the astronomy routines and the toolbox share. All are pure
// functions. A JD is an 80-bit extended real in days, UT unless stated.
#pragma once
#include <cstdint>
#include <string>

extern const char* const MonthNames[13];  // [1] "Jan" ... [12] "Dec"; [0] unused

// JD (UT) of a local calendar date and clock time; local = UT + zone_hours.
// Computed in signed arithmetic, so a year 0 or an out-of-range month or day
// gives a finite JD instead of wrapping.
long double CalendarToJD(int year, int month, int day, int hour, int minute, int second,
                         long double zone_hours);

// "YYYY Mon DD hh:mm" local time for a JD, or "JD conversion error" when
// jd <= 0. Hour and minute are truncated (with a guard of 1e-9 day against
// the sum landing a hair below an exact minute).
std::string JDToText(long double jd, long double zone_hours);

// Guard added before truncating a day fraction into clock parts.
constexpr long double kClockGuardDays = 1e-9L;

std::string TwoDigitText(int n);
std::string SecondsText(long double x);

long double DegToRad(long double degrees);
long double RadToDeg(long double radians);
long double Normalize360(long double degrees);
long double Power(long double base, long double exponent);
long double Log10(long double x);
long double Tangent(long double radians);
long double ArcCos(long double x);
long double ArcSin(long double x);
