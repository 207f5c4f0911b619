// The Sun and Moon panel of the toolbox, rows 21 to 25: positions, the
// Sun's zodiac constellation, rise and set, darkness, the site, the Moon's
// phase and age and its rise and set today and tomorrow.
#pragma once
#include <string>

#include "astro/rise_set.h"
#include "shell/config.h"

// "18h45m -23\xF8" "01'" from decimal hours and degrees (\xF8 the degree sign).
std::string PositionText(long double ra_hours, long double dec_degrees);
// "34\xF8" "55'S 138\xF8" "30'E" from latitude (north positive) and
// longitude (west positive) in radians.
std::string SiteText(long double latitude, long double longitude);

// The day's events in local time (UT + zone_hours) as the panel writes them:
// "rise hh:mm  set hh:mm" or "Sun always visible today" / "Sun never visible
// today"; "rise Mon DD ~hh:mm  set Mon DD ~hh:mm" or "Moon always visible
// today" / "Moon never visible today"; "ends hh:mm  begins hh:mm" or "always
// dark today" / "never dark today".
std::string SunEventsText(const DayEvents& events, long double zone_hours);
std::string MoonEventsText(const DayEvents& events, long double zone_hours);
std::string DarknessText(const DayEvents& events, long double zone_hours);

void DrawSunMoonPanel(long double jd_now, const ConfigRecord& config);
