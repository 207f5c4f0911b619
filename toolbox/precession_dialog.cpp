// The precession dialog of the toolbox.
#include "toolbox/precession_dialog.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "astro/calendar.h"
#include "core/number_text.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "toolbox/toolbox.h"

namespace {

// Asks for a star's position, proper motion and two epochs, then shows the position at both.
// PrecessionDialog collects the position through AskRange and AskSign, which repeat until an entry
// is acceptable, gives the declination's sign to its parts and hands everything to
// PrecessCoordinates. The result, in radians, is turned into text by PrecessedPositionText, which
// relies on Split for rounding. The line for the initial epoch is built from the typed values
// instead, kept apart from the signed ones.
constexpr char kDegree = static_cast<char>(248);
constexpr const char* kName = "  Precession of RA & Dec from one epoch to another.";

// A non-negative amount of units (hours or degrees) as whole units, minutes
// and seconds, rounded to hundredths of a second first so that the seconds
// never show as 60.00.
struct Sexagesimal {
  int64_t units;
  int64_t minutes;
  long double seconds;
};

// Takes no sign: a negative amount, like a NaN, fails the range test and gives zeros, so callers
// pass a magnitude.
Sexagesimal Split(long double amount) {
  // At most 24 hours or 90 degrees arrive here; anything else that is not a
  // sensible number is shown as zero rather than overflowing.
  if (!(amount >= 0 && amount < 1e9L)) return {0, 0, 0};
  // Rounds once and then divides in whole numbers. 2.5125 gives 904500, hence 2 units, 30 minutes
  // and 45.00 seconds; 1.999999999 gives 720000, hence 2, 0 and 0.00 rather than 1, 59 and 60.00.
  const int64_t centiseconds = static_cast<int64_t>(std::round(amount * 360000.0L));
  return {centiseconds / 360000, centiseconds / 6000 % 60,
          static_cast<long double>(centiseconds % 6000) / 100.0L};
}

// A value asked until lowest <= value < beyond (or <= beyond when closed);
// a rejected entry is asked again on the next line.
long double AskRange(const char* prompt, long double lowest, long double beyond, bool closed = false) {
  for (;;) {
    const long double value = PromptReal(prompt);
    if (value >= lowest && (closed ? value <= beyond : value < beyond)) return value;
  }
}

// The sign is asked apart from the degrees because a declination between 0 and -1 degree has 0
// whole degrees, which could not show it.
char AskSign() {
  for (;;) {
    const uint8_t sign = PromptChoice("Declination     - sign ( + or - )    : ");
    if (sign == '+' || sign == '-') return static_cast<char>(sign);
  }
}

}  // namespace

std::string PrecessedPositionText(const EquatorialPosition& position) {
  Sexagesimal ra = Split(RadToDeg(position.ra_rad) / 15.0L);
  if (ra.units >= 24) ra.units -= 24;  // 23h59m59.995s and above read as 0h
  const long double dec_value = RadToDeg(position.dec_rad);
  const Sexagesimal dec = Split(std::fabs(dec_value));

  std::string text = TwoDigitText(static_cast<int>(ra.units)) + "h" + TwoDigitText(static_cast<int>(ra.minutes)) +
                     "m" + SecondsText(ra.seconds) + "s ";
  // Taken from the unrounded value, not the whole degrees: -0.5 gives a minus, 00 degrees and 30
  // minutes.
  text += dec_value < 0 ? '-' : '+';
  text += TwoDigitText(static_cast<int>(dec.units));
  text += kDegree;
  text += TwoDigitText(static_cast<int>(dec.minutes)) + "'" + SecondsText(dec.seconds) + "\"";
  return text;
}

void PrecessionDialog() {
  UtilityHeader(kName);
  platform::WriteLn();
  platform::WriteLn("Object's coordinates : ");
  platform::WriteLn();
  const long double ra_h = AskRange("Right ascension - hours (0-23)       : ", 0, 24);
  const long double ra_m = AskRange("                - minutes (0-59)     : ", 0, 60);
  const long double ra_s = AskRange("                - seconds (0-59.99)  : ", 0, 60);
  platform::WriteLn();
  const char sign = AskSign();
  // Closed at the top so that a pole itself can be entered.
  long double dec_d = AskRange("                - degrees (0-90)     : ", 0, 90, true);
  long double dec_m = AskRange("                - minutes (0-59)     : ", 0, 60);
  long double dec_s = AskRange("                - seconds (0-59.99)  : ", 0, 60);
  const long double shown_d = dec_d, shown_m = dec_m, shown_s = dec_s;
  // Every part takes the sign: for a declination of minus 0 degrees 30 minutes, the minutes carry
  // it into the calculation.
  if (sign == '-') dec_d = -dec_d, dec_m = -dec_m, dec_s = -dec_s;
  // At a pole, minutes or seconds would lead past 90 degrees. The typed ones survive in shown_m
  // and shown_s, so the output below tests for 90 again.
  if (std::fabs(dec_d) == 90) dec_m = 0, dec_s = 0;
  platform::WriteLn();
  const long double ra_motion = PromptReal("Proper motion in RA  (seconds/year)    : ");
  const long double dec_motion = PromptReal("Proper motion in Dec (arcseconds/year) : ");
  const long double initial = PromptReal("INITIAL Epoch in years                 : ");
  const long double final_epoch = PromptReal("FINAL Epoch in years                   : ");

  UtilityHeader(kName);
  platform::GotoXY(5, 5);
  platform::Write("Coordinates for initial epoch " + RealText(initial, 6, 2));
  platform::GotoXY(15, 6);
  platform::Write(TwoDigitText(Trunc(ra_h)) + "h" + TwoDigitText(Trunc(ra_m)) + "m" + SecondsText(ra_s) + "s  " +
                  sign + TwoDigitText(Trunc(shown_d)) + kDegree +
                  TwoDigitText(Trunc(std::fabs(dec_d) == 90 ? 0 : shown_m)) + "'" +
                  SecondsText(std::fabs(dec_d) == 90 ? 0 : shown_s) + "\"");
  platform::GotoXY(5, 10);
  platform::Write("Coordinates for final epoch " + RealText(final_epoch, 6, 2));
  platform::GotoXY(15, 11);
  platform::Write(PrecessedPositionText(
      PrecessCoordinates(initial, final_epoch, ra_h, ra_m, ra_s, ra_motion, dec_d, dec_m, dec_s, dec_motion)));
  // Negative when the final epoch is earlier, which turns the totals round. From 1950 to 2000, 0.1
  // seconds a year gives 5.000.
  const long double years = final_epoch - initial;
  platform::GotoXY(1, 13);
  platform::Write("Total proper motion :  RA " + RealText(years * ra_motion, 5, 3) + " seconds,  Dec " +
                  RealText(years * dec_motion, 5, 3) + " arcseconds.");
  platform::GotoXY(15, 18);
  platform::Write("Press ENTER to return to menu...");
  ReadLine();
}
