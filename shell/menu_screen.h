// What the main menu and the toolbox menu share: an entry of a menu screen
// and the ticking clock line.
#pragma once
#include <span>

#include "platform/clock.h"

// The clock line at (3, row): local date and time with its zone and the
// current JD, which it returns.
long double DrawClockLine(int row, long double zone, const platform::DateTime& now);
// One entry of a menu screen: the key in white, its description in black.
void MenuEntry(int column, int row, const char* key, const char* description);

struct MenuItem {
  int column, row;
  const char* key;
  const char* description;
};
// The entries of a menu screen, each as MenuEntry draws it.
void MenuEntries(std::span<const MenuItem> items);
