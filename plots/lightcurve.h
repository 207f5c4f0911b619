// The lightcurve screen: magnitude against Julian Day over the current
// selection's time range, a page of two stacked panels at a time, paged and
// magnified by tens.
#pragma once
#include <cstdint>

#include "plots/page_geometry.h"

// The entry rules, each on its own for the tests.
int16_t EntryMagnify(long double range_days);
int32_t EntryPageOrigin(long double jd_start, int16_t magnify);
// Pages from the origin to the end of the interval, at least 1.
int32_t PageCountFor(long double jd_end, int32_t page_origin, int16_t page_width);

// Sets every field for a new visit from the selection, the store and the
// settings; Page 1.
void EnterLightcurve(LightcurveView& view);
// PageStart and PageCount for the current Page and Magnify.
void UpdatePage(LightcurveView& view);

// Draws the whole page over what is on the screen.
void DrawLightcurvePage(LightcurveView& view);

// Handles one key (ch, and scan for an extended key); false for ESC.
bool LightcurveKey(LightcurveView& view, uint8_t ch, uint8_t scan);

// F3 on the main menu: the screen until ESC.
void LightcurveScreen();
