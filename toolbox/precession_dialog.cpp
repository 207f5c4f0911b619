// The precession dialog of the toolbox.
#include "toolbox/precession_dialog.h"

#include <cmath>
#include <string>

#include "astro/calendar.h"
#include "astro/precession.h"
#include "core/number_text.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "toolbox/toolbox.h"

namespace {

// Asks for a star's position, proper motion and two epochs, then clears the screen and shows the
// position at both epochs with the total motion between them. The declination's sign is asked
// apart from its figures and then applied to degrees, minutes and seconds alike. Unsigned copies
// are kept for display, while the signed parts go to PrecessCoordinates, which supplies the text
// for the final epoch. The range checks repeat a question until its answer fits, so the
// calculation starts with angles inside their limits.
constexpr char kDegree = static_cast<char>(248);
constexpr const char* kName = "  Precession of RA & Dec from one epoch to another.";

// A value asked until lowest <= value < beyond (or <= beyond when closed);
// a rejected entry is asked again on the next line.
long double AskRange(const char* prompt, long double lowest, long double beyond, bool closed = false) {
  for (;;) {
    const long double value = PromptReal(prompt);
    // NaN fails both comparisons and is asked again. The closed form is for declination degrees,
    // where 90 is a real value, while 24 hours or 60 minutes belong to the next unit.
    if (value >= lowest && (closed ? value <= beyond : value < beyond)) return value;
  }
}

// The sign needs its own question because a number cannot carry it reliably when the degrees are
// 0, as in -0 degrees 30 minutes.
char AskSign() {
  for (;;) {
    const uint8_t sign = PromptChoice("Declination     - sign ( + or - )    : ");
    if (sign == '+' || sign == '-') return static_cast<char>(sign);
  }
}

}  // namespace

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
  long double dec_d = AskRange("                - degrees (0-90)     : ", 0, 90, true);
  long double dec_m = AskRange("                - minutes (0-59)     : ", 0, 60);
  long double dec_s = AskRange("                - seconds (0-59.99)  : ", 0, 60);
  // Copies are taken before the sign is applied, as the display writes the sign itself in front of
  // unsigned figures.
  const long double shown_d = dec_d, shown_m = dec_m, shown_s = dec_s;
  // Every part takes the sign so that they add up: -5 degrees 30 minutes becomes -5 and -30, which
  // is -5.5 degrees. Negating the degrees alone would give -4.5.
  if (sign == '-') dec_d = -dec_d, dec_m = -dec_m, dec_s = -dec_s;
  // Minutes or seconds on top of 90 degrees would lie beyond the pole, so they are dropped. The
  // shown copies still hold them, which is why the display below tests for 90 again.
  if (std::fabs(dec_d) == 90) dec_m = 0, dec_s = 0;
  platform::WriteLn();
  // The two motions have different units: seconds of time in RA, arcseconds in Dec. One second of
  // time is 15 arcseconds on the equator.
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
  platform::Write(PrecessCoordinates(initial, final_epoch, ra_h, ra_m, ra_s, ra_motion, dec_d, dec_m, dec_s,
                                     dec_motion));
  // Negative when the final epoch is the earlier one, which reverses the motion shown. From 1950
  // to 2000, 0.01 seconds a year gives 0.500 seconds.
  const long double years = final_epoch - initial;
  platform::GotoXY(1, 13);
  platform::Write("Total proper motion :  RA " + RealText(years * ra_motion, 5, 3) + " seconds,  Dec " +
                  RealText(years * dec_motion, 5, 3) + " arcseconds.");
  platform::GotoXY(15, 18);
  platform::Write("Press ENTER to return to menu...");
  ReadLine();
}
