// The spectrum screen of both period searches.
#include "plots/spectrum_screen.h"

#include <cmath>
#include <string>
#include <string_view>

#include "analysis/period_peaks.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "observations/star_query.h"
#include "platform/binary_file.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/text_screen.h"
#include "plots/plot_frame.h"
#include "plots/plot_screen.h"
#include "shell/console.h"

namespace {

// Shows the outcome of a period search as vertical bars over the trial periods, with paging,
// magnification and a panel of the best periods. SpectrumScreen copies the result into state and
// runs the shared screen loop. A redraw works out the page limits and then reads the bar values
// again from the result file, so that file has to exist until the loop ends. The position of a
// line in the file, not its text, decides which trial period its value belongs to. SpectrumKey
// changes the page or the panel and clears the screen for the next drawing. The file is erased
// when the screen ends, also after a throw.
constexpr int kFrameLeft = 39, kFrameRight = 609, kFrameTop = 15, kFrameBottom = 195;
// The bars keep 3 pixels clear of the frame on both sides: 42 + 564 = 606.
constexpr int kBarLeft = 42, kBarRight = 606, kBarSpan = 564;
constexpr int kMostMagnify = 100;
constexpr uint16_t kDayGridPattern = 0x4444, kValueGridPattern = 0x4040;

// kind selects the tag, the file name and the bar formula. In pages, Page and Magnify are what the
// keys change; width, count and start are derived from them by UpdateSpectrumPages.
static struct {
  SpectrumKind kind = SpectrumKind::Pdm;
  SpectrumResult result;
  SpectrumPages pages;
  bool panel = false;
} state = {};

const char* Tag() { return state.kind == SpectrumKind::Pdm ? "pdm" : "dft"; }
const char* FileName() { return state.kind == SpectrumKind::Pdm ? kPdmFileName : kDftFileName; }

int32_t Clamp32(long double value) {
  // Negated so that a NaN is caught here too and does not reach the cast.
  if (!(value > -2147483648.0L)) return INT32_MIN;
  if (value > 2147483647.0L) return INT32_MAX;
  return static_cast<int32_t>(value);
}

// Calls `bar` for every value line of the result file, in period order.
template <typename Bar>
void ReadResultFile(Bar bar) {
  platform::BinaryFile file;
  // If the file cannot be opened no bars are drawn, while frame, titles and panel still appear.
  if (!platform::OpenBinaryFile(file, FileName(), platform::FileMode::Read)) return;
  char block[8192];
  std::string line;
  int32_t line_number = 0;
  const auto take = [&] {
    ++line_number;
    long double value = 0;
    // Removes the carriage return of a CR LF line end before the number is parsed.
    if (line_number > 3 && !line.empty() && line.back() == '\r') line.pop_back();
    if (line_number > 3 && ParseReal(line, value)) bar(line_number - 3, value);
    line.clear();
  };
  for (int64_t got; (got = platform::ReadBlock(file, block, sizeof block)) > 0;) {
    // A line may be split between two blocks; its beginning stays in line until the newline
    // arrives with the next block.
    for (int64_t k = 0; k < got; ++k) {
      if (block[k] == '\n') take();
      else line.push_back(block[k]);
    }
  }
  // Takes a last line that has no newline after it.
  if (!line.empty()) take();
  platform::CloseBinaryFile(file);
}

void DrawBars() {
  const PeriodGrid& grid = state.result.grid;
  const SpectrumPages& pages = state.pages;
  platform::SetColor(Colour::LightBlue);
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  ReadResultFile([&](int32_t i, long double value) {
    // Lines beyond the number of trials in the grid have no period and are ignored.
    if (i > grid.IntervalCount) return;
    const long double period = TrialPeriod(grid, i);
    // With a page from 10 to 20 days, a period of 15 gives 5 * 564 / 10 = 282, so column 324, the
    // middle of the frame.
    const int32_t x = Clamp32(std::trunc((period - pages.PageStart) * kBarSpan / pages.PageWidth)) + kBarLeft;
    const int y = state.kind == SpectrumKind::Pdm ? ThetaBarTop(value) : PowerBarTop(value, state.result.power_top);
    // The whole file is read for any page. This test is what drops the bars of other pages and
    // those whose top lies outside the frame.
    if (x >= kBarLeft && x <= kBarRight && y >= kFrameTop && y <= kFrameBottom) platform::Line(x, y, x, kFrameBottom);
  });
}

void DrawTitles() {
  platform::SetTextJustify(platform::HorizJustify::Left, platform::VertJustify::Bottom);
  platform::SetColor(Colour::White);
  platform::OutTextXY(79, 10, StarQuery.StarName);
  platform::SetColor(Colour::LightGrey);
  platform::OutTextXY(359, 10,
                      std::string(state.kind == SpectrumKind::Pdm ? "PDM" : "DFT") + " spectrum - page " +
                          IntText(state.pages.Page) + " of " + IntText(state.pages.PageCount));
}

void DrawPeriodAxis() {
  const PeriodGrid& grid = state.result.grid;
  const SpectrumPages& pages = state.pages;
  platform::SetColor(Colour::LightGrey);
  platform::SetTextJustify(platform::HorizJustify::Centre, platform::VertJustify::Centre);
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  platform::Rectangle(kFrameLeft, kFrameTop, kFrameRight, kFrameBottom);
  platform::SetLineStyle(platform::LineStyle::User, kDayGridPattern, platform::kNormalWidth);
  // A search shorter than a day has pages of one day (PageWidth).
  const long double label_days = grid.RangeDays >= 1 ? static_cast<long double>(grid.RangeDays) : pages.PageWidth;
  for (int i = 0; i <= 10; ++i) {
    const int x = kBarSpan * i / 10 + kBarLeft;
    platform::Line(x, kFrameBottom, x, kFrameTop);
    // Label 0 is left out because its place is taken by the DAYS text below. With a range of 50
    // days at magnification 10 the labels are 0.5 days apart.
    if (i >= 1) platform::OutTextXY(x, 205, RealText(pages.PageStart + i * label_days / (10 * pages.Magnify), 5, 2));
  }
  // Centred on (28, 205) so that the whole word stands on the screen, from
  // column 0; centred on column 2 it would begin 26 columns off the left edge.
  platform::OutTextXY(28, 205, "DAYS-->");
}

void ValueGridLine(int y, const std::string& label) {
  platform::Line(kFrameLeft, y, kFrameRight, y);
  platform::OutTextXY(19, y, label);
}

// Colour and centred justification are those DrawPeriodAxis left, so this has to be called after
// it.
void DrawValueGrid() {
  platform::SetLineStyle(platform::LineStyle::User, kValueGridPattern, platform::kNormalWidth);
  if (state.kind == SpectrumKind::Pdm) {
    for (int w = 0; w <= 10; ++w) {
      const long double tenth = w / 10.0L;
      // Theta 0 lies on the bottom of the frame and 1 on its top; 0.5 gives 195 - 90 = 105.
      ValueGridLine(kFrameBottom - Trunc(tenth * 180), RealText(tenth, 3, 1));
    }
    return;
  }
  const int32_t top = state.result.power_top;
  // A top of 0 gives no lines, and the division by it below is not reached.
  for (int32_t i = 1; i <= top; ++i) {
    const int y = kFrameBottom - Trunc(static_cast<long double>(i) / top * 180);
    // Counts the rules that ask for a line at i. A top of 3000 gives lines at 1000, 2000 and 3000,
    // a top of 50 at every 10, a top of 4 at every unit. Where two rules hold, as for i = 10 with
    // a top of 10, the same line and label are drawn twice in one place.
    const int rules = (top > 1000 && i % 1000 == 0) + (top <= 1000 && i % 100 == 0) + (top <= 100 && i % 10 == 0) +
                      (top <= 10);
    for (int k = 0; k < rules; ++k) ValueGridLine(y, IntText(i, 3));
  }
}

// A probability as text: fixed point down to 0.0001, below in powers of ten.
std::string ProbabilityText(long double p) {
  if (p >= 0.0001L) return RealText(p, 6, 4);
  // Catches 0, and NaN as well, before the logarithm, which has no finite value for them.
  if (!(p > 0)) return "< 1E-4900";
  // The floor puts the mantissa between 1 and 10: 0.000025 has a logarithm of about -4.6, so the
  // exponent is -5 and the text 2.50E-5.
  int exponent = static_cast<int>(std::floor(std::log10(p)));
  long double mantissa = p / std::pow(10.0L, exponent);
  // Rounding to two decimals can reach 10.00. For 9.997E-6 the mantissa is divided to 0.9997 and
  // the exponent raised, which prints 1.00E-5.
  if (RealText(mantissa, 4, 2) == "10.00") mantissa /= 10, ++exponent;
  return RealText(mantissa, 4, 2) + "E" + IntText(exponent);
}

// Works from the peaks in state.result, not from the file. The false-alarm column belongs to the
// power spectrum, where it needs the number of independent frequencies; theta rows have none.
void DrawPanel() {
  const bool pdm = state.kind == SpectrumKind::Pdm;
  const SpectrumResult& peaks = state.result;
  platform::SetTextJustify(platform::HorizJustify::Left, platform::VertJustify::Bottom);
  platform::SetColor(Colour::White);
  platform::OutTextXY(79, 240, pdm ? "The five deepest theta minima  (F1 = hide)"
                                   : "The five highest power peaks  (F1 = hide)");
  platform::SetColor(Colour::LightGrey);
  platform::OutTextXY(79, 260, pdm ? "     Period (days)   Theta" : "     Period (days)   Power   False-alarm probability");
  platform::SetColor(Colour::Yellow);
  if (peaks.found == 0) platform::OutTextXY(79, 276, "No minimum or peak inside the searched range");
  for (int k = 0; k < peaks.found; ++k) {
    const SpectrumPeak& peak = peaks.best[k];
    std::string row = IntText(k + 1, 3) + ".  " + RealText(peak.period, 12, 5) + "   ";
    if (pdm) {
      row += RealText(peak.value, 6, 4);
    } else {
      row += RealText(peak.value, 8, 3) + "   " +
             ProbabilityText(FalseAlarmProbability(peak.value, state.result.independent));
    }
    // Five rows end at 276 + 14 * 4 = 332, above the note at 356.
    platform::OutTextXY(79, 276 + 14 * k, row);
  }
  if (!pdm) {
    platform::SetColor(Colour::LightGrey);
    platform::OutTextXY(79, 356, "under white noise, with " + IntText(static_cast<int64_t>(state.result.independent)) +
                                     " independent frequencies");
  }
}

void DrawSpectrum() {
  platform::SetTextDirection(platform::TextDirection::Horizontal);
  BusyIndicator(true);
  KeyLegend(true, Tag());
  // Has to come before the drawing steps, which take start and width of the page from it.
  UpdateSpectrumPages(state.pages, state.result.grid);
  DrawBars();
  DrawTitles();
  DrawPeriodAxis();
  DrawValueGrid();
  // The value grid leaves a dotted style behind; later lines would inherit it.
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  if (state.panel) DrawPanel();
  BusyIndicator(false);
  KeyLegend(true, Tag());
}

bool SpectrumKey(platform::Key key) {
  if (key.ch == kEsc) return false;
  if (key.ch != 0) return true;
  switch (key.scan) {
    case KeyCode::F1:
      // The panel is drawn over the picture, so hiding it needs a cleared screen.
      platform::ClearDevice();
      state.panel = !state.panel;
      break;
    case KeyCode::F9:
    case KeyCode::F10:
      CaptureKey(key.scan == KeyCode::F9, Tag());
      break;
    default:
      // A key that changes nothing, such as PgUp on page 1, leaves the picture standing.
      if (SpectrumPageKey(state.pages, state.result.grid, key.scan)) platform::ClearDevice();
      break;
  }
  return true;
}

}  // namespace

// Magnify must be at least 1. A range of 500 days at magnification 10 gives 10 pages of 50 days,
// and page 3 starts 100 days after the shortest period. A range of 0 gives one page of one day, so
// the width is never 0 as a divisor.
void UpdateSpectrumPages(SpectrumPages& pages, const PeriodGrid& grid) {
  pages.PageWidth = grid.RangeDays / pages.Magnify;
  if (pages.PageWidth < 1) pages.PageWidth = 1;
  pages.PageCount = grid.RangeDays / pages.PageWidth;
  if (pages.PageCount < 1) pages.PageCount = 1;
  pages.PageStart = grid.Shortest + static_cast<long double>(pages.Page - 1) * pages.PageWidth;
}

bool SpectrumPageKey(SpectrumPages& pages, const PeriodGrid& grid, uint8_t scan) {
  // The limits tested below depend on the grid and the magnification, so they are brought up to
  // date first, and again at the end for the caller.
  UpdateSpectrumPages(pages, grid);
  bool changed = false;
  switch (scan) {
    case KeyCode::PageDown:
      if (pages.Page < pages.PageCount) ++pages.Page, changed = true;
      break;
    case KeyCode::PageUp:
      if (pages.Page > 1) --pages.Page, changed = true;
      break;
    case KeyCode::Home:
      if (pages.Page > 1) pages.Page = 1, changed = true;
      break;
    case KeyCode::End:
      if (pages.Page < pages.PageCount) pages.Page = static_cast<int16_t>(pages.PageCount), changed = true;
      break;
    case KeyCode::Ins:
      // A page is never narrower than a day.
      if (pages.Magnify < kMostMagnify && pages.Magnify * 10 <= grid.RangeDays) {
        // With a range of 30 days the first step to 10 is allowed and the second to 100 is
        // refused, because 100 exceeds 30.
        pages.Magnify = static_cast<int16_t>(pages.Magnify * 10);
        // Keeps the start of the page: with 500 days, page 3 of 50 days and page 21 of 5 days both
        // begin 100 days in.
        const int32_t page = (pages.Page - 1) * 10 + 1;
        // The new page count is worked out on a copy, so that the page can be held to it before it
        // is stored.
        SpectrumPages magnified = pages;
        UpdateSpectrumPages(magnified, grid);
        pages.Page = static_cast<int16_t>(page < magnified.PageCount ? page : magnified.PageCount);
        changed = true;
      }
      break;
    case KeyCode::Del:
      if (pages.Magnify > 1) {
        pages.Magnify = static_cast<int16_t>(pages.Magnify / 10);
        pages.Page = static_cast<int16_t>(pages.Page / 10 >= 1 ? pages.Page / 10 : 1);
        changed = true;
      }
      break;
    default:
      break;
  }
  UpdateSpectrumPages(pages, grid);
  return changed;
}

int ThetaBarTop(long double theta) {
  // Theta above 1 is held at the top of the frame: 1.2 gives 195 - 216 = -21, which becomes 15.
  const int32_t y = kFrameBottom - Trunc(180 * theta);
  return y < kFrameTop ? kFrameTop : y > kFrameBottom ? kFrameBottom : y;
}

int PowerBarTop(long double power, int32_t power_top) {
  // Measured down from the top: with a top of 40, a power of 10 gives 0.75 * 180 + 15 = 150, and a
  // power of 0 gives 195. The row is not held inside the frame here; DrawBars tests it.
  return Clamp32(std::trunc(std::fabs(power_top - power) / power_top * 180)) + kFrameTop;
}

void SpectrumScreen(SpectrumKind kind, const SpectrumResult& result) {
  state.kind = kind;
  // A copy, so redraws do not depend on the caller's object. Page, magnification and panel start
  // afresh at every visit.
  state.result = result;
  state.pages = SpectrumPages{};
  state.panel = false;
  UpdateSpectrumPages(state.pages, result.grid);
  try {
    RunPlotScreen({.Draw = DrawSpectrum, .Key = SpectrumKey});
  } catch (...) {
    // A quit request passes through here, and the normal erasure below would then be skipped.
    platform::EraseFile(FileName());
    throw;
  }
  ShowCursor();
  if (kind == SpectrumKind::Pdm) {
    // Starts a new line only when the cursor is not already at the beginning of one.
    if (platform::WhereX() != 1) platform::WriteLn();
    platform::WriteLn(std::string("Emptying ") + kPdmFileName);
  }
  platform::EraseFile(FileName());
}
