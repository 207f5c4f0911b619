// Julian Days and the calendar, the program's date text, and the small
// numeric helpers of the astronomy routines.
#include "astro/calendar.h"

#include <algorithm>
#include <cmath>

#include "core/constants.h"
#include "core/number_text.h"

namespace {


// Dates from this day number on are Gregorian (1582 October 15).
constexpr int64_t kFirstGregorianDay = 2299161;

// Beyond this the day number leaves the range the text can describe sensibly
// (a year of some billions); such a JD is treated as an error.
constexpr long double kLargestTextJD = 1e12L;

}  // namespace

const char* const MonthNames[13] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Given: a local calendar date and clock time, local = UT + zone_hours.
// Returned: the JD in UT. The classical algorithm with 30.6001; a date before
// 1582 October 15 is Julian, from then on Gregorian. All in signed
// arithmetic, so a year 0 or a month or day outside its range stays finite.
long double CalendarToJD(int year, int month, int day, int hour, int minute, int second,
                         long double zone_hours) {
  // Held as reals so that no field value can overflow.
  const long double y = month < 3 ? year - 1.0L : year;
  const long double m = month < 3 ? month + 12.0L : month;
  const long double a = Int(y / 100.0L);
  const bool gregorian = year > 1582 || (year == 1582 && month > 10) ||
                         (year == 1582 && month == 10 && day >= 15);
  const long double b = gregorian ? 2.0L - a + Int(a / 4.0L) : 0.0L;
  const long double c = Int(365.25L * y) + Int(30.6001L * (m + 1));
  const long double clock_days =
      (static_cast<long double>(hour) + (static_cast<long double>(minute) + static_cast<long double>(second) / 60.0L) / 60.0L) /
      24.0L;
  return (c + static_cast<long double>(day) + clock_days) + 1720994.5L + b - zone_hours / 24.0L;
}

// Given: a JD (UT) and the zone. Returned: "YYYY Mon DD hh:mm" local time,
// hour and minute truncated; "JD conversion error" for a JD of 0 or less
// (or one that is not a finite number of a sensible size).
std::string JDToText(long double jd, long double zone_hours) {
  if (!(jd > 0) || !std::isfinite(jd) || jd > kLargestTextJD) return "JD conversion error";
  // The guard lifts a sum that lands a hair below an exact minute onto it.
  const long double j = jd + 0.5L + zone_hours / 24.0L + kClockGuardDays;
  // floor, not truncation: a large western zone can take j below 0, and the
  // day fraction must stay in [0, 1) for the clock parts.
  const int64_t z = static_cast<int64_t>(std::floor(j));
  const long double f = j - static_cast<long double>(z);

  int64_t a = z;
  if (z >= kFirstGregorianDay) {
    const int64_t alpha = static_cast<int64_t>((static_cast<long double>(z) - 1867216.25L) / 36524.25L);
    a = z + 1 + alpha - alpha / 4;
  }
  const int64_t b = a + 1524;
  const int64_t c = static_cast<int64_t>((static_cast<long double>(b) - 122.1L) / 365.25L);
  const int64_t d = static_cast<int64_t>(365.25L * static_cast<long double>(c));
  const int64_t e = static_cast<int64_t>(static_cast<long double>(b - d) / 30.6001L);
  const int64_t day = b - d - static_cast<int64_t>(30.6001L * static_cast<long double>(e));
  const int64_t month = e < 14 ? e - 1 : e - 13;
  const int64_t year = month > 2 ? c - 4716 : c - 4715;

  const int hour = Trunc(f * 24.0L);
  const int minute = Trunc(f * 1440.0L - 60.0L * hour);

  std::string text = IntText(year);
  text += ' ';
  text += month >= 1 && month <= 12 ? MonthNames[month] : "???";
  text += ' ';
  text += TwoDigitText(static_cast<int>(day));
  text += ' ';
  text += TwoDigitText(hour);
  text += ':';
  text += TwoDigitText(minute);
  return text;
}

// n in decimal with a "0" before a single digit: 5 "05", -5 "-05", 123 "123".
std::string TwoDigitText(int n) {
  std::string text = IntText(n);
  if (text.size() == 1) text.insert(0, 1, '0');
  if (text.size() == 2 && text[0] == '-') text.insert(1, 1, '0');
  return text;
}

// x with two decimals in a field of 5, a leading blank made "0": "05.50".
std::string SecondsText(long double x) {
  std::string text = RealText(x, 5, 2);
  if (text[0] == ' ') text[0] = '0';
  return text;
}

long double DegToRad(long double degrees) { return degrees * kPi / 180.0L; }

long double RadToDeg(long double radians) { return radians * 180.0L / kPi; }

// Reduces into [0, 360). The remainder of a division by 360 is exact in
// binary floating point and equals what repeated subtraction gives, without
// its loop over large angles.
long double Normalize360(long double degrees) {
  long double r = std::fmod(degrees, 360.0L);
  if (r < 0) r += 360.0L;
  // A tiny negative remainder plus 360 can round up to 360 itself.
  if (r >= 360.0L) r = 0;
  return r;
}

// base^exponent as exp(exponent ln base); 0 when base <= 0.
long double Power(long double base, long double exponent) {
  if (!(base > 0)) return 0;
  return std::exp(exponent * std::log(base));
}

long double Log10(long double x) { return std::log(x) / std::log(10.0L); }

// tan x, or 1E99 when cos x is exactly 0.
long double Tangent(long double radians) {
  const long double c = std::cos(radians);
  if (c == 0) return 1e99L;
  return std::sin(radians) / c;
}

// Arc cosine through the arc tangent, in [0, pi]. An argument a rounding
// error beyond +-1 is taken as +-1.
long double ArcCos(long double x) {
  x = std::clamp(x, -1.0L, 1.0L);
  if (x == 1) return 0;
  if (x == -1) return kPi;
  return kPi / 2 - std::atan(x / std::sqrt(1 - x * x));
}

// Arc sine through the arc tangent, in [-pi/2, pi/2].
long double ArcSin(long double x) {
  x = std::clamp(x, -1.0L, 1.0L);
  if (x == 1) return kPi / 2;
  if (x == -1) return -kPi / 2;
  return std::atan(x / std::sqrt(1 - x * x));
}
