// Exact pixels of the graphics device's primitives, read back with GetPixel
// or from the frame buffer at the points that matter.
#include "platform/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/font.h"

namespace {

using platform::kScreenHeight;
using platform::kScreenWidth;
using Points = std::set<std::pair<int, int>>;

// Reads the row-major frame buffer directly, so neither the viewport nor clipping applies. With a
// width of 640, (10, 2) is index 1290. There is no range check: callers must stay on the screen.
int Absolute(int x, int y) { return platform::FrameBuffer()[y * kScreenWidth + x]; }

// Every pixel of the whole screen that is not colour 0, in absolute coordinates.
Points Lit() {
  // Comparing this set with the wanted one catches stray pixels as well as missing ones. It cannot
  // show pixels drawn in colour 0, and it would hold the whole screen after a clear to another
  // background colour.
  Points lit;
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (Absolute(x, y)) lit.insert({x, y});
  return lit;
}

Points Shifted(const Points& points, int dx, int dy) {
  Points out;
  for (auto [x, y] : points) out.insert({x + dx, y + dy});
  return out;
}

// Both corners are inclusive, so a box 16 pixels wide from 200 ends at 215. The equality and the
// stream operator let EXPECT_EQ compare boxes and print them readably on failure.
struct Box {
  int left, top, right, bottom;
  bool operator==(const Box&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "(" << b.left << "," << b.top << ")-(" << b.right << "," << b.bottom << ")";
}

Box Bounds(const Points& points) {
  // Starts inside out, so the first point replaces all four edges. An empty set leaves it that
  // way, and no expected box can equal it.
  Box b{kScreenWidth, kScreenHeight, -1, -1};
  for (auto [x, y] : points) {
    b.left = std::min(b.left, x);
    b.top = std::min(b.top, y);
    b.right = std::max(b.right, x);
    b.bottom = std::max(b.bottom, y);
  }
  return b;
}

// OpenGraphics also clears the screen and resets the drawing settings, so tests with several cases
// call it again between them instead of closing first.
class Graphics : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk); }
  void TearDown() override { platform::CloseGraphics(); }
};

TEST_F(Graphics, OpenAndCloseSwitchTheModeAndResetTheSettings) {
  platform::SetColor(3);
  platform::SetViewPort(10, 10, 20, 20, true);
  // With the viewport at (10, 10) this lands on absolute (10, 10), the pixel later checked to see
  // that reopening cleared the screen.
  platform::PutPixel(0, 0, 9);
  platform::CloseGraphics();
  EXPECT_EQ(platform::CurrentDisplayMode(), platform::DisplayMode::Text);
  // Cleared by hand so that the flag seen after reopening must have been set by OpenGraphics.
  platform::internal::screen_dirty = false;
  ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk);
  EXPECT_TRUE(platform::internal::screen_dirty);
  EXPECT_EQ(platform::CurrentDisplayMode(), platform::DisplayMode::Graphics);
  EXPECT_EQ(Absolute(10, 10), 0) << "the screen is cleared";
  EXPECT_EQ(platform::GetColor(), 15);
  platform::PutPixel(0, 0, 9);
  EXPECT_EQ(Absolute(0, 0), 9) << "the viewport is the whole screen again";
}

TEST_F(Graphics, LineIsTheNearestPixelPerStepInEveryOctant) {
  // From (0, 0) to (6, 2) the exact rows are 0, 1/3, 2/3, 1, 4/3, 5/3, 2.
  const Points first_octant = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}};
  const int cx = 100, cy = 100;
  // Each octant is a reflection of the first: (x, y) -> (sx * x, sy * y), swapped when steep.
  for (int sx : {1, -1})
    for (int sy : {1, -1})
      for (bool steep : {false, true}) {
        // Clears the previous octant's line, which would otherwise turn up in Lit().
        ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk);
        Points want;
        for (auto [x, y] : first_octant) {
          // The swap comes before the signs. With sx -1, sy 1 and steep, the point (2, 1) becomes
          // (1, 2) and lands on (99, 102).
          int rx = steep ? y : x, ry = steep ? x : y;
          want.insert({cx + sx * rx, cy + sy * ry});
        }
        int ex = steep ? 2 : 6, ey = steep ? 6 : 2;
        platform::Line(cx, cy, cx + sx * ex, cy + sy * ey);
        EXPECT_EQ(Lit(), want) << "sx " << sx << " sy " << sy << " steep " << steep;
      }
}

TEST_F(Graphics, LineHalvesRoundAwayFromTheFirstPoint) {
  // The slope is one half, so the exact rows at steps 1 and 3 are 10.5 and 11.5; they round to 11
  // and 12, away from row 10. Drawn from the other end the same halves round to 11 and 10, so the
  // two directions light different pixels.
  platform::Line(10, 10, 14, 12);
  EXPECT_EQ(Lit(), (Points{{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}));
  ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk);
  platform::Line(14, 12, 10, 10);
  EXPECT_EQ(Lit(), (Points{{14, 12}, {13, 11}, {12, 11}, {11, 10}, {10, 10}}));
}

TEST_F(Graphics, LinesOfOnePointHorizontalAndVertical) {
  platform::Line(5, 5, 5, 5);
  platform::Line(20, 7, 23, 7);
  platform::Line(30, 9, 30, 6);
  EXPECT_EQ(Lit(), (Points{{5, 5}, {20, 7}, {21, 7}, {22, 7}, {23, 7}, {30, 6}, {30, 7}, {30, 8}, {30, 9}}));
}

// The columns of row 0 lit by a 40-pixel line from x0 with the current style.
std::vector<int> LitColumnsOfRow0(int x0) {
  // Both ends are drawn, so x0 to x0 + 39 makes 40 steps. Columns off the screen do not appear in
  // the result.
  platform::Line(x0, 0, x0 + 39, 0);
  std::vector<int> columns;
  for (int x = 0; x < kScreenWidth; ++x)
    if (Absolute(x, 0)) columns.push_back(x);
  return columns;
}

TEST_F(Graphics, LinePatternsRunAlongTheLineFromBit15) {
  platform::SetLineStyle(platform::LineStyle::User, 0xC001, platform::kNormalWidth);
  EXPECT_EQ(LitColumnsOfRow0(0), (std::vector<int>{0, 1, 15, 16, 17, 31, 32, 33}));

  // Clipping keeps the pattern's phase: pixel x of a line from -5 is step x + 5.
  ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk);
  platform::SetLineStyle(platform::LineStyle::User, 0xC001, platform::kNormalWidth);
  EXPECT_EQ(LitColumnsOfRow0(-5), (std::vector<int>{10, 11, 12, 26, 27, 28}));

  ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk);
  platform::SetLineStyle(platform::LineStyle::Dotted, 0, platform::kNormalWidth);
  std::vector<int> dotted = LitColumnsOfRow0(0);
  EXPECT_EQ(std::vector<int>(dotted.begin(), dotted.begin() + 4), (std::vector<int>{0, 1, 4, 5}));
  EXPECT_EQ(dotted.size(), 20u);

  // A new line starts the pattern afresh, even one continuing the last.
  ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk);
  platform::SetLineStyle(platform::LineStyle::User, 0x8000, platform::kNormalWidth);
  platform::Line(0, 3, 4, 3);
  platform::Line(4, 3, 8, 3);
  EXPECT_EQ(Lit(), (Points{{0, 3}, {4, 3}}));
}

TEST_F(Graphics, ThickLinesAreThreePixelsAcrossTheMajorAxis) {
  platform::SetLineStyle(platform::LineStyle::Solid, 0, platform::kThickWidth);
  platform::Line(10, 10, 12, 10);
  platform::Line(50, 20, 51, 24);  // steep: widened sideways
  Points want;
  for (int x = 10; x <= 12; ++x)
    for (int y = 9; y <= 11; ++y) want.insert({x, y});
  // The exact columns for rows 20 to 24 are 50, 50.25, 50.5, 50.75 and 51, and the half rounds up
  // to 51. The line is taller than wide, so the extra pixels go left and right of each of these.
  for (auto [x, y] : Points{{50, 20}, {50, 21}, {51, 22}, {51, 23}, {51, 24}})
    for (int dx = -1; dx <= 1; ++dx) want.insert({x + dx, y});
  EXPECT_EQ(Lit(), want);
}

TEST_F(Graphics, RelativeLinesMoveTheCurrentPosition) {
  platform::MoveTo(15, 8);
  platform::LineRel(2, 0);
  platform::Line(0, 0, 3, 3);  // does not move
  platform::LineRel(0, 2);     // goes on from (17, 8)
  EXPECT_EQ(Lit(), (Points{{15, 8}, {16, 8}, {17, 8}, {17, 9}, {17, 10}, {0, 0}, {1, 1}, {2, 2}, {3, 3}}));
}

// The midpoint circles of radius 1 to 3 around the origin, worked by hand.
const Points kCircle1 = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
// Two points carry the whole shape: (0, 2) gives 4 pixels by swapping and changing signs, and (1,
// 2) gives 8.
const Points kCircle2 = {{0, 2}, {0, -2}, {2, 0}, {-2, 0}, {1, 2}, {-1, 2}, {1, -2}, {-1, -2},
                         {2, 1}, {-2, 1}, {2, -1}, {-2, -1}};
// The point (2, 2) lies on the diagonal, where swapping changes nothing, so it adds 4 pixels and
// not 8. The total is 16.
const Points kCircle3 = {{0, 3}, {0, -3}, {3, 0}, {-3, 0}, {1, 3}, {-1, 3}, {1, -3}, {-1, -3},
                         {3, 1}, {-3, 1}, {3, -1}, {-3, -1}, {2, 2}, {-2, 2}, {2, -2}, {-2, -2}};

TEST_F(Graphics, CirclesOfSmallRadius) {
  struct Case {
    int radius;
    Points outline;
  };
  // Radius 0 is a single pixel at the centre, not an empty figure.
  for (const Case& c : {Case{0, {{0, 0}}}, Case{1, kCircle1}, Case{2, kCircle2}, Case{3, kCircle3}}) {
    ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk);
    platform::SetColor(12);
    platform::Circle(50, 60, c.radius);
    EXPECT_EQ(Lit(), Shifted(c.outline, 50, 60)) << "radius " << c.radius;
    EXPECT_EQ(Absolute(50, 60 - c.radius), 12);
  }
  ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk);
  // A negative radius draws nothing.
  platform::Circle(50, 60, -1);
  EXPECT_TRUE(Lit().empty());
}

TEST_F(Graphics, DiscHasItsOutlineInTheDrawingColourAndInsideInTheFillColour) {
  platform::SetColor(14);
  platform::SetFillColor(2);
  platform::FillCircle(50, 60, 3);
  Points lit = Lit();
  Points outline = Shifted(kCircle3, 50, 60);
  // Inside: rows -2 ... 2, up to one short of the outline.
  Points inside;
  // In rows -2 and 2 the outline stands at columns -2 and 2, which leaves -1 to 1 inside. In the
  // three rows between it stands at -3 and 3, which leaves -2 to 2. That makes 21 pixels, none
  // shared with the outline.
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -(std::abs(dy) == 2 ? 1 : 2); dx <= (std::abs(dy) == 2 ? 1 : 2); ++dx)
      inside.insert({50 + dx, 60 + dy});
  Points want = outline;
  want.insert(inside.begin(), inside.end());
  EXPECT_EQ(lit, want);
  // Checked apart from the shape, because Lit() does not tell one colour from another.
  for (auto [x, y] : outline) EXPECT_EQ(Absolute(x, y), 14) << x << "," << y;
  for (auto [x, y] : inside) EXPECT_EQ(Absolute(x, y), 2) << x << "," << y;
}

TEST_F(Graphics, BarsFillAndRectanglesOutline) {
  platform::SetFillColor(5);
  platform::Bar(12, 14, 10, 13);  // corners in either order
  platform::SetColor(9);
  platform::Rectangle(20, 20, 23, 22);
  // Corners are inclusive: the bar is 3 x 2 pixels, and the frame is 4 x 3 with the 2 inside
  // pixels left unlit.
  Points bar = {{10, 13}, {11, 13}, {12, 13}, {10, 14}, {11, 14}, {12, 14}};
  Points frame = {{20, 20}, {21, 20}, {22, 20}, {23, 20}, {20, 21}, {23, 21},
                  {20, 22}, {21, 22}, {22, 22}, {23, 22}};
  Points want = bar;
  want.insert(frame.begin(), frame.end());
  EXPECT_EQ(Lit(), want);
  EXPECT_EQ(Absolute(11, 13), 5);
  EXPECT_EQ(Absolute(21, 20), 9);
}

TEST_F(Graphics, FarCoordinatesAreClippedAtTheScreenEdge) {
  platform::Line(-100000, 240, 100000, 240);
  platform::Line(-100000, -100000, 100000, 100000);
  // The extreme ints: no overflow, and the line passes just off the top-left corner.
  platform::Line(2147483647, -2147483647 - 1, -2147483647 - 1, 2147483647);
  // At both ends of the last line x + y is -1, so it runs through (-1, 0) and (0, -1) and adds
  // nothing to the wanted set.
  Points want;
  for (int x = 0; x < kScreenWidth; ++x) want.insert({x, 240});
  for (int i = 0; i < kScreenHeight; ++i) want.insert({i, i});
  EXPECT_EQ(Lit(), want);

  ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk);
  platform::PutPixel(100000, 5, 15);
  platform::PutPixel(-1, 5, 15);
  // Column 640 and row 480 are the first ones past the edge. Without a check on x, (640, 479)
  // would index the place just after the last pixel.
  platform::PutPixel(640, 479, 15);
  platform::PutPixel(639, 480, 15);
  platform::Circle(100000, 100000, 5);
  // The farthest corner is about 400 pixels from this centre, so the outline stays off the screen
  // at either radius.
  platform::Circle(320, 240, 100000);  // passes wholly outside the screen
  platform::Circle(320, 240, 2147483647);
  platform::Bar(-100000, 700, 100000, 100000);
  platform::SetTextJustify(platform::HorizJustify::Left, platform::VertJustify::Top);
  // Two 8 x 8 solid blocks need columns 636 to 651 and rows 476 to 483. The 4 x 4 pixels that fit
  // are drawn, so text is cut by the pixel and not dropped by the character.
  platform::OutTextXY(636, 476, "\xDB\xDB");
  EXPECT_EQ(Lit(), (Points{{636, 476}, {637, 476}, {638, 476}, {639, 476}, {636, 477}, {637, 477},
                           {638, 477}, {639, 477}, {636, 478}, {637, 478}, {638, 478}, {639, 478},
                           {636, 479}, {637, 479}, {638, 479}, {639, 479}}));
  // Reading outside the screen gives 0, the same value as an unlit pixel.
  EXPECT_EQ(platform::GetPixel(100000, 5), 0);
  EXPECT_EQ(platform::GetPixel(-5, -5), 0);

  // A disc larger than the screen covers it all in the fill colour.
  platform::SetFillColor(3);
  platform::FillCircle(320, 240, 100000);
  EXPECT_EQ(Absolute(0, 0), 3);
  EXPECT_EQ(Absolute(639, 479), 3);
  platform::SetFillColor(5);
  // The largest int as radius must not upset the arithmetic. The centre is a corner of the screen,
  // so the opposite corner is the one to check.
  platform::FillCircle(0, 0, 2147483647);
  EXPECT_EQ(Absolute(639, 479), 5);
}

TEST_F(Graphics, ViewportShiftsCoordinatesAndClips) {
  platform::SetViewPort(100, 50, 109, 59, true);
  platform::PutPixel(0, 0, 7);
  platform::PutPixel(9, 9, 7);
  platform::PutPixel(10, 0, 7);   // just outside on the right
  platform::PutPixel(-1, 0, 7);   // just outside on the left
  platform::Line(-20, 5, 30, 5);  // clipped to columns 100-109
  platform::SetFillColor(4);
  platform::Bar(8, -3, 20, 1);
  Points want = {{100, 50}, {109, 59}};
  for (int x = 100; x <= 109; ++x) want.insert({x, 55});
  for (int y = 50; y <= 51; ++y)
    for (int x = 108; x <= 109; ++x) want.insert({x, y});
  EXPECT_EQ(Lit(), want);
  EXPECT_EQ(platform::GetPixel(0, 0), 7);
  EXPECT_EQ(platform::GetPixel(9, 9), 7);
  EXPECT_EQ(platform::GetPixel(10, 0), 0) << "reads clip like writes";

  // Without clipping the viewport still moves the origin, and the screen still clips.
  platform::SetViewPort(100, 50, 109, 59, false);
  platform::PutPixel(20, 0, 6);
  platform::PutPixel(-101, 0, 6);
  EXPECT_EQ(Absolute(120, 50), 6);
  EXPECT_EQ(platform::GetPixel(20, 0), 6);

  platform::SetBkColor(1);
  platform::SetViewPort(100, 50, 109, 59, true);
  platform::ClearViewPort();
  EXPECT_EQ(Absolute(100, 50), 1);
  EXPECT_EQ(Absolute(109, 59), 1);
  EXPECT_EQ(Absolute(110, 50), 0);
  EXPECT_EQ(Absolute(120, 50), 6);

  platform::ClearDevice();
  EXPECT_EQ(Absolute(0, 0), 1);
  EXPECT_EQ(Absolute(120, 50), 1);
  platform::PutPixel(0, 0, 8);
  EXPECT_EQ(Absolute(0, 0), 8) << "the viewport is the whole screen again";
}

TEST_F(Graphics, PixelWritesMarkTheScreenChanged) {
  platform::internal::screen_dirty = false;
  platform::PutPixel(3, 4, 10);
  EXPECT_TRUE(platform::internal::screen_dirty);
  EXPECT_EQ(platform::GetPixel(3, 4), 10);
  platform::internal::screen_dirty = false;
  // Code that writes to the buffer directly must call MarkFrameChanged afterwards, as PutPixel
  // does its own marking.
  platform::FrameBuffer()[0] = 4;
  platform::MarkFrameChanged();
  EXPECT_TRUE(platform::internal::screen_dirty);
  EXPECT_EQ(platform::GetPixel(0, 0), 4);
}

// Two full blocks fill a text box of 16 x 8, so the lit pixels are exactly
// where the justification puts the text.
TEST_F(Graphics, TextJustificationsInBothDirections) {
  using platform::HorizJustify;
  using platform::TextDirection;
  using platform::VertJustify;
  struct Case {
    TextDirection direction;
    HorizJustify horiz;
    VertJustify vert;
    Box box;  // for text at (200, 100)
  };
  // The text is 16 x 8. Left and Top start at the point, while Right and Bottom end on it: 200 -
  // 15 = 185 and 100 - 7 = 93. Centre starts half the size before it, at 192 and 96. In vertical
  // text an offset of d along the reading direction moves up by d, so centred offsets -8 to 7
  // cover rows 108 down to 93.
  const Case cases[] = {
      {TextDirection::Horizontal, HorizJustify::Left, VertJustify::Top, {200, 100, 215, 107}},
      {TextDirection::Horizontal, HorizJustify::Left, VertJustify::Bottom, {200, 93, 215, 100}},
      {TextDirection::Horizontal, HorizJustify::Left, VertJustify::Centre, {200, 96, 215, 103}},
      {TextDirection::Horizontal, HorizJustify::Centre, VertJustify::Centre, {192, 96, 207, 103}},
      {TextDirection::Horizontal, HorizJustify::Right, VertJustify::Top, {185, 100, 200, 107}},
      {TextDirection::Horizontal, HorizJustify::Right, VertJustify::Bottom, {185, 93, 200, 100}},
      // Vertical: the horizontal picture turned counter-clockwise about the point.
      {TextDirection::Vertical, HorizJustify::Left, VertJustify::Top, {200, 85, 207, 100}},
      {TextDirection::Vertical, HorizJustify::Left, VertJustify::Bottom, {193, 85, 200, 100}},
      {TextDirection::Vertical, HorizJustify::Centre, VertJustify::Centre, {196, 93, 203, 108}},
      {TextDirection::Vertical, HorizJustify::Right, VertJustify::Top, {200, 100, 207, 115}},
      {TextDirection::Vertical, HorizJustify::Centre, VertJustify::Bottom, {193, 93, 200, 108}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(platform::OpenGraphics(), platform::kGraphicsOk);
    platform::SetTextDirection(c.direction);
    platform::SetTextJustify(c.horiz, c.vert);
    platform::OutTextXY(200, 100, "\xDB\xDB");
    Points lit = Lit();
    EXPECT_EQ(Bounds(lit), c.box) << "direction " << int(c.direction) << " horiz " << int(c.horiz)
                                  << " vert " << int(c.vert);
    // A box alone would also fit text with holes in it; 16 x 8 = 128 lit pixels fill it
    // completely.
    EXPECT_EQ(lit.size(), 128u);
  }
}

TEST_F(Graphics, TextGlyphsAreDrawnUprightOrTurnedToReadUpwards) {
  // 'L' has its stem on the left and its foot at the bottom; "L " makes the
  // reading direction visible too.
  const uint8_t* glyph = platform::GraphicsGlyph('L');
  platform::SetColor(11);
  platform::OutTextXY(10, 20, "L ");
  platform::SetTextDirection(platform::TextDirection::Vertical);
  platform::OutTextXY(100, 200, "L ");
  Points horizontal, vertical;
  for (int gy = 0; gy < 8; ++gy)
    for (int gx = 0; gx < 8; ++gx)
      if (glyph[gy] & (0x80 >> gx)) {
        // The glyph's column runs right in one text and up in the other. For gx 3 and gy 7 the
        // pixels are (13, 27) and (107, 197). The blank after the letter must add none.
        horizontal.insert({10 + gx, 20 + gy});
        vertical.insert({100 + gy, 200 - gx});  // top row to the left, reading upwards
      }
  Points want = horizontal;
  want.insert(vertical.begin(), vertical.end());
  EXPECT_EQ(Lit(), want);
  // A glyph without ink would make both sets empty and the comparison above meaningless.
  EXPECT_FALSE(horizontal.empty());
  auto [hx, hy] = *horizontal.begin();
  EXPECT_EQ(Absolute(hx, hy), 11) << "in the drawing colour";
}

TEST_F(Graphics, TextIsEightPixelsACharacter) { EXPECT_EQ(platform::TextWidth("abc"), 24); }

TEST_F(Graphics, ErrorMessagesNameTheProblem) {
  EXPECT_NE(platform::GraphErrorMessage(platform::kGraphicsNotDetected), platform::GraphErrorMessage(platform::kGraphicsOk));
  EXPECT_NE(platform::GraphErrorMessage(platform::kGraphicsNoMemory),
            platform::GraphErrorMessage(platform::kGraphicsNotDetected));
  // A code outside the known ones must still give a message, and one that contains the number
  // itself.
  EXPECT_NE(platform::GraphErrorMessage(-99).find("-99"), std::string::npos);
}

// Every code-page-437 character the program shows has ink in both fonts, and
// the blocks and line characters reach the cell edges so that they join.
TEST(Fonts, GlyphsCoverTheCharacterSet) {
  // Codes 0 and 255 lie outside the loop and the space is skipped, so blank glyphs are accepted
  // for those.
  for (int ch = 1; ch < 255; ++ch) {
    if (ch == ' ') continue;
    const uint8_t* small = platform::GraphicsGlyph(static_cast<uint8_t>(ch));
    const uint8_t* large = platform::TextGlyph(static_cast<uint8_t>(ch));
    EXPECT_TRUE(std::any_of(small, small + 8, [](uint8_t r) { return r != 0; })) << "8 x 8 code " << ch;
    EXPECT_TRUE(std::any_of(large, large + 16, [](uint8_t r) { return r != 0; })) << "8 x 16 code " << ch;
  }
  for (int row = 0; row < 8; ++row) {
    EXPECT_EQ(platform::GraphicsGlyph(' ')[row], 0);
    // Code 219 is the solid block, the \xDB of the tests above. Text positions can be measured
    // from it only if each row is full.
    EXPECT_EQ(platform::GraphicsGlyph(219)[row], 0xFF);
  }
  for (int row = 0; row < 16; ++row) EXPECT_EQ(platform::TextGlyph(219)[row], 0xFF);
  // Horizontal lines run through from edge to edge; vertical ones from top to bottom.
  for (int ch : {196, 197, 205, 206}) {
    const uint8_t* g = platform::GraphicsGlyph(static_cast<uint8_t>(ch));
    // 0x81 picks the leftmost and rightmost pixels of a row. One row with both set is enough,
    // since neighbouring cells then touch.
    bool through = std::any_of(g, g + 8, [](uint8_t r) { return (r & 0x81) == 0x81; });
    EXPECT_TRUE(through) << ch;
  }
  for (int ch : {179, 186, 197, 206}) {
    const uint8_t* g = platform::GraphicsGlyph(static_cast<uint8_t>(ch));
    // The top and bottom rows must share a lit column, so that cells stacked on each other join in
    // a straight line.
    EXPECT_NE(g[0] & g[7], 0) << ch;
  }
}

}  // namespace
