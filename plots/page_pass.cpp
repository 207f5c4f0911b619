// The page pass of the lightcurve and the phase plot.
#include "plots/page_pass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "analysis/block_run.h"
#include "observations/store.h"
#include "platform/cpus.h"
#include "platform/graphics.h"
#include "platform/program.h"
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

// A phase column within this distance of a whole number, or of the cycle's
// ends, is computed in extended precision (FoldedPointOf).
constexpr double kPhaseColumnMargin = 1e-6;

// Records asked for ahead of the one read (24 records: 18 cache lines).
constexpr size_t kPrefetchAhead = 24;

// Rows: the magnitude to row offset mapping is a step function that never
// decreases, so the least magnitude of each row offset in this range is
// found once per scale (by bisection over the extended-precision values);
// a magnitude's row is then guessed in double and settled by two compares.
constexpr int kFirstOffset = kFirstRow - kLowerTop - 16, kLastOffset = kLastRow - kUpperTop + 16;
constexpr int kOffsets = kLastOffset - kFirstOffset + 1;
constexpr double kRowMargin = 1e-6;

// The symbols one worker gathered from its stretch of the list, in list
// order, and where in them a selected observation stands.
struct Stretch {
  // x in bits 0-9, row - kFirstRow in bits 10-18, bit 19 for a fainter-than
  // estimate.
  std::vector<uint32_t> symbols;
  struct Stop {
    size_t symbols;  // gathered before it
    const ObsRecord* record;
  };
  std::vector<Stop> stops;
  std::vector<uint64_t> seen;  // symbols kept, by kind and centre
};

// Items [begin, end) of a list.
struct ItemRange {
  size_t begin, end;
};

constexpr size_t kSymbolKeys = 2ull * kRows * kWidth;
inline size_t KeyOf(uint32_t s) { return ((s >> 19) * kRows + (s >> 10 & 0x1FF)) * kWidth + (s & 0x3FF); }

static struct {
  long double scale_top = 0;
  int16_t scale_span = 0;  // none yet
  double top = 0, rows_per_magnitude = 0;
  bool top_small = false;  // |top| < 1e4: a row may be decided in double
  long double least[kOffsets + 1];  // least[k]: the least magnitude of offset kFirstOffset + k
  size_t stretch_records = kDefaultStretchRecords;
  std::vector<Stretch> stretches;  // kept from page to page with their memory
  std::vector<ItemRange> ranges;  // of the list, to be gathered
  uint64_t drawn[kWords(kSymbolKeys)];  // symbols met, by kind and centre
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
inline void Gather(Stretch& stretch, int x, int y, bool negative) {
  if (y < kFirstRow || y > kLastRow) return;  // none of its pixels is on the screen
  if (x < 0 || x >= kWidth) return;
  stretch.symbols.push_back(static_cast<uint32_t>(x) | static_cast<uint32_t>(y - kFirstRow) << 10 |
                            (negative ? 1u << 19 : 0u));
}

// Leaves of the symbols [begin, end) only the last of each kind and centre,
// in their order (drawing them then leaves the same picture), moved to start
// at `to`; returns the end of those kept.
size_t KeepLastOfEach(Stretch& stretch, size_t begin, size_t end, size_t to) {
  stretch.seen.assign(kWords(kSymbolKeys), 0);
  uint32_t* s = stretch.symbols.data();
  size_t kept = end;  // s[kept, end) are kept, in order
  for (size_t i = end; i-- > begin;)
    if (!TestAndSet(stretch.seen.data(), KeyOf(s[i]))) s[--kept] = s[i];
  std::memmove(s + to, s + kept, (end - kept) * sizeof *s);
  return to + (end - kept);
}

// Each stretch's symbols between its stops with repeats left out.
void KeepLastOfEach(Stretch& stretch) {
  size_t from = 0, to = 0;
  for (Stretch::Stop& stop : stretch.stops) {
    to = KeepLastOfEach(stretch, from, stop.symbols, to);
    from = stop.symbols;
    stop.symbols = to;
  }
  stretch.symbols.resize(KeepLastOfEach(stretch, from, stretch.symbols.size(), to));
}

// Runs gather(begin, end, stretch) over the items of `ranges`, taken in
// order and shared in stretches of at least stretch_records items, one a
// worker, as many as the CPUs allow, while this thread keeps the window
// alive; leaves each stretch's symbols without repeats. A quit asked for
// meanwhile, or before the last stretch is done, ends the pass here with
// every worker joined, before anything is drawn.
template <class GatherRange>
size_t GatherInStretches(const std::vector<ItemRange>& ranges, const GatherRange& gather) {
  size_t total = 0;
  for (const ItemRange& r : ranges) total += r.end - r.begin;
  const size_t most = std::max<size_t>(1, platform::UsableCpus());
  const size_t wanted = (total + state.stretch_records - 1) / state.stretch_records;
  const size_t n = std::clamp<size_t>(wanted, 1, most);
  if (state.stretches.size() < n) state.stretches.resize(n);
  RunBlocks(
      static_cast<int32_t>(n), static_cast<unsigned>(n),
      [&](int32_t k) {
        Stretch& stretch = state.stretches[static_cast<size_t>(k)];
        stretch.symbols.clear();
        stretch.stops.clear();
        // Items [from, to) of all the ranges one after the other.
        const size_t from = total * static_cast<size_t>(k) / n, to = total * static_cast<size_t>(k + 1) / n;
        size_t offset = 0;
        for (const ItemRange& r : ranges) {
          if (offset >= to) break;
          const size_t length = r.end - r.begin;
          const size_t a = std::max(from, offset), b = std::min(to, offset + length);
          if (a < b) gather(r.begin + (a - offset), r.begin + (b - offset), stretch);
          offset += length;
        }
        KeepLastOfEach(stretch);
      },
      {}, [] { platform::KeepAlive(); });
  platform::KeepAlive();
  return n;
}

inline void Paint(uint8_t* frame, int x, int y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= kWidth || y >= platform::kScreenHeight) return;
  const size_t at = static_cast<size_t>(y) * kWidth + static_cast<size_t>(x);
  if (!TestAndSet(state.painted, at)) frame[at] = colour;
}

// Draws the symbols from symbol p0 of stretch k0 to before symbol p1 of
// stretch k1 as PlotSymbol in their order would: from the last to the
// first, each pixel only by the last symbol that covers it, a symbol met
// again in an earlier stretch not at all.
void DrawBatch(size_t k0, size_t p0, size_t k1, size_t p1) {
  if (k0 == k1 && p0 == p1) return;
  std::memset(state.drawn, 0, sizeof state.drawn);
  std::memset(state.painted, 0, sizeof state.painted);
  uint8_t* frame = platform::FrameBuffer();
  for (size_t k = k1 + 1; k-- > k0;) {
    const std::vector<uint32_t>& symbols = state.stretches[k].symbols;
    const uint32_t* begin = symbols.data() + (k == k0 ? p0 : 0);
    for (const uint32_t* at = symbols.data() + (k == k1 ? p1 : symbols.size()); at-- > begin;) {
      const uint32_t s = *at;
      if (TestAndSet(state.drawn, KeyOf(s))) continue;  // a later one just like it has given every pixel it covers
      const int px = static_cast<int>(s & 0x3FF);
      const int y = static_cast<int>(s >> 10 & 0x1FF) + kFirstRow;
      if ((s >> 19) == 0) {
        const uint8_t c = Colour::Yellow;
        Paint(frame, px - 1, y, c), Paint(frame, px, y, c), Paint(frame, px + 1, y, c);
        Paint(frame, px, y - 1, c), Paint(frame, px, y + 1, c);
      } else {
        const uint8_t c = Colour::LightGreen;
        Paint(frame, px - 2, y - 2, c), Paint(frame, px - 1, y - 1, c), Paint(frame, px, y, c);
        Paint(frame, px + 1, y - 1, c), Paint(frame, px + 2, y - 2, c);
      }
    }
  }
  platform::MarkFrameChanged();
}

// Draws the first n stretches in list order, from stop to stop, calling
// identify at each stop.
void DrawStretches(size_t n, const LightcurveView* view,
                   void (*identify)(const LightcurveView& view, const ObsRecord& record)) {
  size_t k0 = 0, p0 = 0;
  for (size_t k = 0; k < n; ++k)
    for (const Stretch::Stop& stop : state.stretches[k].stops) {
      DrawBatch(k0, p0, k, stop.symbols);
      identify(*view, *stop.record);
      k0 = k, p0 = stop.symbols;
    }
  DrawBatch(k0, p0, n - 1, state.stretches[n - 1].symbols.size());
}

inline int32_t RowOf(long double magnitude) {
  const double m = static_cast<double>(magnitude);
  const double guess = (m - state.top) * state.rows_per_magnitude;
  if (!(guess > kFirstOffset + 2 && guess < kLastOffset - 2))
    return MagnitudeRowOffset(state.scale_top, state.scale_span, magnitude);
  // Within 1e-8 rows of the extended value while the magnitude and the top
  // are below 1e4 (their rounding to double, the difference and the
  // product): a guess farther than kRowMargin from a whole number truncates
  // toward zero as the extended value does.
  const int32_t whole = static_cast<int32_t>(guess);
  const double part = std::fabs(guess - whole);
  if (part > kRowMargin && part < 1 - kRowMargin && std::fabs(m) < 1e4 && state.top_small) return whole;
  int k = whole - kFirstOffset;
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
  state.top_small = std::fabs(state.top) < 1e4;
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
  // Only the blocks with a time on the page: an observation off the page
  // gives neither a symbol nor an identification. A time t - start is
  // rounded as a block's earliest and latest are, never out of their order.
  std::vector<ItemRange>& ranges = state.ranges;
  ranges.clear();
  const TimeBlock* blocks = TimeBlocks();
  for (size_t begin = 0; begin < count; begin += kTimeBlockRecords) {
    const TimeBlock& b = blocks[begin / kTimeBlockRecords];
    if (!(b.latest - start >= 0 && b.earliest - start <= width)) continue;
    const size_t end = std::min(count, begin + kTimeBlockRecords);
    if (!ranges.empty() && ranges.back().end == begin)
      ranges.back().end = end;
    else
      ranges.push_back({begin, end});
  }
  const size_t n = GatherInStretches(ranges, [&](size_t begin, size_t end, Stretch& stretch) {
    for (size_t i = begin; i < end; ++i) {
      const ObsRecord& r = obs[i];
      // The records stream from memory: asking for them ahead of time keeps
      // more of them on the way at once.
      if (i + kPrefetchAhead < end) __builtin_prefetch(&obs[i + kPrefetchAhead]);
      const long double t = r.ObsJD - start;
      if (!(t >= 0 && t <= width)) continue;
      const long double m = r.Magnitude;
      const bool negative = IsFainterThan(m);
      if (m != NoMagnitude && (!negative || negatives)) {
        const bool upper = t <= columns.half;
        const int y = RowOf(PlotMagnitude(m)) + (upper ? kUpperTop : kLowerTop);
        Gather(stretch, FastTimeColumn(view, columns, r.ObsJD, t, upper), y, negative);
      }
      // The selected observation's own symbol comes before its identification.
      if (r.Selected == 1) stretch.stops.push_back({stretch.symbols.size(), &r});
    }
  });
  DrawStretches(n, &view, identify);
}

FoldedPoint FoldedPointOf(long double phase, long double magnitude, int32_t row_offset) {
  FoldedPoint p;
  if (!HasNoMagnitude(magnitude)) p.flags = IsFainterThan(magnitude) ? kFainterThan : kEstimate;
  const int64_t row = static_cast<int64_t>(row_offset) + kUpperTop;
  p.row = static_cast<int16_t>(row < -32768 ? -32768 : row > 32767 ? 32767 : row);
  // A column is decided in double where that provably gives
  // PhaseCycleColumn's: the phase rounded to double and the double product
  // are within 1.3e-11 columns of the extended product (at 57,000 columns a
  // cycle), so a product farther than kPhaseColumnMargin from every whole
  // number truncates alike, and lies beyond the boundary tolerance (at most
  // 5.7e-8 columns). Anything else is computed in extended precision.
  const double phase_d = static_cast<double>(phase);
  int16_t page_count = 1;
  for (int j = 0; j < kPhaseMagnifications; ++j, page_count = static_cast<int16_t>(page_count * 10)) {
    const double columns = 570.0 * page_count;
    const double u = phase_d * columns;
    if (u > kPhaseColumnMargin && u < columns - kPhaseColumnMargin) {
      const int32_t whole = static_cast<int32_t>(u);
      const double part = u - whole;
      if (part > kPhaseColumnMargin && part < 1 - kPhaseColumnMargin) {
        p.column[j] = static_cast<uint16_t>(whole);
        continue;
      }
    }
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
  state.ranges.assign(1, {0, count});
  const size_t n = GatherInStretches(state.ranges, [&](size_t begin, size_t end, Stretch& stretch) {
    for (size_t i = begin; i < end; ++i) {
      const FoldedPoint& p = points[i];
      if ((p.flags & shown) == 0) continue;
      int16_t x = 0;
      if (!PhaseOnPage({p.column[magnification], (p.flags & boundary) != 0}, page, x)) continue;
      Gather(stretch, x, p.row, (p.flags & kFainterThan) != 0);
    }
  });
  DrawStretches(n, nullptr, nullptr);
}

void SetPagePassStretch(size_t records) { state.stretch_records = records > 0 ? records : kDefaultStretchRecords; }
