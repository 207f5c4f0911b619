// The page pass against the exact mappings: columns and rows on and next to
// pixel boundaries, and whole pages drawn both ways, pixel for pixel.
#include "plots/page_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "analysis/phase_fold.h"
#include "observations/store.h"
#include "platform/backend.h"  // RequestQuit: what closing the window does
#include "platform/graphics.h"
#include "platform/program.h"
#include "plots/plot_frame.h"
#include "shell/console.h"
#include "tests/plots/plot_test_support.h"

namespace {

// Times on the pixel boundaries of both panels of a page, each with its
// neighbours a few extended-precision steps and a few 1e-10 columns away.
std::vector<long double> TimesAroundBoundaries(const LightcurveView& view) {
  std::vector<long double> times;
  const long double h = HalfPageDays(view);
  for (int panel = 0; panel < 2; ++panel)
    for (int column = 0; column <= 570; ++column) {
      const long double jd = view.PageStart + panel * h + column * h / 570;
      long double below = jd, above = jd;
      for (int step = 0; step < 4; ++step) {
        times.push_back(below), times.push_back(above);
        below = std::nextafter(below, 0.0L), above = std::nextafter(above, 1e9L);
      }
      for (long double columns : {1e-10L, 9e-10L, 1.1e-9L, 1e-8L})
        times.push_back(jd - columns * h / 570), times.push_back(jd + columns * h / 570);
    }
  return times;
}

TEST(PagePass, TimeColumnsAsExactOnAndNextToPixelBoundaries) {
  for (int16_t magnify : {1, 10, 100, 1000}) {
    LightcurveView view;
    view.Magnify = magnify;
    view.PageWidth = static_cast<int16_t>(1000 / magnify);
    view.PageStart = 2451234;
    const TimeColumns columns = TimeColumnsOf(view);
    int checked = 0;
    for (long double jd : TimesAroundBoundaries(view)) {
      if (!OnPage(view, jd)) continue;
      const long double t = jd - view.PageStart;
      const bool upper = t <= HalfPageDays(view);
      ASSERT_EQ(FastTimeColumn(view, columns, jd, t, upper), TimeColumn(view, jd, upper))
          << "JD " << static_cast<double>(jd) << " at " << magnify;
      ++checked;
    }
    EXPECT_GE(checked, 2 * 571 * 16 - 32) << magnify;  // all but the times before and after the page
  }
}

TEST(PagePass, RowsAsExactOnAndNextToRowBoundaries) {
  struct Scale {
    long double top;
    int16_t span;
  } scales[] = {{8, 7}, {8, 3}, {-1, 6}, {10.05L, 1}, {3.4L, 3}, {9999.9L, 2}, {20000.3L, 5}};
  for (const Scale& s : scales) {
    BeginRows(s.top, s.span);
    for (int offset = -300; offset <= 560; ++offset) {
      const long double m = s.top + offset * static_cast<long double>(s.span) / 180;
      long double below = m, above = m;
      for (int step = 0; step < 4; ++step) {
        for (long double v : {below, above})
          ASSERT_EQ(RowOffset(v), MagnitudeRowOffset(s.top, s.span, v))
              << "magnitude " << static_cast<double>(v) << " top " << static_cast<double>(s.top);
        below = std::nextafter(below, -1e9L), above = std::nextafter(above, 1e9L);
      }
      // Either side of the distance from a row boundary within which a row
      // is decided in extended precision, and well inside the row.
      for (long double rows : {3e-7L, 9e-7L, 1.1e-6L, 5e-6L, 0.25L, 0.5L})
        for (long double v : {m - rows * s.span / 180, m + rows * s.span / 180})
          ASSERT_EQ(RowOffset(v), MagnitudeRowOffset(s.top, s.span, v))
              << "magnitude " << static_cast<double>(v) << " top " << static_cast<double>(s.top);
    }
    for (long double far : {-1e6L, 1e6L, 99.0L, -99.0L, 0.0L})
      EXPECT_EQ(RowOffset(far), MagnitudeRowOffset(s.top, s.span, far)) << static_cast<double>(far);
  }
}

// Repeated points, estimates and fainter-than estimates on top of each
// other, points on the panel and page edges and magnitudes far off the
// panels: the picture a page pass leaves over a noisy one must be the one
// PlotSymbol in list order leaves.
struct Noise {
  uint32_t seed = 2024;
  uint32_t Next() { return seed = seed * 1664525u + 1013904223u; }
};

void NoisyPicture() {
  Noise noise;
  uint8_t* frame = platform::FrameBuffer();
  for (int i = 0; i < platform::kFramePixels; ++i) frame[i] = static_cast<uint8_t>(noise.Next() >> 28);
}

std::vector<uint8_t> Picture() {
  return std::vector<uint8_t>(platform::FrameBuffer(), platform::FrameBuffer() + platform::kFramePixels);
}

std::vector<plots_test::Obs> CrowdedPage() {
  std::vector<plots_test::Obs> table;
  Noise noise;
  const long double magnitudes[] = {8.0L, 8.1L, 9.5L, 10.0L, 10.05L, 14.9L, 15.0L};
  for (int i = 0; i < 20000; ++i) {
    const uint32_t r = noise.Next();
    const long double m = magnitudes[(r >> 8) % 7] + ((r >> 4) % 3) * 0.0125L;
    const long double jd = 2451000 + ((r >> 12) % 10001) / 10.0L;  // many on pixel boundaries
    table.push_back({jd, (r & 3) == 0 ? -m : m});
  }
  for (long double jd : {2451000.0L, 2451500.0L, 2452000.0L, 2450999.99L, 2452000.01L})
    for (long double m : {9.0L, -9.0L, 99.0L, 40.0L, -40.0L, -1.5L}) table.push_back({jd, m});
  return table;
}

// The crowded page in time order, the pass then reading only the blocks of
// the list that reach into the page, with a few late ones that belong on the
// early pages at the end.
std::vector<plots_test::Obs> TimeOrderedPage() {
  std::vector<plots_test::Obs> table = CrowdedPage();
  std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) { return a.jd < b.jd; });
  for (const plots_test::Obs& o : std::vector<plots_test::Obs>{{2451020.05L, 9.3L}, {2451151.0L, 10.2L}, {2451016.0L, -12.0L}})
    table.push_back(o);
  return table;
}

TEST(PagePass, LightcurvePageAsDrawingEachSymbolInTurn) {
  plots_test::DefaultSettings();
  const runner::TempDir out_dir;
  ASSERT_TRUE(plots_test::OpenGraphicsIn(out_dir));
  for (bool time_order : {false, true})
  for (size_t stretch : {size_t{0}, size_t{997}})
  for (int16_t magnify : {1, 10, 100}) {
    plots_test::LoadStore(time_order ? TimeOrderedPage() : CrowdedPage(), 2451000, 2452000);
    // Three selected observations (the first, as the store leaves it, and two
    // more: the page pass calls identify at each), in different stretches when
    // the list is shared among workers.
    Observations()[777].Selected = 1;
    Observations()[ObservationCount() - 1].Selected = 1;
    SetPagePassStretch(stretch);
    LightcurveView view;
    view.Magnify = magnify;
    view.PageWidth = static_cast<int16_t>(1000 / magnify);
    view.PageStart = 2451000 + 3 * view.PageWidth / 2 * (magnify > 1);
    view.ScaleTop = 8;
    view.ScaleSpan = 7;
    for (bool negatives : {true, false}) {
      // The identification stands for whatever is drawn at the selected
      // observation's place in the order: here a cross in light blue.
      static int identified = 0;
      identified = 0;
      auto identify = [](const LightcurveView& v, const ObsRecord& r) {
        ++identified;
        const PlotPoint p = MapObservation(v, r.ObsJD, r.Magnitude);
        for (int d = -4; d <= 4; ++d) PutPixel(static_cast<int16_t>(p.x + d), p.y, Colour::LightBlue);
      };
      NoisyPicture();
      DrawLightcurvePoints(view, negatives, identify);
      const std::vector<uint8_t> fast = Picture();
      const int identified_fast = identified;

      identified = 0;
      NoisyPicture();
      for (size_t i = 0; i < ObservationCount(); ++i) {
        const ObsRecord& r = Observations()[i];
        if (!OnPage(view, r.ObsJD)) continue;
        if (r.Magnitude != NoMagnitude && (r.Magnitude >= -5 || negatives)) {
          const PlotPoint p = MapObservation(view, r.ObsJD, r.Magnitude);
          PlotSymbol(p.x, p.y, r.Magnitude < -5);
        }
        if (r.Selected == 1) identify(view, r);
      }
      EXPECT_EQ(identified_fast, identified);
      if (magnify == 1) {
        EXPECT_GE(identified, 2);  // the first and the 778th are on the page
      }
      const std::vector<uint8_t> exact = Picture();
      int differing = 0;
      for (size_t i = 0; i < exact.size(); ++i) differing += exact[i] != fast[i];
      EXPECT_EQ(differing, 0) << "magnification " << magnify << (negatives ? " with" : " without")
                              << " negatives, stretches of " << stretch << (time_order ? ", in time order" : "");
    }
  }
  SetPagePassStretch(0);
  platform::CloseGraphics();
}

// A long pass keeps the window alive while the workers gather: a quit asked
// for meanwhile ends it there, the workers joined, before a symbol is drawn.
TEST(PagePass, AQuitDuringThePassEndsItBeforeItDraws) {
  plots_test::DefaultSettings();
  plots_test::LoadStore(CrowdedPage(), 2451000, 2452000);
  const runner::TempDir out_dir;
  ASSERT_TRUE(plots_test::OpenGraphicsIn(out_dir));
  LightcurveView view;
  view.PageStart = 2451000;
  view.ScaleTop = 8;
  view.ScaleSpan = 7;
  for (size_t stretch : {size_t{0}, size_t{997}}) {
    SetPagePassStretch(stretch);
    NoisyPicture();
    const std::vector<uint8_t> before = Picture();
    platform::internal::RequestQuit();
    EXPECT_THROW(DrawLightcurvePoints(view, true, [](const LightcurveView&, const ObsRecord&) {}), platform::QuitSignal)
        << "stretches of " << stretch;
    platform::internal::ResetQuit();
    EXPECT_TRUE(Picture() == before) << "stretches of " << stretch;
    DrawLightcurvePoints(view, true, [](const LightcurveView&, const ObsRecord&) {});
    EXPECT_FALSE(Picture() == before) << "stretches of " << stretch;  // without a quit it draws
  }
  SetPagePassStretch(0);
  platform::CloseGraphics();
}

TEST(PagePass, PhasePageAsDrawingEachSymbolInTurn) {
  plots_test::DefaultSettings();
  plots_test::LoadStore(CrowdedPage(), 2451000, 2452000);
  const long double epoch = 2451000, period = 2.5L;  // many phases on column boundaries
  const runner::TempDir out_dir;
  ASSERT_TRUE(plots_test::OpenGraphicsIn(out_dir));
  const long double top = 8;
  const int16_t span = 7;
  BeginRows(top, span);
  std::vector<FoldedPoint> points;
  for (size_t i = 0; i < ObservationCount(); ++i) {
    const ObsRecord& r = Observations()[i];
    points.push_back(FoldedPointOf(FoldPhase(r.ObsJD, epoch, period), r.Magnitude, RowOffset(PlotMagnitude(r.Magnitude))));
  }
  struct Case {
    int magnification;
    int32_t page;
  } cases[] = {{0, 1}, {1, 5}, {1, 10}, {2, 1}, {2, 49}, {2, 100}};
  for (size_t stretch : {size_t{0}, size_t{997}})
  for (const Case& c : cases) {
    SetPagePassStretch(stretch);
    const int16_t page_count = static_cast<int16_t>(std::pow(10, c.magnification));
    NoisyPicture();
    DrawPhasePoints(points.data(), points.size(), c.magnification, c.page, true);
    const std::vector<uint8_t> fast = Picture();
    NoisyPicture();
    int on_page = 0;
    for (size_t i = 0; i < ObservationCount(); ++i) {
      const ObsRecord& r = Observations()[i];
      if (r.Magnitude == NoMagnitude) continue;
      int16_t x = 0;
      if (!PhaseOnPage(PhaseCycleColumn(FoldPhase(r.ObsJD, epoch, period), page_count), c.page, x)) continue;
      PlotSymbol(x, MagnitudeRow(top, span, PlotMagnitude(r.Magnitude), kUpperTop), r.Magnitude < -5);
      ++on_page;
    }
    const std::vector<uint8_t> exact = Picture();
    EXPECT_GT(on_page, 0);
    int differing = 0;
    for (size_t i = 0; i < exact.size(); ++i) differing += exact[i] != fast[i];
    EXPECT_EQ(differing, 0) << "page " << c.page << " of " << page_count << ", stretches of " << stretch;
  }
  SetPagePassStretch(0);
  platform::CloseGraphics();
}

// A phase on a page boundary is on both pages it borders, at x = 609 on the
// one and x = 39 on the next, at every magnification; a phase just off it
// only on one.
TEST(PhaseColumns, PageBoundariesExactAtEveryMagnification) {
  struct Case {
    long double phase;
    int16_t page_count;
    int32_t page;
    bool on;
    int x;
  } cases[] = {
      {0, 1, 1, true, 39},          {1.0L, 1, 1, true, 609},       {0.5L, 1, 1, true, 324},
      {0, 10, 1, true, 39},         {1.0L, 10, 10, true, 609},     {1.0L, 10, 9, false, 0},
      {0.5L, 10, 5, true, 609},     {0.5L, 10, 6, true, 39},       {0.9L, 10, 9, true, 609},
      {0.9L, 10, 10, true, 39},     {0, 100, 1, true, 39},         {1.0L, 100, 100, true, 609},
      {0.5L, 100, 50, true, 609},   {0.5L, 100, 51, true, 39},     {0.99L, 100, 99, true, 609},
      {0.99L, 100, 100, true, 39},  {1.0L - 1e-9L, 100, 100, true, 608},
      {0.5L + 1e-9L, 100, 50, false, 0},  {0.5L + 1e-9L, 100, 51, true, 39},
  };
  for (const Case& c : cases) {
    int16_t x = 0;
    const bool on = PhaseOnPage(PhaseCycleColumn(c.phase, c.page_count), c.page, x);
    EXPECT_EQ(on, c.on) << static_cast<double>(c.phase) << " page " << c.page << " of " << c.page_count;
    if (on && c.on) {
      EXPECT_EQ(x, c.x) << static_cast<double>(c.phase) << " page " << c.page << " of " << c.page_count;
    }
  }
  // Every tenth and hundredth as the nearest extended value, and the phase of
  // a time whole periods before the epoch.
  for (int k = 1; k < 100; ++k) {
    int16_t x = 0;
    const long double phase = k / 100.0L;
    EXPECT_TRUE(PhaseOnPage(PhaseCycleColumn(phase, 100), k, x) && x == 609) << k;
    EXPECT_TRUE(PhaseOnPage(PhaseCycleColumn(phase, 100), k + 1, x) && x == 39) << k;
  }
  const long double before = FoldPhase(2450000.5L - 7 * 5.25L, 2450000.5L, 5.25L);
  int16_t x = 0;
  EXPECT_TRUE(PhaseOnPage(PhaseCycleColumn(before, 100), 100, x) && x == 609) << static_cast<double>(before);
}

// Away from the boundaries a phase's column is its product with the columns
// of a cycle truncated, for products a few extended steps and a few
// tolerances either side of each whole column.
TEST(PhaseColumns, ColumnsTruncateTheExactProduct) {
  for (int16_t page_count : {1, 10, 100}) {
    const long double columns = 570.0L * page_count;
    const long double tolerance = kPhaseTolerance * columns;
    for (int k = 0; k <= 570 * page_count; k += page_count == 100 ? 37 : 1) {
      long double below = k / columns, above = below;
      std::vector<long double> phases;
      for (int step = 0; step < 6; ++step) {
        phases.push_back(below), phases.push_back(above);
        below = std::nextafter(below, -1.0L), above = std::nextafter(above, 2.0L);
      }
      for (long double d : {0.5L, 1.5L, 3.0L, 1e3L}) phases.push_back((k + d * tolerance) / columns), phases.push_back((k - d * tolerance) / columns);
      for (long double phase : phases) {
        const long double u = phase * columns;
        if (u < 0 || u > columns || std::fabs(u - std::round(u)) <= 2 * tolerance) continue;  // on a boundary
        EXPECT_EQ(PhaseCycleColumn(phase, page_count).column, static_cast<int32_t>(std::trunc(u)))
            << "column " << k << " of " << columns << ", u - k = " << static_cast<double>(u - k);
        EXPECT_FALSE(PhaseCycleColumn(phase, page_count).on_boundary);
      }
    }
  }
}

// A folded point's columns and boundary flags are PhaseCycleColumn's at
// every magnification, on and next to each column boundary and either side
// of the distance within which they are computed in extended precision.
TEST(PhaseColumns, FoldedPointsAsTheExtendedColumns) {
  for (int16_t page_count : {1, 10, 100}) {
    const long double columns = 570.0L * page_count;
    for (int k = 0; k <= 570 * page_count; k += page_count == 1 ? 1 : 13) {
      std::vector<long double> phases;
      long double below = k / columns, above = below;
      for (int step = 0; step < 4; ++step) {
        phases.push_back(below), phases.push_back(above);
        below = std::nextafter(below, -1.0L), above = std::nextafter(above, 2.0L);
      }
      for (long double d : {1e-12L, 5.7e-8L, 3e-7L, 9e-7L, 1.1e-6L, 5e-6L, 0.5L})
        phases.push_back((k - d) / columns), phases.push_back((k + d) / columns);
      for (long double phase : phases) {
        const FoldedPoint p = FoldedPointOf(phase, 10, 0);
        int16_t count = 1;
        for (int j = 0; j < kPhaseMagnifications; ++j, count = static_cast<int16_t>(count * 10)) {
          const CycleColumn c = PhaseCycleColumn(phase, count);
          ASSERT_EQ(p.column[j], c.column < 0 ? 0xFFFF : c.column)
              << "phase " << static_cast<double>(phase) << " at " << count << " pages a cycle";
          ASSERT_EQ((p.flags & (kOnBoundary << j)) != 0, c.column >= 0 && c.on_boundary)
              << "phase " << static_cast<double>(phase) << " at " << count << " pages a cycle";
        }
      }
    }
  }
}

}  // namespace
