// Conversions between Julian Day and calendar date and time, in UT or in
// the observer's local time (local = UT + zone_hours).
#pragma once

void TimeConversionDialog(long double zone_hours);
