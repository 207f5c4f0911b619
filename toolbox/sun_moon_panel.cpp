// The Sun and Moon panel below the toolbox menu.
#include "toolbox/sun_moon_panel.h"

#include <cmath>

#include "astro/calendar.h"
#include "astro/rise_set.h"
#include "astro/sun_moon.h"
#include "core/number_text.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "shell/setup_screen.h"

namespace {

// Writes the rows below the toolbox clock from a single Julian Day, so that all figures belong to
// the same moment. DrawSunMoonPanel turns the right ascensions and declinations from radians into
// hours and degrees, and PositionText cuts these into whole units for display. The site and time
// zone come from the settings passed in, with the angles left in radians. Rows are placed by
// absolute position, so the layout depends on the menu keeping clear of them.
constexpr char kDegree = static_cast<char>(248);
constexpr char kSingleLine = static_cast<char>(196);

// The colour stays set afterwards, so a plain Write that follows continues in it.
void WriteIn(int colour, const std::string& text) {
  platform::TextColor(colour);
  platform::Write(text);
}

}  // namespace

std::string PositionText(long double ra_hours, long double dec_degrees) {
  // Values are cut, not rounded, so minutes cannot reach 60: 18.75 hours gives 18h and 60 * 0.75 =
  // 45m.
  std::string text = TwoDigitText(Trunc(ra_hours)) + "h" + TwoDigitText(Trunc(60.0L * Frac(ra_hours))) + "m";
  const int degrees = Trunc(dec_degrees);
  // Between -1 and 0 the whole degrees are 0 and have lost their sign, so -0.5 needs the literal
  // -00 to read as -00 degrees 30'. The last case takes -1 and below, whose number carries its own
  // minus, and exact 0, which gets no sign.
  if (dec_degrees > 0)
    text += " +" + TwoDigitText(degrees);
  else if (degrees == 0 && dec_degrees < 0)
    text += " -00";
  else
    text += " " + TwoDigitText(degrees);
  // The fraction of a negative angle is negative too; without fabs the minutes would show a second
  // minus sign.
  return text + kDegree + TwoDigitText(Trunc(60.0L * std::fabs(Frac(dec_degrees)))) + "'";
}

std::string SiteText(long double latitude, long double longitude) {
  return SiteAngleText(latitude, 'N', 'S') + " " + SiteAngleText(longitude, 'W', 'E');
}

void DrawSunMoonPanel(long double jd_now, const ConfigRecord& config) {
  // A circle of 360 degrees is 24 hours, hence the 15: 281.25 degrees is 18.75 hours. Declinations
  // stay in degrees.
  const long double moon_ra = RadToDeg(MoonRightAscension(jd_now)) / 15.0L;
  const long double moon_dec = RadToDeg(MoonDeclination(jd_now));
  const long double sun_ra = RadToDeg(SunRightAscension(jd_now)) / 15.0L;
  const long double sun_dec = RadToDeg(SunDeclination(jd_now));
  const long double lat = config.Latitude, lon = config.Longitude, zone = config.TimeZone;

  platform::GotoXY(1, 21);
  platform::TextColor(Colour::Blue);
  // The row is cleared before writing, since a shorter text would leave the end of the previous
  // one on the screen.
  platform::ClrEol();
  WriteIn(Colour::Blue, "Sun's position  ");
  WriteIn(Colour::Yellow, PositionText(sun_ra, sun_dec));
  WriteIn(Colour::Blue, std::string(" (") + ZodiacName(sun_ra) + ")");
  platform::GotoXY(39, 21);
  WriteIn(Colour::Yellow, SunRiseSetText(lat, lon, zone, jd_now));
  platform::GotoXY(65, 21);
  WriteIn(6, SiteText(lat, lon));

  platform::GotoXY(3, 22);
  WriteIn(Colour::Blue, "Today's astronomical darkness " + DarknessText(lat, lon, zone, jd_now));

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
  platform::Write(MoonRiseSetText(lat, lon, zone, jd_now));
  platform::GotoXY(42, 25);
  // A Julian Day counts days, so adding 1 asks for tomorrow. The row was cleared before its left
  // half was written; this half follows without another clearing.
  platform::Write(MoonRiseSetText(lat, lon, zone, jd_now + 1));
}
