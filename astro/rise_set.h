// Rise, set and astronomical darkness for the status panel, by a single-step
// hour-angle method: the body's position is taken once, at noon UT of the UT
// date that contains the JD, and each event follows from its hour angle.
// Site: latitude radians north positive, longitude radians west positive,
// local time = UT + zone_hours.
#pragma once
#include <string>

// Mean sidereal time at Greenwich, radians in [0, 2 pi).
long double SiderealTimeGreenwich(long double jd);

// JD of 12h UT of the UT date that contains jd (at exactly 0h UT the noon before).
long double NoonBefore(long double jd);

// "rise Mon DD ~hh:mm  set Mon DD ~hh:mm", or "Moon always visible today" /
// "Moon never visible today".
std::string MoonRiseSetText(long double latitude_rad, long double longitude_rad, long double zone_hours,
                            long double jd);
// "rise hh:mm  set hh:mm", or "Sun always visible today" / "Sun never visible today".
std::string SunRiseSetText(long double latitude_rad, long double longitude_rad, long double zone_hours,
                           long double jd);
// "ends hh:mm  begins hh:mm" (astronomical darkness), or "always dark today" /
// "never dark today".
std::string DarknessText(long double latitude_rad, long double longitude_rad, long double zone_hours,
                         long double jd);
