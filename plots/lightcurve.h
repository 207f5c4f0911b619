// The lightcurve screen: magnitude against Julian Day over the current
// selection's time range, a page of two stacked panels at a time, paged and
// magnified by tens.
#pragma once
#include <cstdint>

struct LightcurveView {
  int16_t Magnify = 1;       // 1, 10, 100 or 1000
  int16_t PageWidth = 1000;  // days per page, 1000 div Magnify
  int32_t PageOrigin = 2000000;  // whole-day JD at the left edge of page 1
  int32_t Page = 1;
  int32_t PageCount = 1;
  int32_t PageStart = 2000000;
  long double ScaleTop = 0;  // magnitude at the top edge of each panel
  int16_t ScaleSpan = 1;     // whole magnitudes per panel height
  bool UtLabelsOn = true;
  bool IdentifyOn = true;
};

// The entry rules, each on its own for the tests.
int16_t EntryMagnify(long double range_days);
int32_t EntryPageOrigin(long double jd_start, int16_t magnify);
void EntryScale(long double brightest, long double mag_range, bool automatic, long double& scale_top,
                int16_t& scale_span);
// Pages from the origin to the end of the interval, at least 1.
int32_t PageCountFor(long double jd_end, int32_t page_origin, int16_t page_width);

// Sets every field for a new visit from the selection, the store and the
// settings; Page 1.
void EnterLightcurve(LightcurveView& view);
// PageStart and PageCount for the current Page and Magnify.
void UpdatePage(LightcurveView& view);

// Half a page in days, 500 / Magnify.
long double HalfPageDays(const LightcurveView& view);
// 0 <= ObsJD - PageStart <= PageWidth.
bool OnPage(const LightcurveView& view, long double jd);
// The column of a time in the upper panel (upper true) or the lower one.
int16_t TimeColumn(const LightcurveView& view, long double jd, bool upper);

struct PlotPoint {
  int16_t x = 0, y = 0;
  bool upper = true;
};
// The position of an observation on the page (for one on the page).
PlotPoint MapObservation(const LightcurveView& view, long double jd, long double magnitude);

// Draws the whole page over what is on the screen.
void DrawLightcurvePage(LightcurveView& view);

// Handles one key (ch, and scan for an extended key); false for ESC.
bool LightcurveKey(LightcurveView& view, uint8_t ch, uint8_t scan);

// F3 on the main menu: the screen until ESC.
void LightcurveScreen();
