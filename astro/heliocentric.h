// The heliocentric correction and the low-precision solar theory it rests on.
// T is in Julian centuries from JD 2451545.0.
#pragma once

long double CenturiesSinceJ2000(long double jd);
long double MeanObliquity(long double t);         // radians
long double SunEquationOfCentre(long double t);   // degrees
long double SunTrueLongitude(long double t);      // radians, [0, 2 pi)
long double SunTrueAnomaly(long double t);        // radians, [0, 2 pi)
long double SunDistance(long double t);           // astronomical units

// Heliocentric JD of an observation at `jd` of a star at the given
// coordinates; dec_sign '-' makes the declination southern.
long double HeliocentricJD(long double ra_hours, long double ra_minutes, char dec_sign,
                           long double dec_degrees, long double dec_minutes, long double jd);
