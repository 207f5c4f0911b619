// The Sun and Moon panel below the toolbox menu.
#include "toolbox/sun_moon_panel.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/sun_moon.h"
#include "core/number_text.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/setup_screen.h"

namespace {

// Writes the Sun and Moon panel for one moment as fixed fields on rows 21 to 25 of the text
// screen. DrawSunMoonPanel gets the positions and events from the Julian Day and the configured
// site, and the text functions turn them into strings without touching the screen. Event texts are
// cut from the output of JDToText by position, so they depend on its layout of month, day and time
// after the first blank.
constexpr char kDegree = static_cast<char>(248);
constexpr char kSingleLine = static_cast<char>(196);

void WriteIn(int colour, const std::string& text) {
  platform::TextColor(colour);
  platform::Write(text);
}

// The date text of an event JD from its first blank on: "Mon DD hh:mm".
// Cutting at the blank keeps the fields in place for any year length.
std::string AfterYear(long double event_jd, long double zone_hours) {
  const std::string text = JDToText(event_jd, zone_hours);
  const size_t blank = text.find(' ');
  // 2024 Mar 05 07:45 becomes Mar 05 07:45; a text without a blank is passed on whole.
  return blank == std::string::npos ? text : text.substr(blank + 1);
}

// "Mon DD ~hh:mm" of an event.
std::string MoonEventText(long double event_jd, long double zone_hours) {
  std::string text = AfterYear(event_jd, zone_hours);
  // Index 7 is where the hour starts in Mar 05 07:45, giving Mar 05 ~07:45. The length test
  // matters because insert throws beyond the end of the string.
  if (text.size() >= 7) text.insert(7, 1, '~');
  return text;
}

// "hh:mm" of an event.
std::string ClockText(long double event_jd, long double zone_hours) {
  const std::string text = AfterYear(event_jd, zone_hours);
  return text.size() > 7 ? text.substr(7) : text;
}

// A crossing other than AlwaysAbove reads as never visible, so callers must deal with RisesAndSets
// first.
std::string NotCrossingText(const std::string& body, const DayEvents& events) {
  return body + (events.crossing == Crossing::AlwaysAbove ? " always visible today" : " never visible today");
}

}  // namespace

std::string SunEventsText(const DayEvents& events, long double zone_hours) {
  if (events.crossing != Crossing::RisesAndSets) return NotCrossingText("Sun", events);
  return "rise " + ClockText(events.first_jd, zone_hours) + "  set " + ClockText(events.second_jd, zone_hours);
}

std::string MoonEventsText(const DayEvents& events, long double zone_hours) {
  if (events.crossing != Crossing::RisesAndSets) return NotCrossingText("Moon", events);
  return "rise " + MoonEventText(events.first_jd, zone_hours) + "  set " +
         MoonEventText(events.second_jd, zone_hours);
}

// Darkness ends at the first event and begins at the second. AlwaysBelow means dark all day, the
// opposite sense to the rise and set texts.
std::string DarknessText(const DayEvents& events, long double zone_hours) {
  if (events.crossing == Crossing::AlwaysBelow) return "always dark today";
  if (events.crossing == Crossing::AlwaysAbove) return "never dark today";
  return "ends " + ClockText(events.first_jd, zone_hours) + "  begins " + ClockText(events.second_jd, zone_hours);
}

std::string PositionText(long double ra_hours, long double dec_degrees) {
  std::string text = TwoDigitText(Trunc(ra_hours)) + "h" + TwoDigitText(Trunc(60.0L * Frac(ra_hours))) + "m";
  // Cut towards zero, so the sign needs three cases: a plus is added above 0, -0.5 has 0 whole
  // degrees and needs -00 written out, and -23 brings its own minus.
  const int degrees = Trunc(dec_degrees);
  if (dec_degrees > 0)
    text += " +" + TwoDigitText(degrees);
  else if (degrees == 0 && dec_degrees < 0)
    text += " -00";
  else
    text += " " + TwoDigitText(degrees);
  // Frac keeps the sign, hence fabs: -23.03 leaves 0.03, or 1.8 minutes, shown as 01. Minutes are
  // cut, not rounded, so they never reach 60.
  return text + kDegree + TwoDigitText(Trunc(60.0L * std::fabs(Frac(dec_degrees)))) + "'";
}

std::string SiteText(long double latitude, long double longitude) {
  return SiteAngleText(latitude, 'N', 'S') + " " + SiteAngleText(longitude, 'W', 'E');
}

void DrawSunMoonPanel(long double jd_now, const ConfigRecord& config) {
  const long double moon_ra = RadToDeg(MoonRightAscension(jd_now)) / 15.0L;
  const long double moon_dec = RadToDeg(MoonDeclination(jd_now));
  const long double sun_ra = RadToDeg(SunRightAscension(jd_now)) / 15.0L;
  const long double sun_dec = RadToDeg(SunDeclination(jd_now));
  const long double lat = config.Latitude, lon = config.Longitude, zone = config.TimeZone;

  platform::GotoXY(1, 21);
  platform::TextColor(Colour::Blue);
  platform::ClrEol();
  WriteIn(Colour::Blue, "Sun's position  ");
  WriteIn(Colour::Yellow, PositionText(sun_ra, sun_dec));
  WriteIn(Colour::Blue, std::string(" (") + ZodiacName(sun_ra) + ")");
  platform::GotoXY(39, 21);
  WriteIn(Colour::Yellow, SunEventsText(SunRiseSet(lat, lon, jd_now), zone));
  platform::GotoXY(65, 21);
  // With a two-figure latitude and a three-figure longitude the text is 16 characters and ends at
  // column 80.
  WriteIn(6, SiteText(lat, lon));

  platform::GotoXY(3, 22);
  WriteIn(Colour::Blue, "Today's astronomical darkness " + DarknessText(Darkness(lat, lon, jd_now), zone));

  platform::GotoXY(1, 23);
  WriteIn(Colour::Black, std::string(80, kSingleLine));

  platform::GotoXY(1, 24);
  platform::TextColor(Colour::Blue);
  platform::ClrEol();
  WriteIn(Colour::Blue, "Moon's position ~ ");
  WriteIn(Colour::White, PositionText(moon_ra, moon_dec));
  WriteIn(Colour::Blue, "  Phase ");
  WriteIn(Colour::White, "~" + IntText(MoonIlluminatedPercent(jd_now), 2) + "%");
  WriteIn(Colour::Blue, "   Age ");
  WriteIn(Colour::White, "~" + RealText(MoonAge(jd_now), 3, 1) + " days");

  platform::GotoXY(3, 25);
  platform::TextColor(Colour::Blue);
  platform::ClrEol();
  platform::Write(MoonEventsText(MoonRiseSet(lat, lon, jd_now), zone));
  platform::GotoXY(42, 25);
  // Tomorrow's events. With both times present the text is 37 characters, so it ends at column 78,
  // and today's, from column 3, at 39.
  platform::Write(MoonEventsText(MoonRiseSet(lat, lon, jd_now + 1), zone));
}
