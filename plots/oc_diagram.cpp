// The O-C diagram: its console part, the page drawing, the ephemeris panel
// and the keys. The timings file is read once a visit, in the console part;
// every redraw works on the timings kept from it, sorted by time, so a page
// draws only its own timings.
#include "plots/oc_diagram.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "analysis/ephemeris_fit.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "observations/star_query.h"
#include "platform/graphics.h"
#include "platform/text_file.h"
#include "platform/text_screen.h"
#include "plots/assumed_period.h"
#include "plots/oc_ephemeris_panel.h"
#include "plots/phase_plot.h"
#include "plots/plot_frame.h"
#include "plots/plot_screen.h"
#include "shell/console.h"
#include "shell/program_state.h"

namespace {

// Plots how far each recorded maximum or minimum lies from the time a constant period predicts.
// The timings file is read once for its range and count, and again for each page drawn, so the
// timings themselves are not held in memory. OcDiagramScreen scans the file, asks for the period,
// then derives cycles and pages from both before starting the plot. The drawing and key functions
// share the range and page in the state below, and the period in AssumedPeriod.
constexpr const char* kTag = "O-C";
// The frame is 550 pixels wide and 350 high. The grid and the timings use these sizes as plain
// numbers, so they must change together.
constexpr int kLeft = 59, kRight = 609, kTop = 25, kBottom = 375;

static struct {
  std::vector<TimingRecord> timings;  // sorted by time
  TimingRange range;                  // Epoch: the diagram's epoch (the earliest timing until F3)
  int32_t cycle_count = 1;
  int32_t page_count = 1;
  int32_t page = 1;
  int32_t beyond = 0;  // timings off the frame, a quarter period or more from their calculated time
  bool panel = false;
  bool quadratic = false;
  std::string note;  // drawn over every page until the screen is next cleared
  // Against the current epoch and AssumedPeriod, made when the panel first
  // needs them (fitted false until then).
  bool fitted = false;
  EphemerisFit line, parabola;
} state = {};

// A lone CR can remain in a line as read, so it counts as blank here too.
bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

std::string SkippedText(int32_t skipped) {
  return skipped == 1 ? "1 line of MERIDAN.$00 is not a timing and was skipped."
                      : IntText(skipped) + " lines of MERIDAN.$00 are not timings and were skipped.";
}

// Tests whether a cycle count can be made for this period; the count itself is dropped. The prompt
// takes a plain function pointer, so the range has to come from the state and must be set before
// the prompt runs.
bool CoversTheTimings(long double period) {
  int32_t cycles = 0;
  return CycleCountFor(state.range, period, cycles);
}

int64_t FirstCycle() { return static_cast<int64_t>(state.page - 1) * kCyclesPerPage; }

int32_t RowOf(long double days, long double half_range) { return Trunc(-days * 350 / half_range + 175) + kTop; }

// A timing whose row is not inside the frame, a quarter period or more from
// its calculated time, is drawn as an arrow on the frame's edge.
bool OffTheFrame(int32_t row) { return row <= kTop || row >= kBottom; }

// Where a timing goes on the page: its column, its row, and whether it lies
// above the frame (its arrow then points up).
struct Place {
  int32_t x = 0, y = 0;
  bool above = false;
};
Place PlaceOf(const OcCycle& oc, long double half_range) {
  Place place;
  place.x = Trunc(static_cast<long double>(oc.Nearest - FirstCycle()) * 550 / 30) + kLeft;
  place.y = RowOf(oc.Days, half_range);
  place.above = place.y <= kTop;
  return place;
}

// The cycle count, the pages and the count beyond a quarter period for the
// current epoch and AssumedPeriod; the fits are made again when needed.
void ApplyElements() {
  state.cycle_count = 1;
  CycleCountFor(state.range, AssumedPeriod, state.cycle_count);
  state.page_count = OcPageCountFor(state.cycle_count);
  state.page = std::clamp(state.page, 1, state.page_count);
  state.beyond = 0;
  for (const TimingRecord& timing : state.timings)
    state.beyond += OffTheFrame(RowOf(OcCycleOf(timing.Time, state.range.Epoch, AssumedPeriod).Days, AssumedPeriod / 2));
  state.fitted = false;
}

void FitTheTimings() {
  if (state.fitted) return;
  std::vector<OcPoint> points;
  points.reserve(state.timings.size());
  for (const TimingRecord& timing : state.timings) {
    const OcCycle oc = OcCycleOf(timing.Time, state.range.Epoch, AssumedPeriod);
    points.push_back({static_cast<long double>(oc.Nearest), oc.Days, timing.Error});
  }
  const int64_t count = static_cast<int64_t>(points.size());
  state.line = FitEphemeris(points.data(), count, false);
  state.parabola = FitEphemeris(points.data(), count, true);
  state.fitted = true;
}

void ClearPage() {
  platform::ClearDevice();
  state.note.clear();
}

void DrawFrameAndTexts() {
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  platform::SetColor(Colour::LightGrey);
  platform::Rectangle(kLeft, kTop, kRight, kBottom);
  platform::SetTextDirection(platform::TextDirection::Horizontal);
  platform::SetTextJustify(platform::HorizJustify::Left, platform::VertJustify::Bottom);
  platform::SetColor(Colour::White);
  platform::OutTextXY(99, 20, StarQuery.StarName);
  platform::SetColor(Colour::LightGrey);
  platform::OutTextXY(359, 20, "O-C diagram - page " + IntText(state.page) + " of " + IntText(state.page_count));
  platform::OutTextXY(79, 425, "Epoch = JD " + RealText(state.range.Epoch, 12, 5));
  // Four decimals, and for a period below a day as many more as it has (up
  // to 8), so that a corrected sub-day period taken with F3 shows.
  std::string period = AssumedPeriod < 1 ? ExactRealText(AssumedPeriod, 4, 8) : RealText(AssumedPeriod, 7, 4);
  if (period.size() < 7) period.insert(0, 7 - period.size(), ' ');
  platform::OutTextXY(359, 425, "Assumed period = " + period + " days");
  platform::SetTextJustify(platform::HorizJustify::Centre, platform::VertJustify::Centre);
  platform::OutTextXY(275, 397, "Periods after epoch");
  platform::SetTextDirection(platform::TextDirection::Vertical);
  platform::OutTextXY(8, 115, "Variation (days)");
  platform::SetTextDirection(platform::TextDirection::Horizontal);
}

void DrawGrid() {
  platform::SetLineStyle(platform::LineStyle::User, 0x4444, platform::kNormalWidth);
  for (int i = 0; i <= 10; ++i) {
    const int x = 550 * i / 10 + kLeft;
    platform::Line(x, kBottom, x, kTop);
    platform::OutTextXY(x, 385, IntText(FirstCycle() + 3 * i, 2));
  }
  for (int i = 0; i <= 10; ++i) {
    const int y = 350 * i / 10 + kTop;
    platform::Line(kLeft, y, kLeft + 550, y);
  }
}

// Drawn after the timings, so that a circle on the left edge leaves its
// label whole.
void DrawValueLabels(long double half_range) {
  platform::SetColor(Colour::LightGrey);
  platform::SetTextJustify(platform::HorizJustify::Right, platform::VertJustify::Top);
  for (int i = 0; i <= 10; ++i) {
    const long double value = (5 - i) * half_range / 10;
    platform::OutTextXY(57, 350 * i / 10 + 22, half_range > 10 ? RealText(value, 3, 1) : RealText(value, 4, 3));
  }
}

// An arrow at column x inside the frame, its tip on the top or bottom edge.
void DrawArrow(int x, bool top) {
  const int tip = top ? kTop + 1 : kBottom - 1, step = top ? 1 : -1;
  platform::Line(x, tip, x, tip + 8 * step);
  platform::Line(x - 3, tip + 3 * step, x, tip);
  platform::Line(x + 3, tip + 3 * step, x, tip);
}

// The timings whose nearest cycle lies on the page, its edges included:
// a timing on cycle 30 is drawn on pages 1 and 2. Returns how many of them
// are drawn as arrows.
int32_t DrawTimings(long double half_range) {
  const long double epoch = state.range.Epoch, period = AssumedPeriod;
  const int64_t first_cycle = FirstCycle();
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  // Sorted by time, the cycles never decrease: the page's timings lie
  // between these times (a cycle of margin each way, the exact test below).
  const long double from = epoch + static_cast<long double>(first_cycle - 1) * period;
  const long double to = epoch + static_cast<long double>(first_cycle + kCyclesPerPage + 1) * period;
  auto it = std::lower_bound(state.timings.begin(), state.timings.end(), from,
                             [](const TimingRecord& t, long double time) { return t.Time < time; });
  int32_t beyond = 0;
  for (; it != state.timings.end() && it->Time <= to; ++it) {
    const OcCycle oc = OcCycleOf(it->Time, epoch, period);
    if (oc.Nearest < first_cycle || oc.Nearest > first_cycle + kCyclesPerPage) continue;
    const Place place = PlaceOf(oc, half_range);
    // Maxima in light red, minima (and lines without a mark) in light blue.
    platform::SetColor(it->Kind == 'M' ? Colour::LightRed : Colour::LightBlue);
    if (OffTheFrame(place.y)) {
      DrawArrow(place.x, place.above);
    } else {
      platform::Circle(place.x, place.y, 3);
    }
    beyond += OffTheFrame(place.y);
  }
  return beyond;
}

void DrawBeyondNote(int32_t on_page) {
  if (state.beyond == 0) return;
  platform::SetTextJustify(platform::HorizJustify::Left, platform::VertJustify::Bottom);
  platform::SetColor(Colour::LightGrey);
  platform::OutTextXY(kLeft, 412,
                      "Beyond a quarter period (arrows): " + IntText(state.beyond) +
                          (state.beyond == 1 ? " timing, " : " timings, ") + IntText(on_page) + " on this page");
}

// The fitted O-C against cycle number across the page, in pieces between
// neighbouring columns, inside the frame only.
void DrawFittedCurve(const EphemerisFit& fit, int colour, long double half_range) {
  if (fit.Status != EphemerisStatus::Fitted) return;
  platform::SetColor(colour);
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  const auto row = [&](int x) {
    const long double e = static_cast<long double>(FirstCycle()) + (x - kLeft) * 30.0L / 550;
    const long double days = fit.Coefficient[0] + fit.Coefficient[1] * e + fit.Coefficient[2] * e * e;
    return RowOf(days, half_range);
  };
  int previous = row(kLeft + 1);
  for (int x = kLeft + 2; x < kRight; ++x) {
    const int y = row(x);
    if (previous > kTop && previous < kBottom && y > kTop && y < kBottom) platform::Line(x - 1, previous, x, y);
    previous = y;
  }
}

// F3: the line's corrected period and epoch become the diagram's (and the
// phase plot's), cycle 0 staying the earliest timing's cycle.
void TakeTheElements() {
  FitTheTimings();
  if (state.line.Status != EphemerisStatus::Fitted) {
    state.note = EphemerisRefusal(state.line);
    return;
  }
  const long double period = AssumedPeriod + state.line.Coefficient[1];
  long double epoch = state.range.Epoch + state.line.Coefficient[0];
  TimingRange moved = state.range;
  int32_t cycles = 0;
  if (period > 0) {
    epoch += static_cast<long double>(OcCycleOf(state.timings.front().Time, epoch, period).Nearest) * period;
    moved.Epoch = epoch;
  }
  if (!(period > 0) || !CycleCountFor(moved, period, cycles)) {
    state.note = "The corrected period cannot be drawn";
    return;
  }
  ClearPage();
  state.range = moved;
  AssumedPeriod = period;
  PhaseEpoch = epoch;
  state.panel = true;
  ApplyElements();
}

}  // namespace

TimingsScan ScanTimingsFile() {
  TimingsScan scan;
  platform::TextFile file;
  if (!platform::OpenTextFile(file, kTimingsFileName)) return scan;
  scan.opened = true;
  TimingRange range;
  std::string_view line;
  while (platform::ReadTextLine(file, line)) {
    TimingRecord timing;
    if (ParseTimingLine(line, timing)) {
      AddToRange(range, timing.Time);
      scan.timings.push_back(timing);
    } else if (!IsBlankLine(line)) {
      ++scan.skipped;
    }
  }
  platform::CloseTextFile(file);
  scan.readable = range.Count;
  scan.epoch = range.Epoch;
  scan.latest = range.Latest;
  return scan;
}

void EnterOcDiagram(TimingsScan scan) {
  state.timings = std::move(scan.timings);
  const auto earlier = [](const TimingRecord& a, const TimingRecord& b) { return a.Time < b.Time; };
  if (!std::is_sorted(state.timings.begin(), state.timings.end(), earlier))
    std::stable_sort(state.timings.begin(), state.timings.end(), earlier);
  state.range = TimingRange{scan.epoch, scan.latest, scan.readable};
  state.page = 1;
  state.panel = false;
  state.quadratic = false;
  state.note.clear();
  ApplyElements();
}

int32_t OcPage() { return state.page; }
int32_t OcPageCount() { return state.page_count; }

void DrawOcPage() {
  BusyIndicator(true);
  KeyLegend(true, kTag);
  const long double half_range = AssumedPeriod / 2;
  DrawFrameAndTexts();
  DrawGrid();
  const int32_t beyond_on_page = DrawTimings(half_range);
  DrawValueLabels(half_range);
  DrawBeyondNote(beyond_on_page);
  if (state.panel) {
    FitTheTimings();
    DrawFittedCurve(state.line, kEphemerisLineColour, half_range);
    if (state.quadratic) DrawFittedCurve(state.parabola, kEphemerisParabolaColour, half_range);
    DrawEphemerisPanel({state.line, state.parabola, state.quadratic, state.range.Epoch, AssumedPeriod});
  }
  if (!state.note.empty()) ShowNote(state.note);
  BusyIndicator(false);
}

bool OcDiagramKey(platform::Key key) {
  if (key.ch == kEsc) return false;
  if (key.ch != 0) return true;
  const int32_t page = state.page;
  if (PagingKey(key.scan, state.page, state.page_count, true)) {
    if (state.page != page) state.note.clear();  // the page was cleared
    return true;
  }
  switch (key.scan) {
    case KeyCode::F1:
      ClearPage();
      state.panel = !state.panel;
      break;
    case KeyCode::F2:
      ClearPage();
      state.quadratic = !state.panel || !state.quadratic;
      state.panel = true;
      break;
    case KeyCode::F3:
      TakeTheElements();
      break;
    case KeyCode::F9:
    case KeyCode::F10:
      CaptureKey(key.scan == KeyCode::F9, kTag);
      break;
    default:
      break;  // any other key (Ins and Del among them) only redraws
  }
  return true;
}

void OcDiagramScreen() {
  StartQuestionScreen("   Observed-Calculated epoch analysis for " + StarQuery.StarName);
  platform::TextColor(Colour::Black);
  TimingsScan scan = ScanTimingsFile();
  if (scan.readable == 0) {
    // A file without a single timing is as good as none.
    if (scan.skipped > 0) platform::WriteLn(SkippedText(scan.skipped));
    platform::WriteLn("Lightcurve has not been analysed yet - no O-C data available!");
    Pause(20);
    return;
  }
  platform::WriteLn("The earliest maximum or minimum is used as the \"epoch\" for the O-C");
  platform::WriteLn("diagram.  A constant period is then assumed, and subsequent times of");
  platform::WriteLn("maxima/minima are plotted as differences from their calculated times.");
  platform::WriteLn();
  state.range = TimingRange{scan.epoch, scan.latest, scan.readable};
  // A period of 0 or below places no timing, and one so short that the
  // cycle count leaves 32 bits cannot be paged: both are asked again, and
  // ESC leaves.
  long double period = 0;
  if (!PromptAcceptedReal("Assumed period (days) ? ", CoversTheTimings,
                          "No timing can be placed with that period.", period))
    return;
  AssumedPeriod = period;
  const int32_t skipped = scan.skipped;
  EnterOcDiagram(std::move(scan));
  platform::WriteLn();
  platform::WriteLn("The O-C data covers " + IntText(state.cycle_count, 2) + " periods.");
  platform::WriteLn("The epoch is JD " + RealText(state.range.Epoch, 12, 5));
  if (skipped > 0) platform::WriteLn(SkippedText(skipped));
  Pause(20);
  RunPlotScreen({.Draw = DrawOcPage, .Key = OcDiagramKey});
  ShowCursor();
  state.timings = {};  // the visit's memory goes with it
}
