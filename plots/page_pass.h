// The page pass of the lightcurve and the phase plot: every observation on
// the page drawn as its symbol, with exactly the pixels that mapping each one
// with page_geometry.h in extended precision and drawing it with PlotSymbol
// in list order gives, but fast enough for a million observations a key.
//
// What makes it fast: what does not change per point is computed once per
// page; a column is decided in double and only a value near a pixel boundary
// is computed again in extended precision; a row is found among the least
// magnitudes of the rows, computed once per scale; and the symbols are drawn
// from the last to the first, each pixel only by the last symbol that covers
// it and each repeated symbol only once, which leaves the picture drawing
// them in order would leave. A large list is shared among workers, each
// gathering the symbols of its stretch of the list; they are then drawn in
// list order.
#pragma once
#include <cstddef>
#include <cstdint>

#include "plots/page_geometry.h"

struct ObsRecord;

// The row offset MagnitudeRowOffset(scale_top, scale_span, magnitude) for
// the scale of the last BeginRows (which works out that scale's rows once).
void BeginRows(long double scale_top, int16_t scale_span);
int32_t RowOffset(long double magnitude);

// TimeColumn(view, jd, upper) for an observation on the page, t = jd -
// PageStart, decided in double where that provably gives the same column.
struct TimeColumns {
  long double half = 500;       // HalfPageDays
  double columns_per_day = 1.14;
};
TimeColumns TimeColumnsOf(const LightcurveView& view);
int16_t FastTimeColumn(const LightcurveView& view, const TimeColumns& columns, long double jd, long double t,
                       bool upper);

// The lightcurve's symbols of the page; `identify` is called for the selected
// observation on the page at its place in list order, after the symbols
// before it and before those after it.
void DrawLightcurvePoints(const LightcurveView& view, bool negatives,
                          void (*identify)(const LightcurveView& view, const ObsRecord& record));

// An observation folded for a phase-plot visit: its column over the cycle at
// each magnification, its row in the upper panel and what it is.
constexpr int kPhaseMagnifications = 3;  // 1, 10 and 100 pages a cycle
struct FoldedPoint {
  uint16_t column[kPhaseMagnifications] = {0xFFFF, 0xFFFF, 0xFFFF};  // 0xFFFF: on no page
  int16_t row = 0;
  uint8_t flags = 0;  // kOnBoundary << magnification, kEstimate, kFainterThan
};
constexpr uint8_t kOnBoundary = 1, kEstimate = 8, kFainterThan = 16;
FoldedPoint FoldedPointOf(long double phase, long double magnitude, int32_t row_offset);

// The phase plot's symbols of page `page` with 10^magnification pages a cycle.
void DrawPhasePoints(const FoldedPoint* points, size_t count, int magnification, int32_t page, bool negatives);

// Both passes share the list among workers, each taking a stretch of at
// least this many items, as many workers as the CPUs the process may use.
// Tests set a small stretch to run several on a small list (0 restores the
// default).
constexpr size_t kDefaultStretchRecords = 1 << 18;
void SetPagePassStretch(size_t records);
