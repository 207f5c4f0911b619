// Positions of the Sun and the Moon for the status panel and for rise and
// set times: the Sun from the low-precision solar theory, the Moon from an
// abridged ELP-2000/82 series (39 terms in longitude, 29 in latitude, mean
// arguments referred to J2000.0). Geocentric, no parallax, aberration or
// nutation; a few arc minutes for the Moon.
#pragma once
#include <cstdint>

#include "core/constants.h"

// Longitudes and right ascensions are reduced into [0, 2 pi) (kTwoPi).
long double ReduceTwoPi(long double radians);

long double SunRightAscension(long double jd);  // radians, [0, 2 pi)
long double SunDeclination(long double jd);     // radians

// Mean arguments of the lunar theory, radians in [0, 2 pi); T in Julian
// centuries from J2000.0.
long double MoonMeanLongitude(long double t);       // L'
long double MoonMeanElongation(long double t);      // D
long double SunMeanAnomaly(long double t);          // M
long double MoonMeanAnomaly(long double t);         // M'
long double MoonArgumentOfLatitude(long double t);  // F

long double MoonLongitude(long double t);  // geocentric ecliptic longitude, [0, 2 pi)
// Ecliptic latitude, reduced into [0, 2 pi) like a longitude: a southern
// latitude comes out as 2 pi - |beta|. Its sine, cosine and tangent are right.
long double MoonLatitude(long double t);

long double MoonRightAscension(long double jd);  // radians, [0, 2 pi)
long double MoonDeclination(long double jd);     // radians
int16_t MoonIlluminatedPercent(long double jd);  // 0 to 100, truncated
long double MoonAge(long double jd);             // days since new Moon

// The zodiac constellation of a right ascension in decimal hours, by
// right-ascension bands: "Psc", "Ari", ... "Aqr".
const char* ZodiacName(long double ra_hours);
