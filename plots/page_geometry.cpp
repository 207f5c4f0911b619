// The page geometry of the lightcurve and the phase plot.
#include "plots/page_geometry.h"

#include <cmath>

#include "core/number_text.h"
#include "observations/store.h"
#include "plots/plot_frame.h"
#include "shell/config.h"

void EntryScale(long double brightest, long double mag_range, bool automatic, long double& scale_top,
                int16_t& scale_span) {
  long double span;
  if (automatic) {
    span = mag_range > 2 ? std::trunc(mag_range) + 2 : 3;
    scale_top = std::floor(brightest - 0.1L);
  } else {
    // The limits the user gave, from the brightest down to the faintest,
    // all within the panel: whole magnitudes enough to reach the faintest
    // (10.5 to 11.7 as 10.5 to 12.5; a whole range as it is).
    span = std::ceil(mag_range - 1e-9L);
    scale_top = brightest;
  }
  if (!(span >= 1)) span = 1;
  if (span > 32767) span = 32767;
  scale_span = static_cast<int16_t>(span);
}

void StoreScale(long double& scale_top, int16_t& scale_span) {
  // With fainter-than estimates only, Brightest keeps its start value of
  // 1000 and the scale would lie far above them: scale on their limits.
  const bool ordinary = ObsList.Brightest <= ObsList.Faintest;
  EntryScale(ordinary ? ObsList.Brightest : ObsList.Faintest, ordinary ? ObsList.MagRange : 0,
             ProgramConfig.AutoMagLimits == 'Y', scale_top, scale_span);
}

std::string MagnitudeLabel(long double scale_top, int line) { return RealText(scale_top + line, 4, 1); }

int16_t MagnitudeRow(long double scale_top, int16_t scale_span, long double magnitude, int base) {
  return ScreenCoordinate(std::trunc((magnitude - scale_top) / scale_span * 180) + base);
}

int32_t MagnitudeRowOffset(long double scale_top, int16_t scale_span, long double magnitude) {
  return Trunc((magnitude - scale_top) / scale_span * 180);
}

long double HalfPageDays(const LightcurveView& view) { return 500.0L / view.Magnify; }

bool OnPage(const LightcurveView& view, long double jd) {
  const long double t = jd - view.PageStart;
  return t >= 0 && t <= view.PageWidth;
}

int32_t PageHolding(const LightcurveView& view, long double jd, bool earlier) {
  const long double pages = (jd - view.PageOrigin) / view.PageWidth;  // whole on a boundary
  const long double page = earlier ? std::ceil(pages) : std::floor(pages) + 1;
  if (!(page >= 1)) return 1;
  if (page >= view.PageCount) return view.PageCount > 1 ? view.PageCount : 1;
  return static_cast<int32_t>(page);
}

bool IsDrawn(long double magnitude, bool negatives) {
  return magnitude != NoMagnitude && (magnitude >= -5 || negatives);
}

int16_t TimeColumn(const LightcurveView& view, long double jd, bool upper) {
  const long double h = HalfPageDays(view);
  const long double t = jd - view.PageStart - (upper ? 0 : h);
  return ScreenCoordinate(std::trunc(t * 570 / h) + kPanelLeft);
}

PlotPoint MapObservation(const LightcurveView& view, long double jd, long double magnitude) {
  PlotPoint point;
  // A time exactly at mid-page belongs to the upper panel, at its right edge, 570 columns from
  // kPanelLeft.
  point.upper = jd - view.PageStart <= HalfPageDays(view);
  point.x = TimeColumn(view, jd, point.upper);
  point.y = MagnitudeRow(view.ScaleTop, view.ScaleSpan, PlotMagnitude(magnitude), point.upper ? kUpperTop : kLowerTop);
  return point;
}

CycleColumn PhaseCycleColumn(long double phase, int16_t page_count) {
  const long double columns = 570.0L * page_count;
  const long double tolerance = kPhaseTolerance * columns;
  const long double u = phase * columns;
  CycleColumn c;
  if (!(u >= -tolerance && u <= columns + tolerance)) return c;  // outside the cycle (or NaN): on no page
  const int32_t below = u > 0 ? static_cast<int32_t>(u) : 0;  // toward zero
  if (u - below <= tolerance) {
    c.column = below;
    c.on_boundary = true;
  } else if (below + 1 - u <= tolerance) {
    c.column = below + 1;
    c.on_boundary = true;
  } else {
    c.column = below;
  }
  if (c.column > columns) c.column = static_cast<int32_t>(columns);
  return c;
}
