// Rise, set and darkness times by the hour angle at the event altitude.
#include "astro/rise_set.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/sun_moon.h"
#include "core/constants.h"
#include "core/number_text.h"  // Frac, Int

namespace {


// Sines of the altitude of the body's centre at the event.
constexpr long double kMoonAltitudeSine = 0.0021817L;  // +0.125 deg
constexpr long double kSunAltitudeSine = 0.008727L;    // +0.5 deg, also for darkness

constexpr long double kSiderealMonthDays = 27.32166L;
constexpr long double kDarknessOffsetRad = 0.20944L;  // 12 deg of hour angle at the equator
constexpr long double kAlwaysDarkRad = 1.7802L;       // 102 deg

// The event hour angle of a body at (alpha, delta) for the altitude sine.
struct HourAngle {
  bool crosses;          // false: the body stays above or below the altitude
  bool always_up;        // when it does not cross: -tan(delta) tan(phi) <= -1
  long double h0;        // hour angle of the event, radians
  long double transit;   // alpha + L - theta at noon, radians
};

HourAngle EventHourAngle(long double alpha, long double delta, long double altitude_sine,
                         long double latitude_rad, long double longitude_rad, long double noon) {
  HourAngle result = {};
  const long double c = (altitude_sine - std::sin(latitude_rad) * std::sin(delta)) /
                        (std::cos(latitude_rad) * std::cos(delta));
  if (std::fabs(c) > 1) {
    result.always_up = -Tangent(delta) * Tangent(latitude_rad) <= -1;
    return result;
  }
  result.crosses = true;
  result.h0 = ArcCos(c);
  result.transit = alpha + longitude_rad - SiderealTimeGreenwich(noon);
  return result;
}

// The event hour angle at `noon` of a body whose place the two functions give.
HourAngle BodyEvent(long double (*alpha)(long double), long double (*delta)(long double),
                    long double altitude_sine, long double latitude_rad, long double longitude_rad,
                    long double noon) {
  return EventHourAngle(alpha(noon), delta(noon), altitude_sine, latitude_rad, longitude_rad, noon);
}

// The events of a body that does not cross the event altitude.
DayEvents NotCrossing(const HourAngle& event) {
  return {event.always_up ? Crossing::AlwaysAbove : Crossing::AlwaysBelow, 0, 0};
}

}  // namespace

// Given: a JD. Returned: the mean sidereal time at Greenwich (polynomial in
// days and centuries from J2000.0), radians in [0, 2 pi).
long double SiderealTimeGreenwich(long double jd) {
  const long double d = jd - 2451545.0L;
  const long double t = d / 36525.0L;
  return DegToRad(Normalize360(280.46061837L + 360.98564736629L * d + t * t * (0.000387933L - t / 38710000.0L)));
}

long double NoonBefore(long double jd) { return Frac(jd) > 0.5L ? Int(jd + 0.5L) : Int(jd); }

DayEvents MoonRiseSet(long double latitude_rad, long double longitude_rad, long double jd) {
  const long double noon = NoonBefore(jd);
  const HourAngle event = BodyEvent(MoonRightAscension, MoonDeclination, kMoonAltitudeSine, latitude_rad,
                                    longitude_rad, noon);
  if (!event.crosses) return NotCrossing(event);
  long double rise = (event.transit - event.h0) / kTwoPi;
  long double set = (event.transit + event.h0) / kTwoPi;
  // The Moon moves east by one turn a sidereal month.
  rise += rise / kSiderealMonthDays;
  set += set / kSiderealMonthDays;
  return {Crossing::RisesAndSets, noon + rise, noon + set};
}

DayEvents SunRiseSet(long double latitude_rad, long double longitude_rad, long double jd) {
  const long double noon = NoonBefore(jd);
  const HourAngle event =
      BodyEvent(SunRightAscension, SunDeclination, kSunAltitudeSine, latitude_rad, longitude_rad, noon);
  if (!event.crosses) return NotCrossing(event);
  const long double rise = (event.transit - event.h0) / kTwoPi;
  const long double set = rise + 2 * event.h0 / kTwoPi;
  return {Crossing::RisesAndSets, noon + rise, noon + set};
}

DayEvents Darkness(long double latitude_rad, long double longitude_rad, long double jd) {
  const long double noon = NoonBefore(jd);
  const long double delta = SunDeclination(noon);
  const HourAngle event =
      EventHourAngle(SunRightAscension(noon), delta, kSunAltitudeSine, latitude_rad, longitude_rad, noon);
  if (!event.crosses) {
    // Far enough from the Sun's declination the night is dark all day.
    const bool always_dark = std::fabs(delta - latitude_rad) > kAlwaysDarkRad;
    return {always_dark ? Crossing::AlwaysBelow : Crossing::AlwaysAbove, 0, 0};
  }
  const long double offset = kDarknessOffsetRad * std::sin(kPi / 2 - latitude_rad);
  const long double end = (event.transit - event.h0 - offset) / kTwoPi;
  const long double begin = (event.transit + event.h0 + offset) / kTwoPi;
  return {Crossing::RisesAndSets, noon + end, noon + begin};
}
