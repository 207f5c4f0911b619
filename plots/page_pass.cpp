// The page pass of the lightcurve and the phase plot.
#include "plots/page_pass.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "observations/store.h"
#include "platform/graphics.h"
#include "plots/plot_frame.h"
#include "shell/console.h"

namespace {

// A symbol touches the screen only with its centre in these rows.
constexpr int kFirstRow = -2, kLastRow = platform::kScreenHeight + 1;
constexpr int kRows = kLastRow - kFirstRow + 1;
constexpr int kWidth = platform::kScreenWidth;
constexpr size_t kWords(size_t bits) { return (bits + 63) / 64; }

// A column within this distance of a whole number is computed again in
// extended precision. The double column is within 4 ulps of the exact one
// (the time rounded to double, the factor and the product), less than 3e-13
// of a column at 570, and the extended one within 1e-16: outside the margin
// both truncate to the same column.
constexpr double kColumnMargin = 1e-9;

// Records asked for ahead of the one read (24 records: 18 cache lines).
constexpr size_t kPrefetchAhead = 24;

// Rows: the magnitude to row offset mapping is a step function that never
// decreases, so the least magnitude of each row offset in this range is
// found once per scale (by bisection over the extended-precision values);
// a magnitude's row is then guessed in double and settled by two compares.
constexpr int kFirstOffset = kFirstRow - kLowerTop - 16, kLastOffset = kLastRow - kUpperTop + 16;
constexpr int kOffsets = kLastOffset - kFirstOffset + 1;

static struct {
  long double scale_top = 0;
  int16_t scale_span = 0;  // none yet
  double top = 0, rows_per_magnitude = 0;
  long double least[kOffsets + 1];  // least[k]: the least magnitude of offset kFirstOffset + k
  // x in bits 0-9, row - kFirstRow in bits 10-18, bit 19 for a fainter-than
  // estimate: the symbols gathered in list order.
  std::vector<uint32_t> symbols;
  uint64_t drawn[kWords(2ull * kRows * kWidth)];  // symbols met, by kind and centre
  uint64_t painted[kWords(static_cast<size_t>(platform::kFramePixels))];  // pixels given their colour
} state = {};

inline bool TestAndSet(uint64_t* bits, size_t index) {
  uint64_t& word = bits[index >> 6];
  const uint64_t bit = 1ull << (index & 63);
  const bool was = (word & bit) != 0;
  word |= bit;
  return was;
}

// Both plots give only columns of their panels (39 to 609).
inline void Gather(int x, int y, bool negative) {
  if (y < kFirstRow || y > kLastRow) return;  // none of its pixels is on the screen
  if (x < 0 || x >= kWidth) return;
  state.symbols.push_back(static_cast<uint32_t>(x) | static_cast<uint32_t>(y - kFirstRow) << 10 |
                          (negative ? 1u << 19 : 0u));
}

inline void Paint(uint8_t* frame, int x, int y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= kWidth || y >= platform::kScreenHeight) return;
  const size_t at = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
  if (!TestAndSet(state.painted, at)) frame[at] = colour;
}

// Draws the gathered symbols as PlotSymbol in their order would, and empties
// the list.
void DrawGathered() {
  if (state.symbols.empty()) return;
  std::memset(state.drawn, 0, sizeof state.drawn);
  std::memset(state.painted, 0, sizeof state.painted);
  uint8_t* frame = platform::FrameBuffer();
  for (size_t i = state.symbols.size(); i-- > 0;) {
    const uint32_t s = state.symbols[i];
    const size_t x = s & 0x3FF, row = s >> 10 & 0x1FF, kind = s >> 19;
    if (TestAndSet(state.drawn, (kind * kRows + row) * kWidth + x))
      continue;  // a later one just like it has given every pixel it covers
    const int y = static_cast<int>(row) + kFirstRow;
    if ((s >> 19) == 0) {
      const uint8_t c = Colour::Yellow;
      const int px = static_cast<int>(x);
      Paint(frame, px - 1, y, c), Paint(frame, px, y, c), Paint(frame, px + 1, y, c);
      Paint(frame, px, y - 1, c), Paint(frame, px, y + 1, c);
    } else {
      const uint8_t c = Colour::LightGreen;
      const int px = static_cast<int>(x);
      Paint(frame, px - 2, y - 2, c), Paint(frame, px - 1, y - 1, c), Paint(frame, px, y, c);
      Paint(frame, px + 1, y - 1, c), Paint(frame, px + 2, y - 2, c);
    }
  }
  platform::MarkFrameChanged();
  state.symbols.clear();
}

inline int32_t RowOf(long double magnitude) {
  const double guess = (static_cast<double>(magnitude) - state.top) * state.rows_per_magnitude;
  if (!(guess > kFirstOffset + 2 && guess < kLastOffset - 2))
    return MagnitudeRowOffset(state.scale_top, state.scale_span, magnitude);
  int k = static_cast<int>(guess) - kFirstOffset;
  while (k > 0 && magnitude < state.least[k]) --k;
  while (k < kOffsets && magnitude >= state.least[k + 1]) ++k;
  return kFirstOffset + k;
}

}  // namespace

void BeginRows(long double scale_top, int16_t scale_span) {
  if (scale_top == state.scale_top && scale_span == state.scale_span) return;
  state.scale_top = scale_top;
  state.scale_span = scale_span;
  state.top = static_cast<double>(scale_top);
  state.rows_per_magnitude = 180.0 / scale_span;
  const auto offset = [](long double m) { return MagnitudeRowOffset(state.scale_top, state.scale_span, m); };
  for (int k = 0; k <= kOffsets; ++k) {
    const int32_t want = kFirstOffset + k;
    // Trunc goes toward zero: offset 0 spans two rows' worth of magnitudes.
    const long double guess = scale_top + (want > 0 ? want : want - 1) * static_cast<long double>(scale_span) / 180;
    long double step = 1e-6L * (std::fabs(guess) + 1);
    long double low = guess - step, high = guess + step;
    while (offset(low) >= want) low -= step, step *= 2;
    while (offset(high) < want) high += step, step *= 2;
    // offset(low) < want <= offset(high): close in until they are neighbours.
    for (;;) {
      const long double middle = low + (high - low) / 2;
      if (middle <= low || middle >= high) break;
      (offset(middle) < want ? low : high) = middle;
    }
    state.least[k] = high;
  }
}

int32_t RowOffset(long double magnitude) { return RowOf(magnitude); }

TimeColumns TimeColumnsOf(const LightcurveView& view) {
  TimeColumns columns;
  columns.half = HalfPageDays(view);
  columns.columns_per_day = static_cast<double>(570 / columns.half);
  return columns;
}

int16_t FastTimeColumn(const LightcurveView& view, const TimeColumns& columns, long double jd, long double t,
                       bool upper) {
  // In the lower panel t - half is exact (half < t <= 2 half), as it is
  // where TimeColumn subtracts it.
  const double v = static_cast<double>(upper ? t : t - columns.half) * columns.columns_per_day;
  const int32_t whole = static_cast<int32_t>(v);
  const double part = v - whole;
  if (part > kColumnMargin && part < 1 - kColumnMargin) return static_cast<int16_t>(whole + kPanelLeft);
  return TimeColumn(view, jd, upper);
}

void DrawLightcurvePoints(const LightcurveView& view, bool negatives,
                          void (*identify)(const LightcurveView& view, const ObsRecord& record)) {
  const long double start = view.PageStart;
  const long double width = view.PageWidth;
  const TimeColumns columns = TimeColumnsOf(view);
  BeginRows(view.ScaleTop, view.ScaleSpan);
  const ObsRecord* obs = Observations();
  const size_t count = ObservationCount();
  for (size_t i = 0; i < count; ++i) {
    const ObsRecord& r = obs[i];
    // The records stream from memory: asking for them ahead of time keeps
    // more of them on the way at once.
    if (i + kPrefetchAhead < count) __builtin_prefetch(&obs[i + kPrefetchAhead]);
    const long double t = r.ObsJD - start;
    if (!(t >= 0 && t <= width)) continue;
    const long double m = r.Magnitude;
    const bool negative = IsFainterThan(m);
    if (m != NoMagnitude && (!negative || negatives)) {
      const bool upper = t <= columns.half;
      const int y = RowOf(PlotMagnitude(m)) + (upper ? kUpperTop : kLowerTop);
      Gather(FastTimeColumn(view, columns, r.ObsJD, t, upper), y, negative);
    }
    if (r.Selected == 1) {
      DrawGathered();
      identify(view, r);
    }
  }
  DrawGathered();
}

FoldedPoint FoldedPointOf(long double phase, long double magnitude, int32_t row_offset) {
  FoldedPoint p;
  if (!HasNoMagnitude(magnitude)) p.flags = IsFainterThan(magnitude) ? kFainterThan : kEstimate;
  const int64_t row = static_cast<int64_t>(row_offset) + kUpperTop;
  p.row = static_cast<int16_t>(row < -32768 ? -32768 : row > 32767 ? 32767 : row);
  int16_t page_count = 1;
  for (int j = 0; j < kPhaseMagnifications; ++j, page_count = static_cast<int16_t>(page_count * 10)) {
    const CycleColumn c = PhaseCycleColumn(phase, page_count);
    if (c.column < 0) continue;
    p.column[j] = static_cast<uint16_t>(c.column);
    if (c.on_boundary) p.flags |= static_cast<uint8_t>(kOnBoundary << j);
  }
  return p;
}

void DrawPhasePoints(const FoldedPoint* points, size_t count, int magnification, int32_t page, bool negatives) {
  const uint8_t boundary = static_cast<uint8_t>(kOnBoundary << magnification);
  const uint8_t shown = negatives ? kEstimate | kFainterThan : kEstimate;
  for (size_t i = 0; i < count; ++i) {
    const FoldedPoint& p = points[i];
    if ((p.flags & shown) == 0) continue;
    int16_t x = 0;
    if (!PhaseOnPage({p.column[magnification], (p.flags & boundary) != 0}, page, x)) continue;
    Gather(x, p.row, (p.flags & kFainterThan) != 0);
  }
  DrawGathered();
}
