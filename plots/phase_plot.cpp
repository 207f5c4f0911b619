// The phase plot: its console part, the page drawing and the keys.
#include "plots/phase_plot.h"

#include <string>
#include <vector>

#include "analysis/phase_fold.h"
#include "core/number_text.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/cpus.h"
#include "platform/graphics.h"
#include "platform/program.h"
#include "platform/text_screen.h"
#include "plots/assumed_period.h"
#include "plots/page_geometry.h"
#include "plots/page_pass.h"
#include "plots/plot_frame.h"
#include "plots/plot_screen.h"
#include "shell/config.h"
#include "shell/console.h"
#include "shell/program_state.h"

// Turns the stored observations into phases of a trial period and draws them as one page of the
// cycle above a binned mean curve. The period prompt uses FoldsTheStore as its acceptance test, so
// the fold is made during the prompt and EnterPhasePlot takes it over through state.folded.
// EnterPhasePlot then prepares the points with their row offsets, which leaves the choice of page
// to DrawPhasePage. PhasePlotKey changes page and magnification in the same state, and the loop in
// RunPlotScreen draws again after a key. LeavePhasePlot gives the memory back on the normal way
// out and when something is thrown.
long double PhaseEpoch = 0;

namespace {

constexpr const char* kTag = "phaseplot";
constexpr int16_t kMostPages = 100;

static struct {
  int16_t page_count = 1;  // 1, 10 or 100
  int32_t page = 1;
  int magnification = 0;   // page_count = 10^magnification
  long double scale_top = 0;
  int16_t scale_span = 1;
  MeanCurve curve;
  bool folded = false;               // the points are those of the period just accepted
  std::vector<FoldedPoint> points;  // of the observations, from the fold to the visit's end
} state = {};

SampleSpan StoreSamples() {
  return SamplesOf(Observations(), ObservationCount(), &ObsRecord::ObsJD, &ObsRecord::Magnitude);
}

// A store this large takes a visible time to fold: the entry shows a
// progress bar under the period prompt.
constexpr size_t kProgressFrom = 200000;
constexpr int kProgressWidth = 50;

// Folds the store on `period`: the mean curve, and the page points of the
// visit (everything a page needs but its page test), found on the workers
// as the fold gives the phases.
bool FoldsTheStore(long double period) {
  const SampleSpan samples = StoreSamples();
  const bool show_progress = samples.count >= kProgressFrom;
  const int progress_row = platform::WhereY() < 25 ? platform::WhereY() + 1 : 25;
  if (show_progress) platform::TextColor(Colour::Yellow);
  StoreScale(state.scale_top, state.scale_span);
  BeginRows(state.scale_top, state.scale_span);
  const ObsRecord* obs = Observations();
  state.points.resize(samples.count);
  state.folded = FoldSamples(
      samples, PhaseEpoch, period, state.curve, platform::UsableCpus(),
      [obs](size_t first, size_t last, const long double* phases) {
        for (size_t i = first; i < last; ++i) {
          const long double m = obs[i].Magnitude;
          state.points[i] = FoldedPointOf(phases[i - first], m, RowOffset(PlotMagnitude(m)));
        }
      },
      [&](size_t done, size_t total) {
        if (!show_progress) return;
        ShowProgress(1, progress_row, kProgressWidth, static_cast<int32_t>(done * 1000 / total), 1000);
        platform::KeepAlive();
      });
  if (!state.folded) {
    std::vector<FoldedPoint>().swap(state.points);
    if (show_progress) {  // the prompt asks again
      platform::GotoXY(1, progress_row);
      platform::ClrEol();
    }
  }
  return state.folded;
}

int16_t Row(long double magnitude, int base) { return MagnitudeRow(state.scale_top, state.scale_span, magnitude, base); }

void DrawMeanCurve() {
  platform::SetColor(Colour::LightBlue);
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  for (int k = 0; k < kPhaseBins; ++k) {
    long double mean = 0;
    // A bin without a mean is skipped, which leaves a gap in the curve.
    if (!BinMean(state.curve, k, mean)) continue;
    // The box stands at the middle of its bin: bin 0 gives 0.025 * 570 = 14.25, so column 14 + 39
    // = 53. The 20 has to agree with kPhaseBins.
    const int x = Trunc((k + 0.5L) / 20 * 570) + kPanelLeft;
    const int y = Row(mean, kLowerTop);
    platform::MoveTo(x - 1, y - 1);
    platform::LineRel(2, 0), platform::LineRel(0, 2), platform::LineRel(-2, 0), platform::LineRel(0, -2);
  }
}

void DrawGrids() {
  platform::SetColor(Colour::LightGrey);
  platform::SetTextJustify(platform::HorizJustify::Centre, platform::VertJustify::Centre);
  platform::SetLineStyle(platform::LineStyle::User, 0x4444, platform::kNormalWidth);
  const long double page_start = static_cast<long double>(state.page - 1) / state.page_count;
  for (int i = 0; i <= 10; ++i) {
    const int x = 570 * i / 10 + kPanelLeft;
    platform::Line(x, kUpperBottom, x, kUpperTop);
    platform::OutTextXY(x, 205, RealText(page_start + static_cast<long double>(i) / (10 * state.page_count), 5, 2));
    platform::Line(x, kLowerBottom, x, kLowerTop);
  }
  platform::SetLineStyle(platform::LineStyle::User, 0x4040, platform::kNormalWidth);
  for (int i = 0; i <= state.scale_span; ++i) {
    for (int base : {kUpperTop, kLowerTop}) {
      const int y = 180 * i / state.scale_span + base;
      platform::Line(kPanelLeft, y, kPanelLeft + 570, y);
      platform::OutTextXY(19, y, MagnitudeLabel(state.scale_top, i));
    }
  }
}

}  // namespace

bool EnterPhasePlot() {
  state.page_count = 1;
  state.page = 1;
  state.magnification = 0;
  // The period prompt has folded the observations when it accepted the period.
  if (!state.folded && !FoldsTheStore(AssumedPeriod)) return false;
  state.folded = false;
  return true;
}

void LeavePhasePlot() {
  state.folded = false;
  std::vector<FoldedPoint>().swap(state.points);
}

int32_t PhasePage() { return state.page; }
int16_t PhasePageCount() { return state.page_count; }

void DrawPhasePage() {
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  platform::SetTextDirection(platform::TextDirection::Horizontal);
  platform::SetTextJustify(platform::HorizJustify::Left, platform::VertJustify::Bottom);
  platform::SetColor(Colour::White);
  platform::OutTextXY(79, 10, StarQuery.StarName);
  platform::SetColor(Colour::LightGrey);
  platform::OutTextXY(359, 10, "Phase plot - page " + IntText(state.page) + " of " + IntText(state.page_count));
  platform::OutTextXY(59, 412, "Mean lightcurve : Epoch = JD " + RealText(PhaseEpoch, 11, 3));
  platform::OutTextXY(439, 412, "Period = " + RealText(AssumedPeriod, 7, 4) + " days");
  BusyIndicator(true);
  KeyLegend(true, kTag);

  DrawPhasePoints(state.points.data(), state.points.size(), state.magnification, state.page,
                  PlotsNegatives());
  DrawMeanCurve();
  DrawGrids();
  TwoPanelLayout();
  BusyIndicator(false);
}

bool PhasePlotKey(platform::Key key) {
  if (key.ch == kEsc) return false;
  if (key.ch != 0) return true;  // any other ordinary key only redraws
  // Home and End, which the legend lists, do nothing here.
  if (PagingKey(key.scan, state.page, state.page_count, false)) return true;
  using namespace KeyCode;
  switch (key.scan) {
    case Ins:
      if (state.page_count < kMostPages) {
        // Drawing goes over the old picture, so the points of the former page must be wiped first.
        // At the highest magnification nothing is cleared or changed.
        platform::ClearDevice();
        state.page_count = static_cast<int16_t>(state.page_count * 10);
        ++state.magnification;
        // Goes to the first of the ten pages that divide the present one: page 3 of 10 becomes
        // page 21 of 100, and both start at phase 0.2.
        state.page = (state.page - 1) * 10 + 1;
        if (state.page > state.page_count) state.page = state.page_count;
      }
      break;
    case Del:
      if (state.page_count > 1) {
        platform::ClearDevice();
        state.page_count = static_cast<int16_t>(state.page_count / 10);
        --state.magnification;
        state.page = state.page / 10 >= 1 ? state.page / 10 : 1;
      }
      break;
    default:
      NegativesAndCaptureKey(key.scan, kTag);
      break;
  }
  return true;
}

void PhasePlotScreen() {
  platform::ClrScr();
  platform::TextColor(Colour::Yellow);
  platform::WriteLn(TitleText.Title);
  platform::WriteLn("   Mean lightcurve & phaseplot");
  platform::WriteLn("");
  platform::TextColor(Colour::Black);
  PhaseEpoch = PromptJulianDay("JD of Epoch ?   ");
  // A period of 0, or one so small that a quotient is not finite, cannot
  // fold the observations: it is refused and asked again (ESC leaves).
  if (!PromptAcceptedReal("Period (days) ? ", FoldsTheStore, "A period above 0 is needed to fold the estimates.",
                          AssumedPeriod))
    return;
  if (!EnterPhasePlot()) return;
  try {
    RunPlotScreen({.Draw = DrawPhasePage, .Key = PhasePlotKey});
  } catch (...) {
    LeavePhasePlot();
    throw;
  }
  LeavePhasePlot();
}
