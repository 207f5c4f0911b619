// The VSNET chart viewer of the toolbox.
#include "toolbox/chart_viewer.h"

#include <string>
#include <vector>

#include "astro/calendar.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/text_file.h"
#include "platform/text_screen.h"
#include "plots/plot_frame.h"
#include "plots/plot_screen.h"
#include "shell/console.h"
#include "toolbox/chart.h"
#include "toolbox/toolbox.h"

namespace {

// Asks for a chart file, reads it whole and shows it on the graphics screen until ESC. ChartViewer
// fills the shared state first, because the callbacks it hands to RunPlotScreen take the chart
// from there. The screen itself serves as working memory: star marks go first, labels are then
// placed by reading back the pixels, and the legend comes after them to cover what ran into the
// margins.
constexpr int kBackground = 0;

static struct {
  std::string file_name;
  Chart chart;
} state = {};

int ScreenPixel(int x, int y) { return GetPixel(static_cast<int16_t>(x), static_cast<int16_t>(y)); }

// While busy, the same hint strings are written in the background colour, which rubs out the
// earlier ones pixel for pixel.
void KeyStrip(bool busy) {
  platform::SetColor(15);
  platform::Line(0, 425, 160, 425);
  const platform::DateTime now = platform::LocalNow();
  platform::SetColor(kBackground);
  platform::OutTextXY(1, 475, std::string(19, static_cast<char>(kFullBlock)));
  platform::SetColor(Colour::Yellow);
  platform::OutTextXY(1, 475, IntText(now.year, 4) + " " + MonthNames[now.month] + " " + TwoDigitText(now.day) +
                                  "  " + TwoDigitText(now.hour) + ":" + TwoDigitText(now.minute));
  platform::SetColor(busy ? Colour::LightRed : Colour::LightGreen);
  platform::OutTextXY(1, 465, Toolbox.Title);
  platform::SetColor(busy ? kBackground : Colour::LightCyan);
  platform::OutTextXY(10, 435, " F9 - print");
  platform::OutTextXY(10, 445, "F10 - PCX");
  platform::OutTextXY(10, 455, "ESC - menu");
}

// Needs the star marks on the screen already, since crowding is measured through ScreenPixel. The
// leader line is in colour 15, so later labels count its pixels like a star's.
void PlaceLabel(const ChartStar& star) {
  const std::string text = LabelText(star);
  const int n = static_cast<int>(text.size());
  const int x = ChartX(star.x), y = ChartY(star.y);
  const LabelPlace place = ChooseLabelPlace(x, y, StarRadius(star.m, false), n, ScreenPixel);
  if (!LabelShown(place, !star.name.empty(), ToolboxConfig.ChartLabelLimit)) return;
  platform::SetColor(kBackground);
  // Clears an 8-pixel cell per character, 40 pixels for a text of 5, so that marks beneath do not
  // show through.
  for (int i = 0; i < n; ++i) platform::OutTextXY(place.lx + 8 * i, place.ly, std::string(1, static_cast<char>(kFullBlock)));
  platform::SetColor(Colour::LightCyan);
  platform::OutTextXY(place.lx, place.ly, text);
  platform::SetColor(15);
  platform::Line(x, y, place.end_x, place.end_y);
}

void Legend() {
  platform::SetFillColor(kBackground);
  // The two bars erase marks and labels that strayed into the left 160 columns or the top 31 rows.
  // The key strip goes too, so DrawChart draws it again afterwards.
  platform::Bar(0, 0, 159, 479);
  platform::Bar(0, 0, 639, 30);
  platform::SetColor(15);
  platform::SetFillColor(15);
  platform::Rectangle(160, 10, 639, 479);
  platform::OutTextXY(163, 20, state.chart.title1);
  platform::OutTextXY(163, 30, state.chart.title2);
  platform::OutTextXY(1, 30, "VSNET starchart");
  platform::OutTextXY(10, 9, "File name : " + state.file_name);
  platform::OutTextXY(1, 45, "Mags to \xF1 0.01");
  platform::OutTextXY(1, 60, "Overexposed images");
  platform::OutTextXY(1, 70, "are charted as");
  platform::OutTextXY(1, 80, "unfilled circles.");
  if (state.chart.skipped > 0) {
    platform::SetColor(Colour::LightRed);
    platform::OutTextXY(1, 95, IntText(state.chart.skipped) + (state.chart.skipped == 1 ? " line skipped" : " lines skipped"));
    platform::SetColor(15);
  }
  const ScaleBar bar = ChartScaleBar(ToolboxConfig.VsnetChartScale);
  if (bar.length > 0) {
    // At the longest length, 144, the foot is at row 424, just above the key strip's line at 425.
    const int top = kScaleBarTop, bottom = kScaleBarTop + bar.length;
    platform::Line(5, top, 5, bottom);
    platform::Line(0, top, 10, top);
    platform::Line(0, bottom, 10, bottom);
    platform::OutTextXY(8, bar.length / 2 + 285, bar.arcminutes ? "60' arc" : "60\" arc");
  }
  platform::OutTextXY(60, 105, "magnitudes");
  // Magnitude 5 gets radius 15 at row 130; the last step gets radius 1 at row 410, captioned <18.
  for (int b = 5; b <= 19; ++b) {
    platform::FillCircle(90, 20 * b + 30, 20 - b);
    platform::OutTextXY(110, 20 * b + 35, b == 19 ? std::string("<18") : " " + IntText(b, 2));
  }
}

void DrawChart() {
  platform::SetTextJustify(platform::HorizJustify::Left, platform::VertJustify::Bottom);
  platform::SetTextDirection(platform::TextDirection::Horizontal);
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  platform::SetColor(15);
  platform::SetFillColor(15);
  KeyStrip(true);
  for (const ChartStar& star : state.chart.stars) {
    const int y = ChartY(star.y);
    if (y <= 20) continue;
    platform::SetColor(15);
    if (star.flag == 1)
      platform::Circle(ChartX(star.x), y, StarRadius(star.m, true));
    else
      platform::FillCircle(ChartX(star.x), y, StarRadius(star.m, true));
  }
  // Named stars choose first; the unnamed then fit around them and may be dropped when crowded.
  for (const ChartStar& star : state.chart.stars)
    if (!star.name.empty()) PlaceLabel(star);
  for (const ChartStar& star : state.chart.stars)
    if (star.name.empty()) PlaceLabel(star);
  Legend();
  KeyStrip(false);
}

// False ends the plot screen. The key is also kept in Toolbox, where ToolboxMenu finds an ESC and
// ends the visit.
bool ChartKey(platform::Key key) {
  Toolbox.LastKey = key.ch;
  Toolbox.LastScan = key.scan;
  if (key.ch == kEsc) return false;
  if (key.ch == 0 && (key.scan == KeyCode::F9 || key.scan == KeyCode::F10)) {
    // Hides the hints before the screen is copied, so that the print or picture does not carry
    // them.
    KeyStrip(true);
    if (key.scan == KeyCode::F9)
      ToolboxPrint();
    else
      ToolboxSavePcx();
    KeyStrip(false);
  }
  return true;
}

bool ReadChartFile(const std::string& name, Chart& chart) {
  platform::TextFile file;
  if (!platform::OpenTextFile(file, name)) return false;
  std::vector<std::string> lines;
  std::string_view line;
  while (platform::ReadTextLine(file, line)) lines.emplace_back(line);
  // Reading also stops at an error, so this tells a complete file from a broken one; chart is left
  // as it was on failure.
  const bool read_well = file.io_error == 0;
  platform::CloseTextFile(file);
  if (read_well) chart = ReadChartLines(lines);
  return read_well;
}

void ChartScreen() {
  UtilityHeader("  VSNET CCD chart display");
  FileIntroduction();
  platform::WriteLn("You may use DOS wildcards in file names.");
}

}  // namespace

void ChartViewer() {
  const std::string name = AskExistingFile("file name ? ", false, ChartScreen);
  if (name.empty()) return;
  platform::GotoXY(5, 25);
  platform::ClrEol();
  state = {};
  state.file_name = name;
  if (!ReadChartFile(name, state.chart)) {
    ShowRefusal(1, 10, "   The chart file " + name + " could not be read.", 25);
    return;
  }
  RunPlotScreen({.Enter = DrawChart, .Key = ChartKey});
}
