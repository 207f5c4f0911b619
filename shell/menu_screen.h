// What the main menu and the toolbox menu share: an entry of a menu screen
// and the ticking clock line.
#pragma once
#include <span>
#include <string>

#include "platform/clock.h"

// The clock line at (3, row): local date and time with its zone and the
// current JD, which it returns.
long double DrawClockLine(int row, long double zone, const platform::DateTime& now);
// An offset from UT as the time-zone notices write it: "UT+1.0 h", "UT-5.0 h".
std::string UtOffsetText(long double hours);
// When the host says its current UTC offset and it differs from `zone`, the
// notice "The system clock is UT+1.0 h; Meridan's time zone is UT+9.5 h (F10
// to change)" in white, centred on the row; true when it was written.
bool DrawZoneNotice(int row, long double zone);
// One entry of a menu screen: the key in white, its description in black.
void MenuEntry(int column, int row, const char* key, const char* description);

struct MenuItem {
  int column, row;
  const char* key;
  const char* description;
};
// The entries of a menu screen, each as MenuEntry draws it.
void MenuEntries(std::span<const MenuItem> items);
