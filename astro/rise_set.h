// Rise, set and astronomical darkness for the status panel, by a single-step
// hour-angle method: the body's position is taken once, at noon UT of the UT
// date that contains the JD, and each event follows from its hour angle.
// Site: latitude radians north positive, longitude radians west positive.
#pragma once

// Mean sidereal time at Greenwich, radians in [0, 2 pi).
long double SiderealTimeGreenwich(long double jd);

// JD of 12h UT of the UT date that contains jd (at exactly 0h UT the noon before).
long double NoonBefore(long double jd);

// How a body meets the event altitude on a day.
enum class Crossing {
  RisesAndSets,  // the two event times are set
  AlwaysAbove,   // always visible (for darkness: never dark)
  AlwaysBelow,   // never visible (for darkness: always dark)
};

// The day's two events as JDs (UT): rise and set, or for darkness the end of
// the morning's darkness and the beginning of the evening's. Both are 0 when
// the body does not cross.
struct DayEvents {
  Crossing crossing;
  long double first_jd;   // rise, or darkness ends
  long double second_jd;  // set, or darkness begins
};

// The Moon's rise and set (its centre at +0.125 deg), corrected for its
// motion east of one turn a sidereal month.
DayEvents MoonRiseSet(long double latitude_rad, long double longitude_rad, long double jd);
// The Sun's rise and set (its centre at +0.5 deg).
DayEvents SunRiseSet(long double latitude_rad, long double longitude_rad, long double jd);
// Astronomical darkness: 12 deg of hour angle at the equator beyond sunset
// and before sunrise, scaled by the cosine of the latitude.
DayEvents Darkness(long double latitude_rad, long double longitude_rad, long double jd);
