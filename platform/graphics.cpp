// The 640 x 480, 16-colour graphics device: a frame buffer of colour numbers
// and the drawing operations of the classic PC graphics library on it.
//
// Pixels are exactly predictable:
// - Lines: for each step along the major axis (the longer of the two), the
//   minor coordinate is the exact one rounded to the nearest pixel, a half
//   rounding away from the first point; this is what the Bresenham integer
//   algorithm produces. Both end points are drawn.
// - Line styles repeat a 16-bit pattern along the line pixel by pixel, bit 15
//   first, starting afresh with each line (each side of a rectangle is one
//   line). Dotted is 0xCCCC, Center 0xFC78, Dashed 0xF8F8.
// - Thick lines (kThickWidth) add the two neighbours of every pixel across the
//   major axis, making the line 3 pixels wide.
// - Circles use the midpoint algorithm; their outline is always solid and one
//   pixel wide. A disc fills each row between its outline's extremes in the
//   fill colour and then draws the outline.
// - Text: see DrawText below.
// Everything clips to the screen, and to the viewport when clipping is on.
// Coordinates are computed in 64 bits, so any int is safe.
#include "platform/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/backend.h"
#include "platform/font.h"

namespace platform {
namespace {

struct Rect {
  int64_t left, top, right, bottom;  // inclusive; empty when left > right or top > bottom
};

struct Settings {
  int colour = 15;
  int background = 0;
  int fill_colour = 15;
  uint16_t pattern = 0xFFFF;
  int thickness = kNormalWidth;
  HorizJustify horiz = HorizJustify::Left;
  VertJustify vert = VertJustify::Top;
  TextDirection direction = TextDirection::Horizontal;
  Rect viewport = {0, 0, kScreenWidth - 1, kScreenHeight - 1};
  bool clip_to_viewport = true;
  Rect clip = {0, 0, kScreenWidth - 1, kScreenHeight - 1};  // absolute, always inside the screen
  int x = 0, y = 0;                                         // current position, viewport-relative
};

static struct {
  DisplayMode mode = DisplayMode::Text;
  Settings settings = {};
  uint8_t frame[kFramePixels] = {};
} state = {};

constexpr uint16_t kDottedPattern = 0xCCCC;
constexpr uint16_t kCenterPattern = 0xFC78;
constexpr uint16_t kDashedPattern = 0xF8F8;

void Changed() { internal::ScreenChanged(); }

int ClampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                              std::numeric_limits<int>::max()));
}

void UpdateClip() {
  Settings& s = state.settings;
  Rect screen = {0, 0, kScreenWidth - 1, kScreenHeight - 1};
  s.clip = screen;
  if (s.clip_to_viewport) {
    s.clip.left = std::max(screen.left, s.viewport.left);
    s.clip.top = std::max(screen.top, s.viewport.top);
    s.clip.right = std::min(screen.right, s.viewport.right);
    s.clip.bottom = std::min(screen.bottom, s.viewport.bottom);
  }
}

// Absolute coordinates from viewport-relative ones.
int64_t AbsX(int64_t x) { return x + state.settings.viewport.left; }
int64_t AbsY(int64_t y) { return y + state.settings.viewport.top; }

inline bool Inside(int64_t ax, int64_t ay) {
  const Rect& c = state.settings.clip;
  return ax >= c.left && ax <= c.right && ay >= c.top && ay <= c.bottom;
}

// Pre: (ax, ay) is inside the clip rectangle.
inline void Plot(int64_t ax, int64_t ay, int colour) {
  state.frame[ay * kScreenWidth + ax] = static_cast<uint8_t>(colour);
}

inline void PlotClipped(int64_t ax, int64_t ay, int colour) {
  if (Inside(ax, ay)) Plot(ax, ay, colour);
}

// Fills the absolute rectangle, clipped.
void FillRect(Rect r, int colour) {
  const Rect& c = state.settings.clip;
  r.left = std::max(r.left, c.left);
  r.top = std::max(r.top, c.top);
  r.right = std::min(r.right, c.right);
  r.bottom = std::min(r.bottom, c.bottom);
  if (r.left > r.right || r.top > r.bottom) return;
  for (int64_t y = r.top; y <= r.bottom; ++y)
    std::memset(state.frame + y * kScreenWidth + r.left, colour, static_cast<size_t>(r.right - r.left + 1));
}

// Products of two coordinate differences need more than 64 bits.
__extension__ typedef __int128 Wide;

// The line in absolute coordinates with the current style; see the top of
// the file. Only the steps whose major coordinate lies in the clip rectangle
// are visited, so a line is at most 640 steps whatever its length.
void DrawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  const Settings& s = state.settings;
  const Rect& c = s.clip;
  if (c.left > c.right || c.top > c.bottom) return;
  int64_t dx = x2 - x1, dy = y2 - y1;
  bool x_major = std::llabs(dx) >= std::llabs(dy);
  int64_t major_from = x_major ? x1 : y1;
  int64_t minor_from = x_major ? y1 : x1;
  int64_t d_major = x_major ? dx : dy, d_minor = x_major ? dy : dx;
  int64_t major_step = d_major < 0 ? -1 : 1, minor_step = d_minor < 0 ? -1 : 1;
  int64_t n_major = std::llabs(d_major), n_minor = std::llabs(d_minor);
  int64_t clip_low = x_major ? c.left : c.top, clip_high = x_major ? c.right : c.bottom;
  // The range of steps k (0 ... n_major) whose major coordinate is inside.
  int64_t k_from, k_to;
  if (major_step > 0) {
    k_from = clip_low - major_from;
    k_to = clip_high - major_from;
  } else {
    k_from = major_from - clip_high;
    k_to = major_from - clip_low;
  }
  k_from = std::max<int64_t>(k_from, 0);
  k_to = std::min<int64_t>(k_to, n_major);
  if (k_from > k_to) return;
  bool thick = s.thickness == kThickWidth;
  // The minor offset at step k is the nearest integer to k m / M, halves away
  // from the start: floor((2 k m + M) / 2M), kept as offset and remainder.
  int64_t twice_major = 2 * std::max<int64_t>(n_major, 1);
  Wide start = Wide{2} * k_from * n_minor + n_major;
  int64_t offset = static_cast<int64_t>(start / twice_major);
  int64_t remainder = static_cast<int64_t>(start % twice_major);
  for (int64_t k = k_from; k <= k_to; ++k) {
    if (k > k_from) {
      remainder += 2 * n_minor;
      if (remainder >= twice_major) {
        remainder -= twice_major;
        ++offset;
      }
    }
    if (!(s.pattern & (0x8000u >> (k & 15)))) continue;
    int64_t major = major_from + major_step * k;
    int64_t minor = minor_from + minor_step * offset;
    for (int64_t side = thick ? -1 : 0; side <= (thick ? 1 : 0); ++side) {
      int64_t m = minor + side;
      if (x_major)
        PlotClipped(major, m, s.colour);
      else
        PlotClipped(m, major, s.colour);
    }
  }
  Changed();
}

// Calls plot(dx, dy) for the first octant of the midpoint circle of the
// given radius (0 <= dx <= dy); the other octants follow by symmetry.
template <typename Plot8>
void MidpointCircle(int64_t radius, Plot8 plot) {
  int64_t x = 0, y = radius, d = 1 - radius;
  while (x <= y) {
    plot(x, y);
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

// True when the square of side 2r + 1 around (cx, cy) misses the clip rectangle.
bool OutsideClip(int64_t cx, int64_t cy, int64_t r) {
  const Rect& c = state.settings.clip;
  return cx + r < c.left || cx - r > c.right || cy + r < c.top || cy - r > c.bottom;
}

// True when every corner of the clip rectangle lies so far inside the circle
// that its outline cannot touch the rectangle: a huge circle around the
// screen then costs nothing instead of a walk along its whole outline.
bool ClipInsideCircle(int64_t cx, int64_t cy, int64_t r) {
  const Rect& c = state.settings.clip;
  if (r < 2) return false;
  Wide limit = Wide{r - 1} * (r - 1);
  for (int64_t x : {c.left, c.right})
    for (int64_t y : {c.top, c.bottom})
      if (Wide{x - cx} * (x - cx) + Wide{y - cy} * (y - cy) >= limit) return false;
  return true;
}

void DrawCircleOutline(int64_t cx, int64_t cy, int64_t r, int colour) {
  if (ClipInsideCircle(cx, cy, r)) return;
  MidpointCircle(r, [&](int64_t x, int64_t y) {
    PlotClipped(cx + x, cy + y, colour);
    PlotClipped(cx - x, cy + y, colour);
    PlotClipped(cx + x, cy - y, colour);
    PlotClipped(cx - x, cy - y, colour);
    PlotClipped(cx + y, cy + x, colour);
    PlotClipped(cx - y, cy + x, colour);
    PlotClipped(cx + y, cy - x, colour);
    PlotClipped(cx - y, cy - x, colour);
  });
}

// Text: glyph pixel (gx, gy) of character i lies at offset (u, v) = (8 i + gx,
// gy) from the text's top-left corner in the text's own frame. Justification
// places that frame so the reference point is at the left, centre or right
// (u) and top, centre or bottom (v) of the text; the right and bottom
// justifications include the reference pixel (offsets -w+1 ... 0), centre
// puts it just right of / below the middle (offsets -w/2 ... w/2-1).
// Horizontal text puts (u, v) at (x + u, y + v). Vertical text is the same
// picture turned 90 degrees counter-clockwise about the reference point:
// (x + v, y - u), reading bottom to top.
void DrawText(int64_t ax, int64_t ay, std::string_view text) {
  const Settings& s = state.settings;
  int64_t width = 8 * static_cast<int64_t>(text.size()), height = 8;
  int64_t u0 = s.horiz == HorizJustify::Left ? 0 : s.horiz == HorizJustify::Centre ? -width / 2 : -width + 1;
  int64_t v0 = s.vert == VertJustify::Top ? 0 : s.vert == VertJustify::Centre ? -height / 2 : -height + 1;
  bool vertical = s.direction == TextDirection::Vertical;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = GraphicsGlyph(static_cast<uint8_t>(text[i]));
    int64_t u_char = u0 + 8 * static_cast<int64_t>(i);
    for (int gy = 0; gy < 8; ++gy) {
      uint8_t row = glyph[gy];
      if (!row) continue;
      int64_t v = v0 + gy;
      for (int gx = 0; gx < 8; ++gx) {
        if (!(row & (0x80 >> gx))) continue;
        int64_t u = u_char + gx;
        if (vertical)
          PlotClipped(ax + v, ay - u, s.colour);
        else
          PlotClipped(ax + u, ay + v, s.colour);
      }
    }
  }
  Changed();
}

}  // namespace

DisplayMode CurrentDisplayMode() { return state.mode; }

int OpenGraphics() {
  state.settings = Settings{};
  std::memset(state.frame, 0, sizeof state.frame);
  state.mode = DisplayMode::Graphics;
  Changed();
  return kGraphicsOk;
}

void CloseGraphics() {
  state.mode = DisplayMode::Text;
  Changed();
}

std::string GraphErrorMessage(int code) {
  switch (code) {
    case kGraphicsOk: return "No error";
    case kGraphicsNotDetected: return "No VGA-compatible graphics device found";
    case kGraphicsNoMemory: return "Not enough memory for the graphics device";
    default: return "Graphics error " + std::to_string(code);
  }
}

void SetColor(int colour) { state.settings.colour = colour & 15; }
int GetColor() { return state.settings.colour; }
void SetBkColor(int colour) { state.settings.background = colour & 15; }
int GetBkColor() { return state.settings.background; }
void SetFillColor(int colour) { state.settings.fill_colour = colour & 15; }

void SetLineStyle(LineStyle style, uint16_t pattern, int thickness) {
  Settings& s = state.settings;
  switch (style) {
    case LineStyle::Solid: s.pattern = 0xFFFF; break;
    case LineStyle::Dotted: s.pattern = kDottedPattern; break;
    case LineStyle::Center: s.pattern = kCenterPattern; break;
    case LineStyle::Dashed: s.pattern = kDashedPattern; break;
    case LineStyle::User: s.pattern = pattern; break;
  }
  s.thickness = thickness == kThickWidth ? kThickWidth : kNormalWidth;
}

void SetTextJustify(HorizJustify horiz, VertJustify vert) {
  state.settings.horiz = horiz;
  state.settings.vert = vert;
}

void SetTextDirection(TextDirection direction) { state.settings.direction = direction; }

void SetViewPort(int left, int top, int right, int bottom, bool clip) {
  Settings& s = state.settings;
  s.viewport = {left, top, right, bottom};
  s.clip_to_viewport = clip;
  s.x = 0;
  s.y = 0;
  UpdateClip();
}

void ClearViewPort() {
  Settings& s = state.settings;
  // The viewport is filled even when clipping is off, but never beyond the screen.
  bool clip = s.clip_to_viewport;
  s.clip_to_viewport = true;
  UpdateClip();
  FillRect(s.viewport, s.background);
  s.clip_to_viewport = clip;
  UpdateClip();
  s.x = 0;
  s.y = 0;
  Changed();
}

void ClearDevice() {
  Settings& s = state.settings;
  std::memset(state.frame, s.background, sizeof state.frame);
  s.viewport = {0, 0, kScreenWidth - 1, kScreenHeight - 1};
  s.clip_to_viewport = true;
  UpdateClip();
  s.x = 0;
  s.y = 0;
  Changed();
}

void MoveTo(int x, int y) {
  state.settings.x = x;
  state.settings.y = y;
}

void Line(int x1, int y1, int x2, int y2) { DrawLine(AbsX(x1), AbsY(y1), AbsX(x2), AbsY(y2)); }

void LineRel(int dx, int dy) {
  int64_t x = int64_t{state.settings.x} + dx, y = int64_t{state.settings.y} + dy;
  DrawLine(AbsX(state.settings.x), AbsY(state.settings.y), AbsX(x), AbsY(y));
  MoveTo(ClampToInt(x), ClampToInt(y));
}

void Rectangle(int left, int top, int right, int bottom) {
  int64_t l = AbsX(left), t = AbsY(top), r = AbsX(right), b = AbsY(bottom);
  DrawLine(l, t, r, t);
  DrawLine(r, t, r, b);
  DrawLine(r, b, l, b);
  DrawLine(l, b, l, t);
}

void Circle(int x, int y, int radius) {
  int64_t cx = AbsX(x), cy = AbsY(y);
  if (radius < 0 || OutsideClip(cx, cy, radius)) return;
  DrawCircleOutline(cx, cy, radius, state.settings.colour);
  Changed();
}

void FillCircle(int x, int y, int radius) {
  const Settings& s = state.settings;
  int64_t cx = AbsX(x), cy = AbsY(y);
  if (radius < 0 || OutsideClip(cx, cy, radius)) return;
  if (ClipInsideCircle(cx, cy, radius)) {
    FillRect(s.clip, s.fill_colour);
    Changed();
    return;
  }
  // Each row's extent is the widest outline point on it; only the rows of the
  // clip rectangle are kept.
  int64_t row_from = std::max(cy - radius, s.clip.top), row_to = std::min(cy + radius, s.clip.bottom);
  int64_t half_width[kScreenHeight];
  std::fill(half_width, half_width + kScreenHeight, -1);
  auto widen = [&](int64_t row, int64_t half) {
    if (row >= row_from && row <= row_to) half_width[row] = std::max(half_width[row], half);
  };
  MidpointCircle(radius, [&](int64_t dx, int64_t dy) {
    widen(cy + dy, dx);
    widen(cy - dy, dx);
    widen(cy + dx, dy);
    widen(cy - dx, dy);
  });
  for (int64_t row = row_from; row <= row_to; ++row)
    if (half_width[row] >= 0) FillRect({cx - half_width[row], row, cx + half_width[row], row}, s.fill_colour);
  DrawCircleOutline(cx, cy, radius, s.colour);
  Changed();
}

void Bar(int left, int top, int right, int bottom) {
  int64_t l = AbsX(left), t = AbsY(top), r = AbsX(right), b = AbsY(bottom);
  FillRect({std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}, state.settings.fill_colour);
  Changed();
}

void OutTextXY(int x, int y, std::string_view text) { DrawText(AbsX(x), AbsY(y), text); }

int TextWidth(std::string_view text) { return ClampToInt(8 * static_cast<int64_t>(text.size())); }

void PutPixel(int x, int y, int colour) {
  int64_t ax = AbsX(x), ay = AbsY(y);
  if (!Inside(ax, ay)) return;
  Plot(ax, ay, colour & 15);
  Changed();
}

int GetPixel(int x, int y) {
  int64_t ax = AbsX(x), ay = AbsY(y);
  if (!Inside(ax, ay)) return 0;
  return state.frame[ay * kScreenWidth + ax];
}

uint8_t* FrameBuffer() { return state.frame; }
void MarkFrameChanged() { Changed(); }

}  // namespace platform
