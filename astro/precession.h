// Precession of equatorial coordinates between two epochs, with the star's
// proper motion applied first, by the rigorous rotation with the IAU 1976
// angles zeta, z and theta.
#pragma once
#include <string>

// JD of an epoch given as a decimal year: months as twelfths of the year,
// days as 365ths of it, hours as 8760ths. 2000.0 gives 2451544.5.
long double EpochToJD(long double epoch_year);

// The position at final_epoch as text, for example
// "02h46m11.34s +49\xF8" "20'54.55\"" (\xF8 the code-page-437 degree sign).
// The declination's degrees, minutes and seconds all carry its sign. Proper
// motion in seconds of time per year and arc seconds per year.
std::string PrecessCoordinates(long double initial_epoch, long double final_epoch, long double ra_hours,
                               long double ra_minutes, long double ra_seconds, long double ra_motion_s_per_year,
                               long double dec_degrees, long double dec_minutes, long double dec_seconds,
                               long double dec_motion_arcsec_per_year);
