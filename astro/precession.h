// Precession of equatorial coordinates between two epochs, with the star's
// proper motion applied first, by the rigorous rotation with the IAU 1976
// angles zeta, z and theta.
#pragma once

// JD of an epoch given as a decimal year: months as twelfths of the year,
// days as 365ths of it, hours as 8760ths. 2000.0 gives 2451544.5.
long double EpochToJD(long double epoch_year);

// A place on the sky: right ascension in [0, 2 pi), declination in
// [-pi/2, pi/2], both radians.
struct EquatorialPosition {
  long double ra_rad;
  long double dec_rad;
};

// The position at final_epoch of a star at (ra, dec) at initial_epoch. The
// declination's degrees, minutes and seconds all carry its sign. Proper
// motion in seconds of time per year and arc seconds per year.
EquatorialPosition PrecessCoordinates(long double initial_epoch, long double final_epoch, long double ra_hours,
                                      long double ra_minutes, long double ra_seconds,
                                      long double ra_motion_s_per_year, long double dec_degrees,
                                      long double dec_minutes, long double dec_seconds,
                                      long double dec_motion_arcsec_per_year);
