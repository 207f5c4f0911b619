// The graphics screen and plot frame shared by every plot screen.
#include "plots/plot_frame.h"

#include <algorithm>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/program.h"
#include "platform/text_screen.h"
#include "shell/config.h"
#include "shell/console.h"
#include "shell/detect.h"
#include "shell/program_state.h"


// Draws and restores the parts of the graphics screen that stand around a plot: status row, key
// legend, panel borders, symbols and short notes, and handles the keys that plots have in common.
// Text and lines go through the platform's drawing calls, which share one current colour,
// justification and line style, so routines here set what they need first and leave it changed.
// Single pixels go straight into the frame buffer and ignore that state. A capture key runs
// through CaptureKey, which recolours the title, hides the legend, calls the installed hook and
// then brings both back.
CaptureActions Capture = {};

// Replaces both hooks at once, so a field left null in `actions` also empties a hook installed
// earlier.
void InstallCaptureActions(const CaptureActions& actions) { Capture = actions; }

namespace {

// Notes and grid labels leave centred justification behind, so status row and legend text must
// come through here first or it would land shifted.
void LeftBottomText() {
  platform::SetTextDirection(platform::TextDirection::Horizontal);
  platform::SetTextJustify(platform::HorizJustify::Left, platform::VertJustify::Bottom);
}

std::string DateAndTime() {
  const platform::DateTime now = platform::LocalNow();
  // A month outside 1 to 12 falls back to 1, which keeps the index into MonthNames in range.
  const int month = now.month >= 1 && now.month <= 12 ? now.month : 1;
  return IntText(now.year, 4) + " " + MonthNames[month] + " " + TwoDigitText(now.day) + "  " +
         TwoDigitText(now.hour) + ":" + TwoDigitText(now.minute);
}

void Text(int x, int y, std::string_view text) { platform::OutTextXY(x, y, text); }

}  // namespace

int16_t ScreenCoordinate(long double value) {
  // The test is negated because every comparison with NaN is false; written as value <= -32768 it
  // would let NaN through to the cast. Ordinary values such as 40000 end at 32767, while -0.7
  // truncates to 0 and so does land on the screen.
  if (!(value > -32768.0L)) return -32768;  // also NaN
  if (value > 32767.0L) return 32767;
  return static_cast<int16_t>(value);  // truncates toward zero
}

// Leaves the background colour current, so a caller must set a colour before drawing anything
// visible. A count of zero or less draws an empty string.
void BlankText(int x, int y, int cells) {
  platform::SetColor(platform::GetBkColor());
  platform::OutTextXY(x, y, std::string(static_cast<size_t>(cells > 0 ? cells : 0), static_cast<char>(kFullBlock)));
}

// `cells` may exceed the length of `text`, which clears the rest of a longer text written there
// before.
void OverwriteText(int x, int y, int cells, std::string_view text, int colour) {
  BlankText(x, y, cells);
  platform::SetColor(colour);
  platform::OutTextXY(x, y, text);
}

// Pause counts in tenths of a second, so the message stays readable for about 4.5 seconds before
// the program ends.
void StartGraphicsWith(int (*open_graphics)()) {
  // The drawing device is built into the program, so there is no driver to
  // register; only the start itself can fail.
  const int code = open_graphics();
  if (code == platform::kGraphicsOk) return;
  platform::WriteLn("Graphics startup error : " + platform::GraphErrorMessage(code));
  platform::TextColor(Colour::Red);
  platform::WriteLn("Program aborted, returning to Operating System....");
  Pause(45);
  platform::EndProgram(0);
}

void StartGraphics() { StartGraphicsWith(platform::OpenGraphics); }

bool WindowsPrecautionNeeded() { return WindowsPrecautionNeeded(ProgramConfig); }

// Both conditions must hold, and the setting counts only as a capital Y.
bool WindowsPrecautionNeeded(const ConfigRecord& settings) {
  return OsDescription.find("Windows 3.1") != std::string::npos && settings.WindowsFullScreen == 'Y';
}

// Leaves an empty screen after about 1.6 seconds of waiting, so it has to run before the page is
// drawn.
void WindowsPrecaution() {
  platform::ClearDevice();
  Pause(6);
  SetHostFocus();
  Pause(10);
  platform::ClearDevice();
}

void LeaveGraphics() { platform::CloseGraphics(); }

void StartQuestionScreen(std::string_view heading) {
  // The colours come before ClrScr because clearing fills the screen with the current text
  // background.
  platform::TextBackground(Colour::LightGrey);
  platform::TextColor(Colour::Yellow);
  platform::ClrScr();
  platform::WriteLn(TitleText.Title);
  platform::WriteLn();
  platform::WriteLn(std::string(heading));
  platform::WriteLn();
}

// Rewrites the same title in the same place, so only its colour changes and no blanking is needed.
void BusyIndicator(bool busy) {
  LeftBottomText();
  platform::SetColor(busy ? Colour::LightRed : Colour::LightGreen);
  Text(20, kStatusRow, TitleText.Title);
}

// With `show` false the same texts and lines are drawn again in the background colour, which
// erases them exactly. Any position or condition must therefore stay identical for both values, or
// remnants remain. The date, the symbol samples and the separator are drawn either way.
void KeyLegend(bool show, std::string_view tag) {
  LeftBottomText();
  OverwriteText(160, kStatusRow, 19, DateAndTime(), Colour::Yellow);

  const int legend = show ? Colour::LightCyan : platform::GetBkColor();
  // OverwriteText has just left yellow as the current colour.
  platform::SetColor(legend);
  if (tag != "O-C") Text(1, 439, " INS/ DEL = magnify");
  Text(1, 449, "PGUP/PGDN = page -/+");
  Text(1, 459, "HOME/ END = page 1/N");
  Text(1, 469, "ESC = main menu");
  Text(520, 459, " F9 = print");
  Text(520, 469, "F10 = PCX");

  if (tag == "lightcurve") {
    Text(190, 439, " F1 = identify obs");
    Text(190, 449, "^F1 = ignore obs");
    // The arrows are lines, so a dotted style left by a page's grid would break them up, and would
    // also keep them from being erased completely.
    platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
    platform::Line(190, 455, 200, 455), platform::Line(190, 455, 194, 451), platform::Line(190, 455, 194, 459);  // left
    platform::Line(205, 455, 215, 455), platform::Line(215, 455, 211, 451), platform::Line(215, 455, 211, 459);  // right
    platform::Line(225, 451, 225, 459), platform::Line(225, 451, 221, 455), platform::Line(225, 451, 229, 455);  // up
    platform::Line(235, 451, 235, 459), platform::Line(235, 459, 231, 455), platform::Line(235, 459, 239, 455);  // down
    Text(190, 469, "move identifier");
    Text(360, 439, "F2 = pick obs");
    Text(360, 449, "F6 = pick page");
    Text(360, 459, "F3 = find max/min");
    Text(360, 469, "F4 = add to O-C");
    Text(520, 439, " F7 = UT labels");
  }
  if (tag == "pdm" || tag == "dft") Text(520, 449, " F8 = CSV file");
  if (tag == "O-C") {
    Text(190, 439, " F1 = ephemeris");
    Text(190, 449, " F2 = quadratic term");
    Text(190, 459, " F3 = take the fit");
  }
  if (tag == "lightcurve" || tag == "phaseplot") {
    Text(520, 449, " F8 = negatives");
    // The symbol samples stay whatever the legend does.
    platform::SetColor(Colour::LightCyan);
    Text(410, kStatusRow, "estimate");
    PlotSymbol(400, 473, false);
    // The sample appears only while negatives are plotted; it is not erased here, but the F8 key
    // clears the whole screen before switching.
    if (PlotsNegatives()) {
      platform::SetColor(Colour::LightCyan);
      Text(510, kStatusRow, "negative");
      PlotSymbol(500, 473, true);
    }
  }
  platform::SetColor(Colour::White);
  // The phase plot's grid leaves a dotted user style, and the legend is redrawn after it around a
  // capture.
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kNormalWidth);
  platform::Line(0, kSeparatorRow, 639, kSeparatorRow);
}

void PutPixel(int16_t x, int16_t y, int colour) {
  if (x < 0 || y < 0 || x >= platform::kScreenWidth || y >= platform::kScreenHeight) return;
  // Only the low four bits of the colour are kept, so 16 becomes 0.
  platform::FrameBuffer()[y * platform::kScreenWidth + x] = static_cast<uint8_t>(colour & 15);
  platform::MarkFrameChanged();
}

int GetPixel(int16_t x, int16_t y) {
  if (x < 0 || y < 0 || x >= platform::kScreenWidth || y >= platform::kScreenHeight) return 0;
  return platform::FrameBuffer()[y * platform::kScreenWidth + x];
}

// An estimate is a plus of five yellow pixels centred on (x, y); a negative is a green V of five
// pixels with its tip there. Each pixel is tested separately, so a symbol at the screen's edge is
// cut off rather than dropped.
void PlotSymbol(int16_t x, int16_t y, bool negative) {
  // Coordinates near the 16-bit limits are off the screen anyway; the sums
  // are made in int so they cannot wrap onto it.
  auto put = [](int px, int py, int colour) {
    if (px < 0 || py < 0 || px >= platform::kScreenWidth || py >= platform::kScreenHeight) return;
    PutPixel(static_cast<int16_t>(px), static_cast<int16_t>(py), colour);
  };
  if (!negative) {
    put(x - 1, y, Colour::Yellow), put(x, y, Colour::Yellow), put(x + 1, y, Colour::Yellow);
    put(x, y - 1, Colour::Yellow), put(x, y + 1, Colour::Yellow);
  } else {
    put(x - 2, y - 2, Colour::LightGreen), put(x - 1, y - 1, Colour::LightGreen), put(x, y, Colour::LightGreen);
    put(x + 1, y - 1, Colour::LightGreen), put(x + 2, y - 2, Colour::LightGreen);
  }
}

// Drawn pixel by pixel, so the borders come out solid whatever line style the grid left, and they
// cover points or grid lines lying on them.
void TwoPanelLayout() {
  for (int16_t x = kPanelLeft; x <= kPanelRight; ++x) {
    PutPixel(x, kUpperTop, Colour::LightGrey), PutPixel(x, kUpperBottom, Colour::LightGrey);
    PutPixel(x, kLowerTop, Colour::LightGrey), PutPixel(x, kLowerBottom, Colour::LightGrey);
  }
  for (int16_t y = kUpperTop; y <= kUpperBottom; ++y)
    PutPixel(kPanelLeft, y, Colour::LightGrey), PutPixel(kPanelRight, y, Colour::LightGrey);
  for (int16_t y = kLowerTop; y <= kLowerBottom; ++y)
    PutPixel(kPanelLeft, y, Colour::LightGrey), PutPixel(kPanelRight, y, Colour::LightGrey);
}

// The target page is chosen first and the screen is cleared only for a real move. PgDn on page 10
// of 10 returns true with picture and page untouched; Home with `home_end` false returns false,
// leaving the key to the caller.
bool PagingKey(uint8_t scan, int32_t& page, int32_t page_count, bool home_end) {
  int32_t to = page;
  if (scan == KeyCode::PageDown && page < page_count) to = page + 1;
  else if (scan == KeyCode::PageUp && page > 1) to = page - 1;
  else if (home_end && scan == KeyCode::Home && page > 1) to = 1;
  else if (home_end && scan == KeyCode::End && page < page_count) to = page_count;
  else return scan == KeyCode::PageDown || scan == KeyCode::PageUp ||
              (home_end && (scan == KeyCode::Home || scan == KeyCode::End));
  platform::ClearDevice();
  page = to;
  return true;
}

void NegativesAndCaptureKey(uint8_t scan, std::string_view tag) {
  if (scan == KeyCode::F8) {
    // A page is drawn over what is on the screen, so without clearing, negatives just switched off
    // would remain visible.
    platform::ClearDevice();
    TogglePlotNegative();
  } else if (scan == KeyCode::F9 || scan == KeyCode::F10) {
    CaptureKey(scan == KeyCode::F9, tag);
  }
}

namespace {

// The notes' place: centred on (324, 35), one text row of 8 pixels.
constexpr int kNoteX = 324, kNoteY = 35;
// Rows 31 to 38. ShowPassingNote saves exactly these, so they must cover the full height of what
// DrawNote writes.
constexpr int kNoteTop = kNoteY - 4, kNoteRows = 8;

void DrawNote(std::string_view text, int colour) {
  platform::SetTextDirection(platform::TextDirection::Horizontal);
  platform::SetTextJustify(platform::HorizJustify::Centre, platform::VertJustify::Centre);
  // The two extra cells leave one blank cell on each side of the centred text; HideNote must use
  // the same width.
  OverwriteText(kNoteX, kNoteY, static_cast<int>(text.size()) + 2, text, colour);
}

}  // namespace

void ShowNote(std::string_view text) { DrawNote(text, Colour::LightRed); }
void ShowNote(std::string_view text, int colour) { DrawNote(text, colour); }

// If a key is already waiting on entry, the loop does not run and the picture is put back at once.
void ShowPassingNote(std::string_view text, int colour) {
  // The note's rows are kept whole and put back, so whatever it covered (a
  // fit's result among it) is there again.
  uint8_t* frame = platform::FrameBuffer();
  uint8_t* rows = frame + static_cast<size_t>(kNoteTop) * platform::kScreenWidth;
  // A copy of the full screen width, so the length of the text does not matter to the restoring.
  const std::string kept(reinterpret_cast<const char*>(rows), static_cast<size_t>(kNoteRows) * platform::kScreenWidth);
  DrawNote(text, colour);
  // Tenth by tenth, so that a key typed meanwhile ends the note at once.
  for (uint32_t tenths = 0; tenths < kPassingNoteTenths && !KeyPressed(); ++tenths) Pause(1);
  std::copy(kept.begin(), kept.end(), rows);
  // The copy writes to the frame buffer directly, past PutPixel, so the change has to be reported
  // here.
  platform::MarkFrameChanged();
}

// Only the length of `text` matters. The place is left in the background colour; what the note
// covered does not come back.
void HideNote(std::string_view text) {
  platform::SetTextDirection(platform::TextDirection::Horizontal);
  platform::SetTextJustify(platform::HorizJustify::Centre, platform::VertJustify::Centre);
  BlankText(324, 35, static_cast<int>(text.size()) + 2);
}

// The legend is erased before the hook runs and redrawn after it, so the key help is off the
// screen during the capture while the date and symbol samples stay. The page itself is not
// redrawn.
void CaptureKey(bool print, std::string_view tag) {
  BusyIndicator(true);
  KeyLegend(false, tag);
  void (*action)() = print ? Capture.Print : Capture.SavePcx;
  if (action != nullptr) action();
  BusyIndicator(false);
  KeyLegend(true, tag);
}
