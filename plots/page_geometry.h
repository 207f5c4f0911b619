// The page geometry of the two plots of observations, the lightcurve and the
// phase plot: the magnitude scale and its rows, the lightcurve's view of
// time with its columns, and the phase plot's columns. Every mapping here is
// the exact one, in extended precision; the page pass (page_pass.h) reaches
// the same pixels faster.
#pragma once
#include <cstdint>
#include <string>

#include "core/constants.h"

// Magnitude scale: `scale_top` is the magnitude at the top edge of each
// panel, `scale_span` the whole magnitudes per panel height (at least 1).
void EntryScale(long double brightest, long double mag_range, bool automatic, long double& scale_top,
                int16_t& scale_span);
// The scale of the observations in memory under the AutoMagLimits setting.
void StoreScale(long double& scale_top, int16_t& scale_span);

// The label of magnitude grid line `line` (0 at the top edge): the
// magnitude of that line, scale_top + line, with one decimal (" 8.0",
// "10.5", "-1.0").
std::string MagnitudeLabel(long double scale_top, int line);

// The magnitude an observation is plotted at: a fainter-than estimate at its
// limit, every other value as it is (bright estimates below 0 included).
inline long double PlotMagnitude(long double magnitude) { return magnitude < -5 ? -magnitude : magnitude; }
// Trunc((magnitude - top) / span * 180) + base: brighter lies higher, and
// nothing clips. Held inside the 16-bit range.
int16_t MagnitudeRow(long double scale_top, int16_t scale_span, long double magnitude, int base);
// The same without the base, as a 32-bit integer (saturating).
int32_t MagnitudeRowOffset(long double scale_top, int16_t scale_span, long double magnitude);

struct LightcurveView {
  int16_t Magnify = 1;       // 1, 10, 100 or 1000
  int16_t PageWidth = 1000;  // days per page, 1000 div Magnify
  int32_t PageOrigin = kFirstPageOrigin;  // whole-day JD at the left edge of page 1
  int32_t Page = 1;
  int32_t PageCount = 1;
  int32_t PageStart = kFirstPageOrigin;
  long double ScaleTop = 0;  // magnitude at the top edge of each panel
  int16_t ScaleSpan = 1;     // whole magnitudes per panel height
  bool UtLabelsOn = true;
  bool IdentifyOn = true;
};

// Half a page in days, 500 / Magnify.
long double HalfPageDays(const LightcurveView& view);
// 0 <= ObsJD - PageStart <= PageWidth.
bool OnPage(const LightcurveView& view, long double jd);
// The page (1 ... PageCount) that holds the time at the current
// magnification. A time on the boundary of two pages is on both: `earlier`
// chooses the one it ends, else the one it starts. A time before page 1 (or
// NaN) gives page 1, one after the last page the last.
int32_t PageHolding(const LightcurveView& view, long double jd, bool earlier);
// An observation the page pass draws: an ordinary estimate, or a
// fainter-than estimate while they are shown.
bool IsDrawn(long double magnitude, bool negatives);
// The column of a time in the upper panel (upper true) or the lower one.
int16_t TimeColumn(const LightcurveView& view, long double jd, bool upper);

struct PlotPoint {
  int16_t x = 0, y = 0;
  bool upper = true;
};
// The position of an observation on the page (for one on the page).
PlotPoint MapObservation(const LightcurveView& view, long double jd, long double magnitude);

// Phase plot pages: with `page_count` pages (1, 10 or 100) page p shows the
// phases (p - 1) / page_count to p / page_count across the 570 columns of the
// upper panel. A phase's column over the whole cycle is phase * 570 *
// page_count; a phase within kPhaseTolerance of a column boundary counts as
// on it, so a phase on a page boundary (0, 0.5, 1.0, ...) lands on the
// boundary at every magnification, as exact arithmetic gives, and is drawn on
// both pages it borders: at x = 609 on the one and x = 39 on the next.
constexpr long double kPhaseTolerance = 1e-12L;
struct CycleColumn {
  int32_t column = -1;       // Trunc of the column over the cycle
  bool on_boundary = false;  // the column is exactly `column`
};
CycleColumn PhaseCycleColumn(long double phase, int16_t page_count);
// True when the column lies on page `page`; x is then its screen column.
inline bool PhaseOnPage(CycleColumn c, int32_t page, int16_t& x) {
  const int32_t left = (page - 1) * 570;
  const int32_t offset = c.column - left;
  if (offset < 0 || offset > 570 || (offset == 570 && !c.on_boundary)) return false;
  x = static_cast<int16_t>(offset + 39);
  return true;
}
