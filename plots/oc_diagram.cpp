// The O-C diagram: its console part, the page drawing and the keys.
#include "plots/oc_diagram.h"

#include <string>

#include "analysis/oc_cycles.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "observations/star_query.h"
#include "platform/graphics.h"
#include "platform/text_file.h"
#include "platform/text_screen.h"
#include "plots/assumed_period.h"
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
  TimingRange range;
  int32_t cycle_count = 1;
  int32_t page_count = 1;
  int32_t page = 1;
} state = {};

// A lone CR can remain in a line as read, so it counts as blank here too.
bool IsBlankLine(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

// Reads every timing of the file in turn; blank lines are passed over, lines
// whose first field is not a number counted in `skipped`.
template <class Each>
bool ForEachTiming(Each each, int32_t& skipped) {
  platform::TextFile file;
  // When the file cannot be opened, `each` is not called and `skipped` is left alone.
  if (!platform::OpenTextFile(file, kTimingsFileName)) return false;
  std::string_view line;
  while (platform::ReadTextLine(file, line)) {
    // A fresh record for each line, so no field carries over from the line before.
    TimingRecord timing;
    if (ParseTimingLine(line, timing))
      each(timing);
    else if (!IsBlankLine(line))
      ++skipped;
  }
  platform::CloseTextFile(file);
  return true;
}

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
  platform::OutTextXY(359, 425, "Assumed period = " + RealText(AssumedPeriod, 7, 4) + " days");
  platform::SetTextJustify(platform::HorizJustify::Centre, platform::VertJustify::Centre);
  platform::OutTextXY(275, 397, "Periods after epoch");
  platform::SetTextDirection(platform::TextDirection::Vertical);
  platform::OutTextXY(8, 115, "Variation (days)");
  // Back to horizontal, or the grid's numbers would be written sideways.
  platform::SetTextDirection(platform::TextDirection::Horizontal);
}

void DrawGrid(long double half_range) {
  platform::SetLineStyle(platform::LineStyle::User, 0x4444, platform::kNormalWidth);
  // Widened before multiplying, so a high page number cannot overflow 32 bits.
  const int64_t first_cycle = static_cast<int64_t>(state.page - 1) * kCyclesPerPage;
  for (int i = 0; i <= 10; ++i) {
    const int x = 550 * i / 10 + kLeft;
    platform::Line(x, kBottom, x, kTop);
    // One line every 55 pixels and three cycles: the first page is labelled 0, 3, 6 and so on up
    // to 30.
    platform::OutTextXY(x, 385, IntText(first_cycle + 3 * i, 2));
  }
  platform::SetTextJustify(platform::HorizJustify::Right, platform::VertJustify::Top);
  for (int i = 0; i <= 10; ++i) {
    const int y = 350 * i / 10 + kTop;
    platform::Line(kLeft, y, kLeft + 550, y);
    // The top line is half of half_range and the bottom line its negative, so the plot reaches a
    // quarter of the period either way. A period of 4 days gives labels from 1.000 down to -1.000.
    const long double value = (5 - i) * half_range / 10;
    platform::OutTextXY(57, 350 * i / 10 + 22, half_range > 10 ? RealText(value, 3, 1) : RealText(value, 4, 3));
  }
}

void DrawTimings(long double half_range) {
  const long double epoch = state.range.Epoch, period = AssumedPeriod;
  const int64_t first_cycle = static_cast<int64_t>(state.page - 1) * kCyclesPerPage;
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  // Needed for the call but not shown, since the scan on entry has already counted these lines.
  int32_t skipped = 0;
  ForEachTiming(
      [&](const TimingRecord& timing) {
        const OcCycle oc = OcCycleOf(timing.Time, epoch, period);
        if (oc.Nearest < first_cycle || oc.Nearest > first_cycle + kCyclesPerPage) return;
        // Six cycles into the page give 6 * 550 / 30 = 110, so x is 169.
        const int32_t x = Trunc(static_cast<long double>(oc.Nearest - first_cycle) * 550 / 30) + kLeft;
        // Later than calculated is drawn higher. With half_range 2, a difference of 0.5 days gives
        // -87.5 + 175, cut to 87, so y is 112.
        const int32_t y = Trunc(-oc.Days * 350 / half_range + 175) + kTop;
        // Only centres strictly inside the frame are drawn; differences of a quarter period or
        // more fall outside it.
        if (!(x > kLeft && x < kRight && y > kTop && y < kBottom)) return;
        // Maxima in light red, minima (and lines without a mark) in light blue.
        platform::SetColor(timing.Kind == 'M' ? Colour::LightRed : Colour::LightBlue);
        platform::Circle(x, y, 3);
      },
      skipped);
}

}  // namespace

TimingsScan ScanTimingsFile() {
  TimingsScan scan;
  TimingRange range;
  // If the file does not open, the range keeps its defaults.
  scan.opened = ForEachTiming([&](const TimingRecord& timing) { AddToRange(range, timing.Time); }, scan.skipped);
  scan.readable = range.Count;
  scan.epoch = range.Epoch;
  scan.latest = range.Latest;
  return scan;
}

void EnterOcDiagram(const TimingsScan& scan) {
  state.range = TimingRange{scan.epoch, scan.latest, scan.readable};
  state.cycle_count = 1;
  // Uses AssumedPeriod, so the period must have been accepted before this is called. The page
  // count in turn follows from the cycle count.
  CycleCountFor(state.range, AssumedPeriod, state.cycle_count);
  state.page_count = OcPageCountFor(state.cycle_count);
  state.page = 1;
}

int32_t OcPage() { return state.page; }
int32_t OcPageCount() { return state.page_count; }

void DrawOcPage() {
  BusyIndicator(true);
  KeyLegend(true, kTag);
  const long double half_range = AssumedPeriod / 2;
  // The order matters: DrawGrid sets neither colour nor justification for its cycle numbers and
  // uses the light grey and centring left by this call. The timings come last, so their circles
  // lie over the grid lines.
  DrawFrameAndTexts();
  DrawGrid(half_range);
  DrawTimings(half_range);
  BusyIndicator(false);
}

bool OcDiagramKey(platform::Key key) {
  if (key.ch == kEsc) return false;
  if (key.ch != 0) return true;
  // PagingKey works directly on state.page, and the redraw takes the new page from there.
  if (PagingKey(key.scan, state.page, state.page_count, true)) return true;
  if (key.scan == KeyCode::F9 || key.scan == KeyCode::F10) CaptureKey(key.scan == KeyCode::F9, kTag);
  return true;  // any other key (Ins and Del among them) only redraws
}

void OcDiagramScreen() {
  platform::TextBackground(Colour::LightGrey);
  platform::TextColor(Colour::Yellow);
  platform::ClrScr();
  platform::WriteLn(TitleText.Title);
  platform::WriteLn();
  platform::WriteLn("   Observed-Calculated epoch analysis for " + StarQuery.StarName);
  platform::WriteLn();
  platform::TextColor(Colour::Black);
  const TimingsScan scan = ScanTimingsFile();
  // Without a timing there is no epoch to count from, so the screen ends before the prompt and the
  // earlier period is kept.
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
  // Set ahead of EnterOcDiagram because the prompt's test reads it.
  state.range = TimingRange{scan.epoch, scan.latest, scan.readable};
  // A period of 0 or below places no timing, and one so short that the
  // cycle count leaves 32 bits cannot be paged: both are asked again.
  AssumedPeriod = PromptAcceptedReal("Assumed period (days) ? ", CoversTheTimings);
  // Has to follow the prompt, and it fills in the cycle count printed below.
  EnterOcDiagram(scan);
  platform::WriteLn();
  platform::WriteLn("The O-C data covers " + IntText(state.cycle_count, 2) + " periods.");
  platform::WriteLn("The epoch is JD " + RealText(state.range.Epoch, 12, 5));
  if (scan.skipped > 0) platform::WriteLn(SkippedText(scan.skipped));
  Pause(20);
  RunPlotScreen({.Draw = DrawOcPage, .Key = OcDiagramKey});
  ShowCursor();
}
