// The 640 x 480, 16-colour graphics device. The picture is one byte of
// colour number (0-15) per pixel, kept in memory; back ends present it and
// screen dumps read it. (0, 0) is the top left, x to the right, y down.
//
// Drawing follows the classic PC graphics library: a current drawing colour,
// background colour, line style, fill colour, text justification and
// direction, a current position, and a viewport. Coordinates given to the
// drawing operations are relative to the viewport's top left corner; with
// clipping on, nothing is drawn outside the viewport. Whatever the viewport,
// nothing is ever drawn outside the screen. Coordinates are plain ints, so
// points far outside the screen are simply clipped.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

enum class DisplayMode { Text, Graphics };
DisplayMode CurrentDisplayMode();

// Error codes of the graphics system (0 = no error).
constexpr int kGraphicsOk = 0;
constexpr int kGraphicsNotDetected = -2;
constexpr int kGraphicsNoMemory = -5;

// Switches the display to graphics mode, clears the screen (colour 0) and
// resets every drawing setting. Returns kGraphicsOk or an error code, in
// which case the display stays in text mode.
int OpenGraphics();
// Returns to the text console, whose contents are as they were left.
void CloseGraphics();
// The graphics system's message text for an error code.
std::string GraphErrorMessage(int code);

enum class LineStyle { Solid, Dotted, Center, Dashed, User };
constexpr int kNormalWidth = 1;
constexpr int kThickWidth = 3;

enum class HorizJustify { Left, Centre, Right };
enum class VertJustify { Bottom, Centre, Top };
enum class TextDirection { Horizontal, Vertical };  // vertical reads bottom to top

void SetColor(int colour);
int GetColor();
void SetBkColor(int colour);
int GetBkColor();
// pattern is used with LineStyle::User: bit 15 is the first pixel of a line.
void SetLineStyle(LineStyle style, uint16_t pattern, int thickness);
void SetFillColor(int colour);  // bars and discs are filled solid in it
void SetTextJustify(HorizJustify horiz, VertJustify vert);
void SetTextDirection(TextDirection direction);

// Sets the viewport in absolute screen coordinates; the current position
// moves to its corner. SetViewPort(0, 0, 639, 479, true) is the whole screen.
void SetViewPort(int left, int top, int right, int bottom, bool clip);
void ClearViewPort();  // fills the viewport with the background colour
// Fills the whole screen with the background colour, resets the viewport to
// the whole screen and the current position to (0, 0).
void ClearDevice();

void MoveTo(int x, int y);
void Line(int x1, int y1, int x2, int y2);  // does not move the current position
void LineRel(int dx, int dy);
void Rectangle(int left, int top, int right, int bottom);
void Circle(int x, int y, int radius);       // outline in the drawing colour
void FillCircle(int x, int y, int radius);   // disc: outline in the drawing colour, inside in the fill colour
void Bar(int left, int top, int right, int bottom);  // filled, no outline

// Text in the 8 x 8 font, positioned by the justification and direction.
void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);  // 8 per character

// Single pixels in the viewport's coordinates, clipped like everything else.
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);

// Direct access to the picture, absolute screen coordinates, no clipping
// other than the screen: the fast pixel operations of the plots, the PCX
// writer and viewer, and screen dumps.
inline constexpr int kFramePixels = kScreenWidth * kScreenHeight;
uint8_t* FrameBuffer();  // kFramePixels bytes, row by row
void MarkFrameChanged();  // call after writing FrameBuffer() directly

}  // namespace platform
