// The menu entries and the clock line of the two menus.
#include "shell/menu_screen.h"

#include <cmath>
#include <string>

#include "astro/calendar.h"
#include "core/number_text.h"
#include "platform/text_screen.h"
#include "shell/console.h"

// Draws what the menu screens share: key entries, a clock line and a time-zone notice. Each
// drawing routine places the cursor and sets its text colours itself but leaves the background to
// the caller, who must set it first. Nothing is remembered between calls.
std::string UtOffsetText(long double hours) {
  return std::string("UT") + (hours < 0 ? "-" : "+") + RealText(std::fabs(hours), 0, 1) + " h";
}

bool DrawZoneNotice(int row, long double zone) {
  long double host = 0;
  // A difference under 0.001 hour (3.6 seconds) counts as equal, so rounding raises no notice.
  if (!platform::HostUtcOffsetHours(host) || std::fabs(host - zone) < 0.001L) return false;
  const std::string notice = "The system clock is " + UtOffsetText(host) + "; Meridan's time zone is " +
                             UtOffsetText(zone) + " (F10 to change)";
  const int width = static_cast<int>(notice.size());
  // On 80 columns a 77-character notice starts at (80 - 77) / 2 + 1 = 2.
  platform::GotoXY(width >= platform::kTextColumns ? 1 : (platform::kTextColumns - width) / 2 + 1, row);
  platform::TextColor(Colour::White);
  platform::Write(notice.substr(0, platform::kTextColumns));
  return true;
}

void MenuEntry(int column, int row, const char* key, const char* description) {
  platform::GotoXY(column, row);
  platform::TextColor(Colour::White);
  platform::Write(key);
  platform::TextColor(Colour::Black);
  platform::Write(description);
}

long double DrawClockLine(int row, long double zone, const platform::DateTime& now) {
  const long double jd =
      CalendarToJD(now.year, now.month, now.day, now.hour, now.minute, now.second, zone);
  platform::GotoXY(3, row);
  platform::TextColor(Colour::Blue);
  // Clears from column 3 on, so a shorter line leaves no remains of the previous one.
  platform::ClrEol();
  platform::Write("Local time ");
  platform::Write(zone >= 0 ? "(UT + " + RealText(zone, 3, 1) : "(UT - " + RealText(std::fabs(zone), 3, 1));
  platform::Write(" hours) is  ");
  platform::TextColor(Colour::White);
  // The range test keeps an odd month number from indexing outside the table.
  const char* month = (now.month >= 1 && now.month <= 12) ? MonthNames[now.month] : "???";
  platform::Write(IntText(now.year, 4) + " " + month + " " + TwoDigitText(now.day) + "  " +
                  TwoDigitText(now.hour) + ":" + TwoDigitText(now.minute) + ":" + TwoDigitText(now.second));
  platform::TextColor(Colour::Blue);
  platform::Write("    JD ");
  platform::TextColor(Colour::White);
  // Four decimals step by 8.64 seconds, so the shown JD changes less often than the clock; the
  // returned value is unrounded.
  platform::Write(RealText(jd, 12, 4));
  return jd;
}

void MenuEntries(std::span<const MenuItem> items) {
  for (const MenuItem& item : items) MenuEntry(item.column, item.row, item.key, item.description);
}
