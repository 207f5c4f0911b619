// F10 on the main menu: what the environment detection found and every
// setting of ProgramConfig, on the green screen, with the questions that
// change them and the save to MERIDAN.CFG.
#pragma once
#include <string>

// A site angle as the settings show it: degrees in two places (three when
// needed), the degree sign, minutes in two places, an apostrophe and the
// letter of its side, for example "34°55'S". The angle is rounded to the
// nearest minute before it is split, so 74° 0' stored in radians shows as
// "74° 0'", never "73°60'".
std::string SiteAngleText(long double radians, char positive_side, char negative_side);

void SetupScreen();
