// Sun and Moon positions. The lunar series holds the largest terms of
// ELP-2000/82 in the form Meeus gives them ("Astronomical Algorithms",
// tables 47.A and 47.B), used without the eccentricity factor.
#include "astro/sun_moon.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/heliocentric.h"
#include "core/number_text.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// One periodic term: multiples of D, M, M', F and the coefficient in
// millionths of a degree.
struct LunarTerm {
  int d;
  int m;
  int m_prime;
  int f;
  long coefficient;
};

// Longitude terms: sum of c sin(arg).
constexpr LunarTerm kLongitudeTerms[] = {
    { 0,  0,  1,  0,  6288774},  // 1
    { 2,  0, -1,  0,  1274027},  // 2
    { 2,  0,  0,  0,   658314},  // 3
    { 0,  0,  2,  0,   213618},  // 4
    { 0,  1,  0,  0,  -185116},  // 5
    { 0,  0,  0,  2,  -114332},  // 6
    { 2,  0, -2,  0,    58793},  // 7
    { 2, -1, -1,  0,    57066},  // 8
    { 2,  0,  1,  0,    53322},  // 9
    { 2, -1,  0,  0,    45758},  // 10
    { 0,  1, -1,  0,   -40923},  // 11
    { 1,  0,  0,  0,   -34720},  // 12
    { 0,  1,  1,  0,   -30383},  // 13
    { 2,  0,  0, -2,    15327},  // 14
    { 0,  0,  1,  2,   -12528},  // 15
    { 0,  0,  1, -2,    10980},  // 16
    { 4,  0, -1,  0,    10675},  // 17
    { 0,  0,  3,  0,    10034},  // 18
    { 4,  0, -2,  0,     8548},  // 19
    { 2,  1, -1,  0,    -7888},  // 20
    { 2,  1,  0,  0,    -6766},  // 21
    { 1,  0, -1,  0,    -5163},  // 22
    { 1,  1,  0,  0,     4987},  // 23
    { 2, -1,  1,  0,     4036},  // 24
    { 2,  0,  2,  0,     3994},  // 25
    { 4,  0,  0,  0,     3861},  // 26
    { 2,  0, -3,  0,     3665},  // 27
    { 0,  1, -2,  0,    -2689},  // 28
    { 2,  0, -1,  2,    -2602},  // 29
    { 2, -1, -2,  0,     2390},  // 30
    { 1,  0,  1,  0,    -2348},  // 31
    { 2, -2,  0,  0,     2236},  // 32
    { 0,  1,  2,  0,    -2120},  // 33
    { 0,  2,  0,  0,    -2069},  // 34
    { 2, -2, -1,  0,     2048},  // 35
    { 2,  0,  1, -2,    -1773},  // 36
    { 2,  0,  0,  2,    -1595},  // 37
    { 4, -1, -1,  0,     1215},  // 38
    { 0,  0,  2,  2,    -1110},  // 39
};
static_assert(sizeof kLongitudeTerms / sizeof kLongitudeTerms[0] == 39);

// Latitude terms: sum of c sin(arg).
constexpr LunarTerm kLatitudeTerms[] = {
    { 0,  0,  0,  1,  5128122},  // 1
    { 0,  0,  1,  1,   280602},  // 2
    { 0,  0,  1, -1,   277693},  // 3
    { 2,  0,  0, -1,   173237},  // 4
    { 2,  0, -1,  1,    55413},  // 5
    { 2,  0, -1, -1,    46271},  // 6
    { 2,  0,  0,  1,    32573},  // 7
    { 0,  0,  2,  1,    17198},  // 8
    { 2,  0,  1, -1,     9266},  // 9
    { 0,  0,  2, -1,     8822},  // 10
    { 2, -1,  0, -1,     8216},  // 11
    { 2,  0, -2, -1,     4324},  // 12
    { 2,  0,  1,  1,     4200},  // 13
    { 2,  1,  0, -1,    -3359},  // 14
    { 2, -1, -1,  1,     2463},  // 15
    { 2, -1,  0,  1,     2211},  // 16
    { 2, -1, -1, -1,     2065},  // 17
    { 0,  1, -1, -1,    -1870},  // 18
    { 4,  0, -1, -1,     1828},  // 19
    { 0,  1,  0,  1,    -1794},  // 20
    { 0,  0,  0,  3,    -1749},  // 21
    { 0,  1, -1,  1,    -1565},  // 22
    { 1,  0,  0,  1,    -1491},  // 23
    { 0,  1,  1,  1,    -1475},  // 24
    { 0,  1,  1, -1,    -1410},  // 25
    { 0,  1,  0, -1,    -1344},  // 26
    { 1,  0,  0, -1,    -1335},  // 27
    { 0,  0,  3,  1,     1107},  // 28
    { 4,  0,  0, -1,     1021},  // 29
};
static_assert(sizeof kLatitudeTerms / sizeof kLatitudeTerms[0] == 29);

// A polynomial in degrees, reduced into [0, 360) and returned in radians.
long double DegreesArgument(long double degrees) { return DegToRad(Normalize360(degrees)); }

struct MeanArguments {
  long double d, m, m_prime, f, l_prime;
};

MeanArguments ArgumentsAt(long double t) {
  return {MoonMeanElongation(t), SunMeanAnomaly(t), MoonMeanAnomaly(t), MoonArgumentOfLatitude(t),
          MoonMeanLongitude(t)};
}

// Sum of the terms' c sin(arg) in the table's order, millionths of a degree.
template <size_t N>
long double SeriesSum(const LunarTerm (&terms)[N], const MeanArguments& a) {
  long double sum = 0;
  for (const LunarTerm& term : terms)
    sum += static_cast<long double>(term.coefficient) *
           std::sin(term.d * a.d + term.m * a.m + term.m_prime * a.m_prime + term.f * a.f);
  return sum;
}

// arctan(numerator / denominator) with pi added when the reference angle
// lies strictly between pi/2 and 3 pi/2, reduced into [0, 2 pi). A zero
// denominator gives pi/2 or 3 pi/2 by the sign of the numerator.
long double QuadrantArcTan(long double numerator, long double denominator, long double reference) {
  if (denominator == 0) return numerator >= 0 ? kPi / 2 : 3 * kPi / 2;
  long double a = std::atan(numerator / denominator);
  if (reference > kPi / 2 && reference < 3 * kPi / 2) a += kPi;
  return ReduceTwoPi(a);
}

}  // namespace

long double ReduceTwoPi(long double radians) {
  if (!std::isfinite(radians)) return radians;
  while (radians >= kTwoPi) radians -= kTwoPi;
  while (radians < 0) radians += kTwoPi;
  return radians;
}

// Given: a JD. Returned: the Sun's right ascension from its geometric true
// longitude and the mean obliquity, radians in [0, 2 pi).
long double SunRightAscension(long double jd) {
  const long double t = CenturiesSinceJ2000(jd);
  const long double sun = SunTrueLongitude(t);
  const long double epsilon = MeanObliquity(t);
  return QuadrantArcTan(std::cos(epsilon) * std::sin(sun), std::cos(sun), sun);
}

// Given: a JD. Returned: the Sun's declination, radians.
long double SunDeclination(long double jd) {
  const long double t = CenturiesSinceJ2000(jd);
  return ArcSin(std::sin(MeanObliquity(t)) * std::sin(SunTrueLongitude(t)));
}

long double MoonMeanLongitude(long double t) {
  return DegreesArgument(218.3164591L + 481267.88134236L * t - 0.0013268L * t * t + t * t * t / 538841.0L -
                         t * t * t * t / 65194000.0L);
}

long double MoonMeanElongation(long double t) {
  return DegreesArgument(297.8502042L + 445267.1115168L * t - 0.00163L * t * t + t * t * t / 545868.0L -
                         t * t * t * t / 113065000.0L);
}

long double SunMeanAnomaly(long double t) {
  return DegreesArgument(357.5291092L + 35999.05029L * t - 0.0001536L * t * t + t * t * t / 24490000.0L);
}

long double MoonMeanAnomaly(long double t) {
  return DegreesArgument(134.9634114L + 477198.8676313L * t + 0.008997L * t * t + t * t * t / 69699.0L -
                         t * t * t * t / 14712000.0L);
}

long double MoonArgumentOfLatitude(long double t) {
  return DegreesArgument(93.2720993L + 483202.0175273L * t - 0.0034029L * t * t - t * t * t / 3526000.0L +
                         t * t * t * t / 863310000.0L);
}

// Given: T. Returned: the Moon's geocentric ecliptic longitude, radians in
// [0, 2 pi): the mean longitude plus the periodic terms, the Venus term (A1)
// and the flattening term.
long double MoonLongitude(long double t) {
  const MeanArguments a = ArgumentsAt(t);
  const long double a1 = DegreesArgument(119.75L + 131.849L * t);
  const long double sum =
      SeriesSum(kLongitudeTerms, a) + 3958.0L * std::sin(a1) + 1962.0L * std::sin(a.l_prime - a.f);
  return ReduceTwoPi(a.l_prime + DegToRad(sum / 1000000.0L));
}

// Given: T. Returned: the Moon's ecliptic latitude, radians, reduced into
// [0, 2 pi).
long double MoonLatitude(long double t) {
  const MeanArguments a = ArgumentsAt(t);
  const long double sum = SeriesSum(kLatitudeTerms, a) - 2235.0L * std::sin(a.l_prime);
  return ReduceTwoPi(DegToRad(sum / 1000000.0L));
}

// Given: a JD. Returned: the Moon's right ascension, radians in [0, 2 pi);
// the quadrant follows the longitude.
long double MoonRightAscension(long double jd) {
  const long double t = CenturiesSinceJ2000(jd);
  const long double epsilon = MeanObliquity(t);
  const long double beta = MoonLatitude(t);
  const long double lambda = MoonLongitude(t);
  return QuadrantArcTan(std::sin(lambda) * std::cos(epsilon) - Tangent(beta) * std::sin(epsilon),
                        std::cos(lambda), lambda);
}

// Given: a JD. Returned: the Moon's declination, radians.
long double MoonDeclination(long double jd) {
  const long double t = CenturiesSinceJ2000(jd);
  const long double epsilon = MeanObliquity(t);
  const long double beta = MoonLatitude(t);
  const long double lambda = MoonLongitude(t);
  return ArcSin(std::sin(beta) * std::cos(epsilon) + std::cos(beta) * std::sin(epsilon) * std::sin(lambda));
}

// Given: a JD. Returned: the illuminated fraction in percent from the
// geocentric elongation, truncated.
int16_t MoonIlluminatedPercent(long double jd) {
  const long double t = CenturiesSinceJ2000(jd);
  const long double cos_elongation = std::cos(MoonLatitude(t)) * std::cos(MoonLongitude(t) - SunTrueLongitude(t));
  return static_cast<int16_t>(Trunc((1 - cos_elongation) * 100.0L / 2.0L));
}

// Given: a JD. Returned: the Moon's elongation east of the Sun as a part of
// the synodic month, days in [0, 29.530588).
long double MoonAge(long double jd) {
  const long double t = CenturiesSinceJ2000(jd);
  const long double lambda = MoonLongitude(t);
  const long double sun = SunTrueLongitude(t);
  long double d = std::fabs(lambda - sun);
  if (sun > lambda) d = kTwoPi - d;
  return 29.530588L * d / kTwoPi;
}

namespace {

struct ZodiacBand {
  int hours;
  int minutes;
  const char* name;
};

// Lower edges of the right-ascension bands, in order.
constexpr ZodiacBand kZodiacBands[] = {
    {0, 0, "Psc"},
    {1, 37, "Ari"},
    {3, 24, "Tau"},
    {6, 1, "Gem"},
    {8, 1, "Cnc"},
    {9, 22, "Leo"},
    {11, 37, "Vir"},
    {14, 22, "Lib"},
    {15, 55, "Sco"},
    {16, 23, "Oph"},
    {17, 43, "Sgr"},
    {20, 7, "Cap"},
    {21, 59, "Aqr"},
    {23, 28, "Psc"},
};
static_assert(sizeof kZodiacBands / sizeof kZodiacBands[0] == 14);

}  // namespace

// Each edge the right ascension lies strictly above replaces the choice.
const char* ZodiacName(long double ra_hours) {
  const char* name = "Psc";
  for (const ZodiacBand& band : kZodiacBands)
    if (ra_hours > band.hours + band.minutes / 60.0L) name = band.name;
  return name;
}
