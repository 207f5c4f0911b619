// The time conversion dialog of the toolbox.
#include "toolbox/time_dialog.h"

#include <string>

#include "astro/calendar.h"
#include "core/ascii.h"
#include "core/number_text.h"
#include "platform/text_screen.h"
#include "shell/console.h"

namespace {

// The calendar the conversions accept: years 1 to 9999.
constexpr int kFirstYear = 1, kLastYear = 9999;

// A whole number asked at (column, row) until it lies in [lowest, highest];
// a number out of range is asked again at the same place without a message.
int AskInRange(int column, int row, const char* prompt, int lowest, int highest) {
  for (;;) {
    platform::GotoXY(column, row);
    // Wipes the refused entry, so the repeated question starts on an empty line.
    platform::ClrEol();
    // These wide limits only bound what is read; the range that matters is tested on the next
    // line. That test also makes the narrowing to int lossless.
    const int64_t value = PromptInteger(prompt, -1000000, 1000000);
    if (value >= lowest && value <= highest) return static_cast<int>(value);
  }
}

// Serves both UT and local time: the two differ in their wording and in the offset passed on,
// which is 0 for UT. With local = UT + zone_hours, 21:00 on 1 January 2000 in a zone of +9 is
// 12:00 UT, Julian Day 2451545.00000.
void CalendarToJulianDay(bool local, long double zone_hours) {
  do {
    platform::ClrScr();
    platform::GotoXY(8, 9);
    platform::Write(local ? "Enter the local date & time :" : "Enter the UT date & time :");
    const int year = AskInRange(18, 10, "year          ? ", kFirstYear, kLastYear);
    const int month = AskInRange(18, 11, "month (1-12)  ? ", 1, 12);
    const int day = AskInRange(18, 12, "day (1-31)    ? ", 1, 31);
    const int hour = AskInRange(18, 13, "hour (0-23)   ? ", 0, 23);
    const int minute = AskInRange(18, 14, "minute (0-59) ? ", 0, 59);
    platform::GotoXY(10, 16);
    // Five decimals resolve 0.00001 day, or 0.864 seconds, which is finer than the whole minutes
    // entered.
    platform::Write("Julian Day is : " +
                    RealText(CalendarToJD(year, month, day, hour, minute, 0, local ? zone_hours : 0), 13, 5));
    platform::WriteLn();
    platform::WriteLn();
  } while (PromptChoice(local ? "Another local date/time --> JD  (Y/N) ? " : "Another UT date/time --> JD  (Y/N) ? ") !=
           'N');
}

// The reverse conversion, built in the same way: the offset is applied for local time and replaced
// by 0 for UT. As in CalendarToJulianDay, the work is done once before the question, and any
// answer but 'N' goes round again.
void JulianDayToCalendar(bool local, long double zone_hours) {
  do {
    platform::ClrScr();
    platform::GotoXY(8, 9);
    const long double jd = PromptJulianDay("Enter the Julian Day : ");
    platform::GotoXY(10, 10);
    platform::Write(local ? "Local date & time is : " + JDToText(jd, zone_hours)
                          : "Universal date & time is : " + JDToText(jd, 0));
    platform::WriteLn();
    platform::WriteLn();
  } while (PromptChoice(local ? "Another JD --> local date/time  (Y/N) ? " : "Another JD --> UT date/time  (Y/N) ? ") !=
           'N');
}

void DrawConversionMenu() {
  platform::ClrScr();
  platform::GotoXY(1, 3);
  platform::WriteLn("Convert : 1 - JD to UT time");
  platform::WriteLn("          2 - UT time to JD");
  platform::WriteLn("          3 - JD to local time");
  platform::WriteLn("          4 - local time to JD");
  platform::Write("        ESC - return to toolbox menu ");
}

}  // namespace

// Returns on ESC alone; after a conversion or an unknown key the loop draws the menu again. The
// ESC is not stored in Toolbox.LastKey, so it leads back to the toolbox menu and does not end the
// visit.
void TimeConversionDialog(long double zone_hours) {
  for (;;) {
    DrawConversionMenu();
    uint8_t key = AsciiUpper(ReadKey());
    // An extended key arrives as 0 followed by its scan code. The second half has to be read here,
    // or it would be taken for the next key press.
    if (key == 0) key = ReadKey();
    switch (key) {
      case '1': JulianDayToCalendar(false, zone_hours); break;
      case '2': CalendarToJulianDay(false, zone_hours); break;
      case '3': JulianDayToCalendar(true, zone_hours); break;
      case '4': CalendarToJulianDay(true, zone_hours); break;
      case kEsc: return;
      default: break;
    }
  }
}
