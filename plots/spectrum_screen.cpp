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
#include "plots/star_file_name.h"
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

constexpr int kLabelGap = 56;  // the least distance of two period labels, in pixels
constexpr int kDaysWordRight = 56;  // "DAYS-->" centred on (28, 205) ends here; the first label keeps a blank after it

static struct {
  SpectrumKind kind = SpectrumKind::Pdm;
  SpectrumResult result;
  SpectrumPages pages;
  bool panel = false;
  std::string note;  // what F8 wrote, shown until the next key
  int note_colour = Colour::LightRed;  // light green when the files were written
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

// The bars of the page. A column of the DFT shows the highest power of its
// trial periods (their bars drawn over each other); a column of the PDM
// shows the smallest theta of its trial periods, so the deepest minimum is
// never hidden behind a taller neighbour.
void DrawBars() {
  const PeriodGrid& grid = state.result.grid;
  const SpectrumPages& pages = state.pages;
  const bool pdm = state.kind == SpectrumKind::Pdm;
  platform::SetColor(Colour::LightBlue);
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  constexpr int kColumns = kBarRight - kBarLeft + 1;
  long double lowest[kColumns];
  bool taken[kColumns] = {};
  ReadResultFile([&](int32_t i, long double value) {
    if (i > grid.IntervalCount) return;
    const long double period = TrialPeriod(grid, i);
    const int32_t x = Clamp32(std::trunc((period - pages.PageStart) * kBarSpan / pages.PageWidth)) + kBarLeft;
    if (x < kBarLeft || x > kBarRight) return;
    if (pdm) {
      const int column = x - kBarLeft;
      if (!taken[column] || value < lowest[column]) lowest[column] = value, taken[column] = true;
      return;
    }
    const int y = PowerBarTop(value, state.result.power_top);
    if (y >= kFrameTop && y <= kFrameBottom) platform::Line(x, y, x, kFrameBottom);
  });
  if (!pdm) return;
  for (int column = 0; column < kColumns; ++column)
    if (taken[column]) platform::Line(column + kBarLeft, ThetaBarTop(lowest[column]), column + kBarLeft, kFrameBottom);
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
  const SpectrumPages& pages = state.pages;
  platform::SetColor(Colour::LightGrey);
  platform::SetTextJustify(platform::HorizJustify::Centre, platform::VertJustify::Centre);
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  platform::Rectangle(kFrameLeft, kFrameTop, kFrameRight, kFrameBottom);
  platform::SetLineStyle(platform::LineStyle::User, kDayGridPattern, platform::kNormalWidth);
  const PeriodLabels labels = PeriodAxisLabels(pages.PageStart, pages.PageWidth);
  for (int i = 0; i <= 10; ++i) {
    const int x = kBarSpan * i / 10 + kBarLeft;
    platform::Line(x, kFrameBottom, x, kFrameTop);
    if (i >= 1 && !labels.text[i].empty()) platform::OutTextXY(x, 205, labels.text[i]);
  }
  // Centred on (28, 205) so that the whole word stands on the screen, from
  // column 0; centred on column 2 it would begin 26 columns off the left edge.
  platform::OutTextXY(28, 205, "DAYS-->");
}

void ValueGridLine(int y, const std::string& label) {
  platform::Line(kFrameLeft, y, kFrameRight, y);
  platform::OutTextXY(19, y, label);
}

void DrawValueGrid() {
  platform::SetLineStyle(platform::LineStyle::User, kValueGridPattern, platform::kNormalWidth);
  if (state.kind == SpectrumKind::Pdm) {
    for (int w = 0; w <= 10; ++w) {
      const long double tenth = w / 10.0L;
      ValueGridLine(kFrameBottom - Trunc(tenth * 180), RealText(tenth, 3, 1));
    }
    return;
  }
  const int32_t top = state.result.power_top;
  for (const int32_t i : PowerGridLines(top))
    ValueGridLine(kFrameBottom - Trunc(static_cast<long double>(i) / top * 180), PowerGridLabel(i, top));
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

// Writes a whole file under its name in one step (a temporary put in place
// of it; a link of that name is replaced, never followed). 0, or the error.
int WriteWholeFile(const std::string& name, const std::string& text) {
  platform::BinaryFile file;
  if (!platform::OpenBinaryFile(file, name, platform::FileMode::Replace)) return file.error;
  if (!platform::WriteBlock(file, text)) {
    const int error = file.error;
    platform::AbandonBinaryFile(file);
    return error;
  }
  return platform::CloseBinaryFile(file) ? 0 : file.error;
}

std::string CsvNumber(long double value, int decimals) { return RealText(value, 1, decimals); }

// F8: the spectrum as CSV, one line a trial period (period in days,
// frequency in cycles a day, theta or power as the result file holds it),
// and the F1 panel's best periods in a second file. The note says what
// was written, or what failed.
void SaveSpectrumCsv() {
  const bool pdm = state.kind == SpectrumKind::Pdm;
  const int decimals = pdm ? 4 : 3;
  const PeriodGrid& grid = state.result.grid;
  std::string spectrum = pdm ? "period,frequency,theta\r\n" : "period,frequency,power\r\n";
  int32_t lines = 0;
  ReadResultFile([&](int32_t i, long double value) {
    if (i > grid.IntervalCount) return;
    const long double period = TrialPeriod(grid, i);
    spectrum += CsvNumber(period, 10) + "," + CsvNumber(1 / period, 10) + "," + CsvNumber(value, decimals) + "\r\n";
    ++lines;
  });
  std::string best = pdm ? "rank,period,frequency,theta\r\n" : "rank,period,frequency,power,false_alarm_probability\r\n";
  for (int k = 0; k < state.result.found; ++k) {
    const SpectrumPeak& peak = state.result.best[k];
    best += IntText(k + 1) + "," + CsvNumber(peak.period, 10) + "," + CsvNumber(1 / peak.period, 10) + "," +
            CsvNumber(peak.value, decimals);
    if (!pdm) {
      std::string probability = ExpText(FalseAlarmProbability(peak.value, state.result.independent));
      if (!probability.empty() && probability.front() == ' ') probability.erase(0, 1);
      best += "," + probability;
    }
    best += "\r\n";
  }
  const std::string name = SpectrumCsvName(state.kind, StarQuery.StarName, false);
  const std::string best_name = SpectrumCsvName(state.kind, StarQuery.StarName, true);
  int error = WriteWholeFile(name, spectrum);
  const std::string failed = error != 0 ? name : best_name;
  if (error == 0) error = WriteWholeFile(best_name, best);
  state.note_colour = error != 0 ? Colour::LightRed : Colour::LightGreen;
  if (error != 0) {
    state.note = "Cannot write " + failed + ": " + platform::ErrorText(error);
  } else {
    state.note = "Wrote " + name + " (" + IntText(lines) + " periods) and " + best_name;
    if (state.note.size() > 68) state.note = "Wrote " + name + " and " + best_name;
  }
  if (state.note.size() > 68) state.note.resize(68);
}

void DrawSpectrum() {
  platform::SetTextDirection(platform::TextDirection::Horizontal);
  BusyIndicator(true);
  KeyLegend(true, Tag());
  UpdateSpectrumPages(state.pages, state.result.grid);
  DrawBars();
  DrawTitles();
  DrawPeriodAxis();
  DrawValueGrid();
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  if (state.panel) DrawPanel();
  if (!state.note.empty()) ShowNote(state.note, state.note_colour);
  BusyIndicator(false);
  KeyLegend(true, Tag());
}

bool SpectrumKey(platform::Key key) {
  if (key.ch == kEsc) return false;
  if (!state.note.empty()) {
    // The note goes, and the page is whole again before the key acts (a
    // picture saved now must not hold the hole where the note stood).
    HideNote(state.note);
    state.note.clear();
    DrawSpectrum();
  }
  if (key.ch != 0) return true;
  switch (key.scan) {
    case KeyCode::F8:
      platform::ClearDevice();
      SaveSpectrumCsv();
      break;
    case KeyCode::F1:
      platform::ClearDevice();
      state.panel = !state.panel;
      break;
    case KeyCode::F9:
    case KeyCode::F10:
      CaptureKey(key.scan == KeyCode::F9, Tag());
      break;
    default:
      if (SpectrumPageKey(state.pages, state.result.grid, key.scan)) platform::ClearDevice();
      break;
  }
  return true;
}

}  // namespace

void UpdateSpectrumPages(SpectrumPages& pages, const PeriodGrid& grid) {
  if (WholeDayRange(grid) && (grid.Range < 1 || pages.Magnify <= grid.Range)) {
    const int32_t days = Trunc(grid.Range);
    int32_t width = days / pages.Magnify;
    if (width < 1) width = 1;
    pages.PageWidth = width;
    // As many pages as the whole range takes; the last may reach beyond it.
    pages.PageCount = (days + width - 1) / width;
  } else {
    pages.PageWidth = grid.Range / pages.Magnify;
    pages.PageCount = pages.Magnify;
  }
  if (pages.PageCount < 1) pages.PageCount = 1;
  pages.PageStart = grid.Shortest + static_cast<long double>(pages.Page - 1) * pages.PageWidth;
}

bool SpectrumPageKey(SpectrumPages& pages, const PeriodGrid& grid, uint8_t scan) {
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
      if (pages.Magnify < kMostMagnify && grid.Range > 0) {
        pages.Magnify = static_cast<int16_t>(pages.Magnify * 10);
        const int32_t page = (pages.Page - 1) * 10 + 1;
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

PeriodLabels PeriodAxisLabels(long double page_start, long double page_width) {
  const long double step = page_width / 10;
  // The decimals that tell neighbouring labels apart, and those written.
  int needed = 0;
  for (long double unit = 1; needed < 12 && step < unit * (1 - 1e-9L); unit /= 10) ++needed;
  // At least 2 decimals, and up to two more where they write every label
  // exactly (a spacing of 0.025 days as 0.075, 0.100, ...).
  const auto exact = [&](int decimals) {
    const long double scale = std::pow(10.0L, decimals);
    for (int i = 1; i <= 10; ++i) {
      const long double v = (page_start + (i * page_width) / 10) * scale;
      if (std::fabs(v - std::round(v)) > 1e-6L * (1 + std::fabs(v) * 1e-9L)) return false;
    }
    return true;
  };
  int most = needed > 2 ? needed : 2;
  for (int more = 0; more <= 2; ++more)
    if (exact(most + more)) {
      most += more;
      break;
    }
  // Labels at the tenths first, first + every, ...; true when they keep a
  // blank between them and the first one stays clear of "DAYS-->".
  const auto texts = [&](int decimals, int every, int first, PeriodLabels& labels) {
    bool fit = true;
    int leftmost = 0;
    for (int i = 1; i <= 10; ++i) {
      labels.text[i].clear();
      if (i < first || (i - first) % every != 0) continue;
      labels.text[i] = RealText(page_start + (i * page_width) / 10, 5, decimals);
      const int cells = static_cast<int>(labels.text[i].size());
      if (leftmost == 0) leftmost = i;
      const int x = kBarSpan * i / 10 + kBarLeft;
      fit = fit && 8 * (cells + 1) <= every * kLabelGap && (i > leftmost || x - 4 * cells >= kDaysWordRight + 8);
    }
    return fit;
  };
  PeriodLabels labels;
  // Labels that write their grid lines' periods exactly come first, every
  // second one if need be; a label rounded to fewer decimals (0.0502 under
  // the line of 0.05025) only where no exact set fits.
  for (bool exact_only : {true, false})
    for (int every : {1, 2})
      for (int decimals = most; decimals >= needed; --decimals)
        if ((!exact_only || decimals == most || exact(decimals)) && texts(decimals, every, 1, labels)) return labels;
  if (!texts(needed, 2, 1, labels)) texts(needed, 2, 2, labels);
  return labels;
}

namespace {

constexpr int32_t kReadablePowerTop = 20000;  // the four rules give at most 20 lines up to here

// Above kReadablePowerTop: the step of 1, 2 or 5 times a power of ten, from
// 1000 on, that gives at most 20 lines.
int64_t PowerGridStep(int32_t power_top) {
  constexpr int64_t kMostLines = 20;
  for (int64_t unit = 1000;; unit *= 10)
    for (const int64_t multiple : {1, 2, 5})
      if (multiple * unit * kMostLines >= power_top) return multiple * unit;
}

}  // namespace

std::vector<int32_t> PowerGridLines(int32_t power_top) {
  std::vector<int32_t> lines;
  if (power_top <= kReadablePowerTop) {
    for (int32_t i = 1; i <= power_top; ++i) {
      const int rules = (power_top > 1000 && i % 1000 == 0) + (power_top <= 1000 && i % 100 == 0) +
                        (power_top <= 100 && i % 10 == 0) + (power_top <= 10);
      for (int k = 0; k < rules; ++k) lines.push_back(i);
    }
    return lines;
  }
  const int64_t step = PowerGridStep(power_top);
  for (int64_t i = step; i <= power_top; i += step) lines.push_back(static_cast<int32_t>(i));
  return lines;
}

std::string PowerGridLabel(int32_t power, int32_t power_top) {
  if (power_top <= kReadablePowerTop) return IntText(power, 3);
  // Thousands, millions or billions below 1000 of their unit: at most 4
  // characters, exact for the lines of PowerGridStep (whole thousands, and
  // a tenth of the unit or more above).
  const int64_t unit = power < 1000000 ? 1000 : power < 1000000000 ? 1000000 : 1000000000;
  const char* suffix = unit == 1000 ? "k" : unit == 1000000 ? "M" : "G";
  std::string number = power % unit == 0 ? IntText(power / unit) : RealText(static_cast<long double>(power) / unit, 1, 1);
  if (number.size() < 2) number.insert(0, 2 - number.size(), ' ');
  return number + suffix;
}

std::string ProbabilityText(long double p) {
  if (p >= 0.0001L) return RealText(p, 6, 4);
  if (!(p >= 1e-99L)) return "< 1E-99";
  int exponent = static_cast<int>(std::floor(std::log10(p)));
  long double mantissa = p / std::pow(10.0L, exponent);
  if (RealText(mantissa, 4, 2) == "10.00") mantissa /= 10, ++exponent;
  return RealText(mantissa, 4, 2) + "E" + IntText(exponent);
}

std::string SpectrumCsvName(SpectrumKind kind, const std::string& star, bool best) {
  return StarFileStem(star) + (kind == SpectrumKind::Pdm ? "-pdm" : "-dft") + (best ? "-best.csv" : ".csv");
}

void SpectrumScreen(SpectrumKind kind, const SpectrumResult& result) {
  state.kind = kind;
  state.result = result;
  state.pages = SpectrumPages{};
  state.panel = false;
  state.note.clear();
  UpdateSpectrumPages(state.pages, result.grid);
  try {
    RunPlotScreen({.Draw = DrawSpectrum, .Key = SpectrumKey});
  } catch (...) {
    platform::EraseFile(FileName());
    throw;
  }
  ShowCursor();
  if (kind == SpectrumKind::Pdm) {
    if (platform::WhereX() != 1) platform::WriteLn();
    platform::WriteLn(std::string("Emptying ") + kPdmFileName);
  }
  platform::EraseFile(FileName());
}
