// Rise, set and darkness times by the hour angle at the event altitude.
#include "astro/rise_set.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/sun_moon.h"
#include "core/constants.h"
#include "core/number_text.h"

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

// The date text of an event JD from its first blank on: "Mon DD hh:mm".
// Cutting at the blank keeps the fields in place for any year length.
std::string AfterYear(long double event_jd, long double zone_hours) {
  const std::string text = JDToText(event_jd, zone_hours);
  const size_t blank = text.find(' ');
  return blank == std::string::npos ? text : text.substr(blank + 1);
}

// "Mon DD ~hh:mm" of an event.
std::string MoonEventText(long double event_jd, long double zone_hours) {
  std::string text = AfterYear(event_jd, zone_hours);
  if (text.size() >= 7) text.insert(7, 1, '~');
  return text;
}

// "hh:mm" of an event.
std::string ClockText(long double event_jd, long double zone_hours) {
  const std::string text = AfterYear(event_jd, zone_hours);
  return text.size() > 7 ? text.substr(7) : text;
}

// The event hour angle at `noon` of a body whose place the two functions give.
HourAngle BodyEvent(long double (*alpha)(long double), long double (*delta)(long double),
                    long double altitude_sine, long double latitude_rad, long double longitude_rad,
                    long double noon) {
  return EventHourAngle(alpha(noon), delta(noon), altitude_sine, latitude_rad, longitude_rad, noon);
}

// "Sun always visible today" or "... never visible today" for a body that
// does not cross the horizon.
std::string NotCrossingText(const std::string& body, const HourAngle& event) {
  return body + (event.always_up ? " always visible today" : " never visible today");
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

std::string MoonRiseSetText(long double latitude_rad, long double longitude_rad, long double zone_hours,
                            long double jd) {
  const long double noon = NoonBefore(jd);
  const HourAngle event = BodyEvent(MoonRightAscension, MoonDeclination, kMoonAltitudeSine, latitude_rad,
                                    longitude_rad, noon);
  if (!event.crosses) return NotCrossingText("Moon", event);
  long double rise = (event.transit - event.h0) / kTwoPi;
  long double set = (event.transit + event.h0) / kTwoPi;
  // The Moon moves east by one turn a sidereal month.
  rise += rise / kSiderealMonthDays;
  set += set / kSiderealMonthDays;
  return "rise " + MoonEventText(noon + rise, zone_hours) + "  set " + MoonEventText(noon + set, zone_hours);
}

std::string SunRiseSetText(long double latitude_rad, long double longitude_rad, long double zone_hours,
                           long double jd) {
  const long double noon = NoonBefore(jd);
  const HourAngle event =
      BodyEvent(SunRightAscension, SunDeclination, kSunAltitudeSine, latitude_rad, longitude_rad, noon);
  if (!event.crosses) return NotCrossingText("Sun", event);
  const long double rise = (event.transit - event.h0) / kTwoPi;
  const long double set = rise + 2 * event.h0 / kTwoPi;
  return "rise " + ClockText(noon + rise, zone_hours) + "  set " + ClockText(noon + set, zone_hours);
}

std::string DarknessText(long double latitude_rad, long double longitude_rad, long double zone_hours,
                         long double jd) {
  const long double noon = NoonBefore(jd);
  const long double delta = SunDeclination(noon);
  const HourAngle event =
      EventHourAngle(SunRightAscension(noon), delta, kSunAltitudeSine, latitude_rad, longitude_rad, noon);
  if (!event.crosses)
    return std::fabs(delta - latitude_rad) > kAlwaysDarkRad ? "always dark today" : "never dark today";
  // Darkness lies 12 deg of hour angle beyond sunset and before sunrise at
  // the equator, scaled by the cosine of the latitude.
  const long double offset = kDarknessOffsetRad * std::sin(kPi / 2 - latitude_rad);
  const long double end = (event.transit - event.h0 - offset) / kTwoPi;
  const long double begin = (event.transit + event.h0 + offset) / kTwoPi;
  return "ends " + ClockText(noon + end, zone_hours) + "  begins " + ClockText(noon + begin, zone_hours);
}
