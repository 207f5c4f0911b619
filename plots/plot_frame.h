// What every plot screen shares: starting and leaving the graphics screen,
// the status row with the busy indicator and the date, the key legend, the
// two plot symbols, the two-panel layout, the fast single-pixel operations
// and the order of steps around the print and save keys.
#pragma once
#include <cstdint>
#include <string_view>

#include "shell/config.h"

// Screen regions of a plot screen.
constexpr int kSeparatorRow = 428;
constexpr int kStatusRow = 478;  // text bottom of the status row

// The two panels of the lightcurve and the phase plot.
constexpr int kPanelLeft = 39, kPanelRight = 609;
constexpr int kUpperTop = 15, kUpperBottom = 195;
constexpr int kLowerTop = 220, kLowerBottom = 400;
constexpr int kPanelWidth = 570, kPanelHeight = 180;


// Starts the graphics screen, cleared. A failing start writes its message on
// the text console and ends the program with exit code 0.
void StartGraphics();
// The same with another way of opening the device (tests of the failure).
void StartGraphicsWith(int (*open_graphics)());
// True when the host demands the Windows full-screen precaution, by the
// program's settings or by another copy of them (the toolbox's).
bool WindowsPrecautionNeeded();
bool WindowsPrecautionNeeded(const ConfigRecord& settings);
void WindowsPrecaution();
// Closes the graphics screen and returns to the text console as it was.
void LeaveGraphics();

// The text screen a plot's questions are asked on: cleared in light grey,
// the title and `heading` in yellow, each followed by an empty line.
void StartQuestionScreen(std::string_view heading);

// Blanks `cells` character places at (x, y) with full blocks in the
// background colour, in the current justification and direction.
void BlankText(int x, int y, int cells);
// Blanks the place, then writes `text` there in `colour`.
void OverwriteText(int x, int y, int cells, std::string_view text, int colour);

void BusyIndicator(bool busy);
void KeyLegend(bool show, std::string_view tag);

void PlotSymbol(int16_t x, int16_t y, bool negative);
// Single pixels straight into the picture, absolute screen coordinates;
// points off the screen are ignored (GetPixel gives 0 there).
void PutPixel(int16_t x, int16_t y, int colour);
int GetPixel(int16_t x, int16_t y);
// The borders of both panels.
void TwoPanelLayout();

// The print (F9) and PCX save (F10) actions, installed by the capture
// module. While one is empty, its key only runs the busy and legend steps
// around nothing.
struct CaptureActions {
  void (*Print)() = nullptr;
  void (*SavePcx)() = nullptr;
};
extern CaptureActions Capture;
// Fills the hooks (the executables install the capture module's actions).
void InstallCaptureActions(const CaptureActions& actions);

// PgDn and PgUp, and with `home_end` Home and End, on a paged screen: each
// whose condition holds clears the screen and moves the page. True when the
// key is one of them (whether or not it moved the page).
bool PagingKey(uint8_t scan, int32_t& page, int32_t page_count, bool home_end);

// The keys the lightcurve and the phase plot share: F8 clears the screen and
// turns the fainter-than estimates on or off (PlotNegative, in memory); F9
// and F10 run the capture sequence on the screen with `tag`. Other keys do
// nothing.
void NegativesAndCaptureKey(uint8_t scan, std::string_view tag);

// A short note in light red at the top of the upper panel (a failed save,
// a refused tool); it stays until the screen is next cleared.
void ShowNote(std::string_view text);
// The same in `colour`: light green for what a key did that stays on the
// page (a file written), so that it never reads as a failure.
void ShowNote(std::string_view text, int colour);
// Blanks the place of a note that ShowNote wrote with this text.
void HideNote(std::string_view text);

// A note of what a key did (a timing kept, a picture saved), in `colour` in
// the place and form of ShowNote, for about a second or until the next key
// is pressed, whichever comes first; then the picture under it is put back
// as it was. The key stays waiting.
constexpr uint32_t kPassingNoteTenths = 10;
void ShowPassingNote(std::string_view text, int colour);

// The capture sequence for F9 (print) or F10 (save) on a screen with `tag`.
void CaptureKey(bool print, std::string_view tag);

// A coordinate computed in extended precision, truncated toward zero and
// held inside the 16-bit range, so points far off the screen stay off it.
int16_t ScreenCoordinate(long double value);
