// The 8 x 8 glyphs drawn by hand for graphics text: the code-page-437
// characters above ASCII that the program writes (blocks, shades, line
// drawing, degree, plus-minus, approximately, the arrows and a few Greek and
// mathematical signs). The graphics font converted at build time covers
// ASCII only; these take precedence over it.
#include <string_view>

#include "platform/font_data.h"

namespace platform::font_data {
namespace {

// A glyph as eight rows of eight characters, '#' for a set pixel.
struct Picture {
  uint8_t code;
  std::string_view rows;  // 64 characters, row by row
};

// clang-format off
constexpr Picture kPictures[] = {
    {7,   "........" "........" "...##..." "..####.." "..####.." "...##..." "........" "........"},  // bullet
    {14,  "..#####." "..#...#." "..#####." "..#...#." "..#...#." ".##..##." "###.###." ".#...#.."},  // two notes
    {16,  ".#......" ".##....." ".###...." ".####..." ".###...." ".##....." ".#......" "........"},  // right triangle
    {17,  "......#." ".....##." "....###." "...####." "....###." ".....##." "......#." "........"},  // left triangle
    {24,  "...#...." "..###..." ".#.#.#.." "...#...." "...#...." "...#...." "...#...." "........"},  // up arrow
    {25,  "...#...." "...#...." "...#...." "...#...." ".#.#.#.." "..###..." "...#...." "........"},  // down arrow
    {26,  "........" "....#..." ".....#.." "#######." ".....#.." "....#..." "........" "........"},  // right arrow
    {27,  "........" "..#....." ".#......" "#######." ".#......" "..#....." "........" "........"},  // left arrow
    {30,  "........" "...#...." "..###..." ".#####.." "#######." "........" "........" "........"},  // up triangle
    {31,  "........" "#######." ".#####.." "..###..." "...#...." "........" "........" "........"},  // down triangle
    {176, "#...#..." "..#...#." "#...#..." "..#...#." "#...#..." "..#...#." "#...#..." "..#...#."},  // light shade
    {177, "#.#.#.#." ".#.#.#.#" "#.#.#.#." ".#.#.#.#" "#.#.#.#." ".#.#.#.#" "#.#.#.#." ".#.#.#.#"},  // medium shade
    {178, "###.###." ".###.###" "###.###." ".###.###" "###.###." ".###.###" "###.###." ".###.###"},  // dark shade
    {219, "########" "########" "########" "########" "########" "########" "########" "########"},  // full block
    {220, "........" "........" "........" "........" "########" "########" "########" "########"},  // lower half
    {221, "####...." "####...." "####...." "####...." "####...." "####...." "####...." "####...."},  // left half
    {222, "....####" "....####" "....####" "....####" "....####" "....####" "....####" "....####"},  // right half
    {223, "########" "########" "########" "########" "........" "........" "........" "........"},  // upper half
    {224, "........" "........" ".##.#..." "#..##..." "#...#..." "#..##..." ".##..#.." "........"},  // alpha
    {227, "........" "#######." ".#...#.." ".#...#.." ".#...#.." ".#...#.." ".#...#.." "........"},  // pi
    {228, "#######." "#......." ".#......" "..#....." ".#......" "#......." "#######." "........"},  // capital sigma
    {229, "........" "........" ".######." "#...#..." "#...#..." "#...#..." ".###...." "........"},  // sigma
    {230, "........" "........" "#....#.." "#....#.." "#....#.." "##..##.." "#.##.#.." "#......."},  // mu
    {235, "..###..." ".#......" "..#....." ".###...." "#...#..." "#...#..." ".###...." "........"},  // delta
    {237, "...#...." "...#...." ".#####.." "#..#..#." "#..#..#." ".#####.." "...#...." "...#...."},  // phi
    {241, "...#...." "...#...." "#######." "...#...." "...#...." "........" "#######." "........"},  // plus-minus
    {242, ".##....." "...##..." ".....##." "...##..." ".##....." "........" "#######." "........"},  // greater or equal
    {243, ".....##." "...##..." ".##....." "...##..." ".....##." "........" "#######." "........"},  // less or equal
    {246, "........" "...#...." "........" "#######." "........" "...#...." "........" "........"},  // divide
    {247, "........" ".##...#." "#..###.." "........" ".##...#." "#..###.." "........" "........"},  // approximately
    {248, "..###..." ".#...#.." ".#...#.." "..###..." "........" "........" "........" "........"},  // degree
    {249, "........" "........" "........" "...##..." "...##..." "........" "........" "........"},  // bullet operator
    {250, "........" "........" "........" "...#...." "........" "........" "........" "........"},  // middle dot
    {251, "....####" "....#..." "....#..." "....#..." "#...#..." ".#..#..." "..#.#..." "...##..."},  // square root
    {253, ".###...." "....#..." "..##...." ".#......" ".####..." "........" "........" "........"},  // superscript two
    {254, "........" "........" "..####.." "..####.." "..####.." "..####.." "........" "........"},  // small square
};
// clang-format on

constexpr DrawnGlyph FromPicture(std::string_view rows) {
  DrawnGlyph glyph{true, {}};
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (rows[y * 8 + x] == '#') glyph.rows[y] = static_cast<uint8_t>(glyph.rows[y] | (0x80 >> x));
  return glyph;
}

// The line-drawing characters 179-218 by the weight of their four arms
// (0 none, 1 single, 2 double). A single line runs along row or column 3,
// a double one along rows or columns 2 and 4.
struct Arms {
  uint8_t up, down, left, right;
};
// clang-format off
constexpr Arms kLineArms[40] = {
    {1, 1, 0, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, {2, 2, 1, 0},  // 179-182
    {0, 2, 1, 0}, {0, 1, 2, 0}, {2, 2, 2, 0}, {2, 2, 0, 0},  // 183-186
    {0, 2, 2, 0}, {2, 0, 2, 0}, {2, 0, 1, 0}, {1, 0, 2, 0},  // 187-190
    {0, 1, 1, 0}, {1, 0, 0, 1}, {1, 0, 1, 1}, {0, 1, 1, 1},  // 191-194
    {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}, {1, 1, 0, 2},  // 195-198
    {2, 2, 0, 1}, {2, 0, 0, 2}, {0, 2, 0, 2}, {2, 0, 2, 2},  // 199-202
    {0, 2, 2, 2}, {2, 2, 0, 2}, {0, 0, 2, 2}, {2, 2, 2, 2},  // 203-206
    {1, 0, 2, 2}, {2, 0, 1, 1}, {0, 1, 2, 2}, {0, 2, 1, 1},  // 207-210
    {2, 0, 0, 1}, {1, 0, 0, 2}, {0, 1, 0, 2}, {0, 2, 0, 1},  // 211-214
    {2, 2, 1, 1}, {1, 1, 2, 2}, {1, 0, 1, 0}, {0, 1, 0, 1},  // 215-218
};
// clang-format on

constexpr void SetRun(DrawnGlyph& glyph, bool horizontal, int line, int from, int to) {
  for (int i = from; i <= to; ++i) {
    int x = horizontal ? i : line, y = horizontal ? line : i;
    glyph.rows[y] = static_cast<uint8_t>(glyph.rows[y] | (0x80 >> x));
  }
}

// One arm: the strands of an arm from its edge towards the centre. Where a
// double arm meets a double crossing, each strand stops at the first strand
// it meets, or turns the corner when the arm on its side is absent; a single
// arm meeting a double crossing stops at the near strand, or closes both
// strands of a corner or a line end.
constexpr void DrawArm(DrawnGlyph& glyph, const Arms& a, bool horizontal, bool towards_high) {
  int weight = horizontal ? (towards_high ? a.right : a.left) : (towards_high ? a.down : a.up);
  if (weight == 0) return;
  int cross_low = horizontal ? a.up : a.left;   // the perpendicular arms
  int cross_high = horizontal ? a.down : a.right;
  bool cross_double = cross_low == 2 || cross_high == 2;
  bool cross_through = cross_low != 0 && cross_high != 0;
  auto run = [&](int line, int inner_end) {  // from the edge to inner_end
    if (towards_high)
      SetRun(glyph, horizontal, line, inner_end, 7);
    else
      SetRun(glyph, horizontal, line, 0, inner_end);
  };
  int near = towards_high ? 4 : 2, far = towards_high ? 2 : 4;
  if (weight == 1) {
    run(3, !cross_double ? 3 : cross_through ? near : far);
    return;
  }
  if (!cross_double) {
    run(2, 3);
    run(4, 3);
    return;
  }
  // Double across double: strand 2 faces the low crossing arm, strand 4 the high one.
  run(2, cross_low == 0 ? far : near);
  run(4, cross_high == 0 ? far : near);
}

constexpr DrawnGlyph FromArms(const Arms& arms) {
  DrawnGlyph glyph{true, {}};
  DrawArm(glyph, arms, true, false);
  DrawArm(glyph, arms, true, true);
  DrawArm(glyph, arms, false, false);
  DrawArm(glyph, arms, false, true);
  return glyph;
}

constexpr auto BuildTable() {
  struct Table {
    DrawnGlyph glyphs[256];
  } table{};
  for (const Picture& p : kPictures) table.glyphs[p.code] = FromPicture(p.rows);
  for (int i = 0; i < 40; ++i) table.glyphs[179 + i] = FromArms(kLineArms[i]);
  return table;
}

constexpr auto kTable = BuildTable();

static_assert(kTable.glyphs[196].rows[3] == 0xFF && kTable.glyphs[196].rows[2] == 0);
static_assert(kTable.glyphs[205].rows[2] == 0xFF && kTable.glyphs[205].rows[4] == 0xFF);
static_assert(kTable.glyphs[179].rows[0] == 0x10 && kTable.glyphs[179].rows[7] == 0x10);

}  // namespace

const DrawnGlyph& Drawn(uint8_t ch) { return kTable.glyphs[ch]; }

}  // namespace platform::font_data
