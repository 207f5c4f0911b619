// Chart files, star marks, label places and the scale bar.
#include "toolbox/chart.h"

#include <cmath>
#include <limits>

#include "core/number_text.h"

namespace {

// The chart area is a square at (180, 30) that ends on the frame's bottom
// row, 479: 449 pixels across, so every star of the field (0 ... 32767 both
// ways) is drawn on the screen, and so on the print and the picture.
constexpr int kChartUnits = 32767, kChartPixels = 449;
constexpr int kChartLeft = 180, kChartTop = 30;
// Where a label is on the chart for the crowding count: inside the frame.
constexpr int kCostLeft = 160, kCostRight = 639, kCostTop = 28, kCostBottom = 469;
// LabelCost recognises stars and labels by these colours alone, so marks drawn in another colour
// do not count as crowding.
constexpr int kStarColour = 15, kLabelColour = 11;
// Costs per pixel: covering another label weighs more than covering a star or leaving the chart.
constexpr int kStarCost = 2, kLabelCost = 7, kOffChartCost = 2;
// The arcsecond bar gives way to the arcminute bar where that one fits.
constexpr long double kShortestBar = static_cast<long double>(kScaleBarLongest) / 60;

// The value is checked as 64 bits wide, so the narrowing casts in ReadStar cannot change it.
bool WholeNumberInRange(std::string_view word, int64_t lowest, int64_t highest, int64_t& value) {
  return ParseInteger(word, value) && value >= lowest && value <= highest;
}

// The next blank-separated word of `rest`, which moves past it and the one
// blank after it.
std::string_view NextWord(std::string_view& rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  const size_t end = rest.find(' ');
  const std::string_view word = rest.substr(0, end);
  // Only one blank is dropped, so what remains after the fourth number keeps its inner blanks:
  // "100 200 850 0 SS Cyg" leaves the name "SS Cyg".
  rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
  return word;
}

// Reads x, y, magnitude and flag, then takes the rest as the name, which may be empty. On failure
// `star` is left unchanged.
bool ReadStar(std::string_view line, ChartStar& star) {
  int64_t x, y, m, flag;
  std::string_view rest = line;
  if (!WholeNumberInRange(NextWord(rest), INT32_MIN, INT32_MAX, x)) return false;
  if (!WholeNumberInRange(NextWord(rest), INT32_MIN, INT32_MAX, y)) return false;
  if (!WholeNumberInRange(NextWord(rest), INT16_MIN, INT16_MAX, m)) return false;
  if (!WholeNumberInRange(NextWord(rest), INT16_MIN, INT16_MAX, flag)) return false;
  star = {static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(flag),
          std::string(rest)};
  return true;
}

bool Blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

}  // namespace

// The titles are the two lines after the first line of ten hyphens, or the first two lines when
// there is no such line. Each later line becomes a star or, unless blank, adds to the skipped
// count.
Chart ReadChartLines(const std::vector<std::string>& lines) {
  Chart chart;
  size_t at = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].starts_with("----------")) {
      at = i + 1;
      break;
    }
  }
  if (at < lines.size()) chart.title1 = lines[at++];
  if (at < lines.size()) chart.title2 = lines[at++];
  for (; at < lines.size(); ++at) {
    ChartStar star;
    if (ReadStar(lines[at], star))
      chart.stars.push_back(star);
    else if (!Blank(lines[at]))
      ++chart.skipped;
  }
  return chart;
}

// The product is formed in long double because ReadStar accepts any 32-bit coordinate, and 449
// times a large one would overflow an int. 0 maps to 180 and 32767 to 629; coordinates outside the
// field land outside the square.
int ChartX(int32_t x) { return Trunc(static_cast<long double>(x) * kChartPixels / kChartUnits) + kChartLeft; }
int ChartY(int32_t y) { return Trunc(static_cast<long double>(y) * kChartPixels / kChartUnits) + kChartTop; }

// Brighter stars, with smaller m, get larger marks: 850 gives 1150 / 100 = 11. Anything above 1800
// gets radius 1, and a drawn mark stops at 18.
int StarRadius(int16_t m, bool drawn) {
  int magnitude = m > 1800 ? 1900 : m;
  if (drawn && m < 200) magnitude = 200;
  return (2000 - magnitude) / 100;
}

// Flag 1 leaves the magnitude out, so such a star without a name has an empty label.
std::string LabelText(const ChartStar& star) {
  std::string text = star.flag == 1 ? std::string() : IntText(star.m, 4);
  if (!star.name.empty()) text += "=" + star.name;
  return text;
}

// Works out one of ten places for a label of n characters, 8 pixels each. The text's lower left
// corner is (lx, ly), and (end_x, end_y) lies on the side facing the star. With x 400, y 300, r 5
// and n 4, candidate 7 starts at (408, 305) and ends at (408, 301).
LabelPlace LabelCandidate(int candidate, int x, int y, int r, int n) {
  LabelPlace p;
  p.candidate = candidate;
  const int left = x - r - 3 - 8 * n, right = x + r + 3;
  const int above = y - r - 4, level = y + 5, below = y + r + 12;
  switch (candidate) {
    case 1: p.lx = left, p.ly = above, p.end_x = p.lx + 8 * n, p.end_y = p.ly - 4; break;
    case 2: p.lx = left, p.ly = level, p.end_x = p.lx + 8 * n, p.end_y = p.ly - 4; break;
    case 3: p.lx = left, p.ly = below, p.end_x = p.lx + 8 * n, p.end_y = p.ly - 4; break;
    case 4: p.lx = x - 6 * n, p.ly = above, p.end_x = p.lx + 6 * n, p.end_y = p.ly; break;
    // Three quarters of the text lies left of the star, against one quarter for candidates 9 and
    // 10; end_x comes out as x in all four.
    case 5: p.lx = x - 6 * n, p.ly = below, p.end_x = p.lx + 6 * n, p.end_y = p.ly - 8; break;
    case 6: p.lx = right, p.ly = above, p.end_x = p.lx, p.end_y = p.ly - 4; break;
    case 7: p.lx = right, p.ly = level, p.end_x = p.lx, p.end_y = p.ly - 4; break;
    case 8: p.lx = right, p.ly = below, p.end_x = p.lx, p.end_y = p.ly - 4; break;
    case 9: p.lx = x - 2 * n, p.ly = above, p.end_x = p.lx + 2 * n, p.end_y = p.ly; break;
    default: p.lx = x - 2 * n, p.ly = below, p.end_x = p.lx + 2 * n, p.end_y = p.ly - 8; break;
  }
  return p;
}

int LabelCost(const LabelPlace& place, int n, int (*pixel)(int x, int y)) {
  int cost = 0;
  // The bottom row decides for the whole label, so one with ly 28 counts as on the chart though it
  // reaches up to row 18.
  const bool row_off = place.ly < kCostTop || place.ly > kCostBottom;
  for (int col = place.lx; col < place.lx + 8 * n; ++col) {
    const bool off = row_off || col < kCostLeft || col > kCostRight;
    for (int row = place.ly - 10; row <= place.ly; ++row) {
      if (off) {
        // Off-chart pixels are charged without calling `pixel`. A label of 4 characters wholly
        // outside costs 32 * 11 * 2 = 704.
        cost += kOffChartCost;
        continue;
      }
      const int colour = pixel(col, row);
      if (colour == kStarColour) cost += kStarCost;
      else if (colour == kLabelColour) cost += kLabelCost;
    }
  }
  return cost;
}

LabelPlace ChooseLabelPlace(int x, int y, int r, int n, int (*pixel)(int x, int y)) {
  LabelPlace best, seventh;
  best.cost = std::numeric_limits<int>::max();
  for (int candidate = 1; candidate <= 10; ++candidate) {
    LabelPlace place = LabelCandidate(candidate, x, y, r, n);
    place.cost = LabelCost(place, n, pixel);
    // Among equal costs the later candidate wins, except that the seventh, level with the star on
    // its right, takes any tie for the lowest cost at the end.
    if (place.cost <= best.cost) best = place;
    if (candidate == 7) seventh = place;
  }
  return seventh.cost == best.cost ? seventh : best;
}

bool LabelShown(const LabelPlace& place, bool has_name, int label_limit) {
  // A named star keeps its label however crowded the place is; the limit applies only to bare
  // magnitudes.
  return has_name || place.cost <= label_limit;
}

ScaleBar ChartScaleBar(long double arcsec_per_unit) {
  ScaleBar bar;
  // Written as a negated test so that NaN is turned away along with zero and negative scales.
  if (!(arcsec_per_unit > 0)) return bar;
  // Pixels covered by 60 arcseconds. At 1 arcsecond per unit this is 26940 / 32767, about 0.82;
  // the arcminute bar is sixty times as long, about 49 pixels.
  const long double arcseconds = 60.0L * kChartPixels / (kChartUnits * arcsec_per_unit);
  if (arcseconds >= kShortestBar) {
    // A bar above the longest allowed is not shortened, as its length would no longer match the
    // scale; the default bar is returned.
    if (arcseconds <= kScaleBarLongest) bar.length = static_cast<int>(RoundHalfEven(arcseconds));
  } else if (arcseconds * 60 <= kScaleBarLongest) {
    bar.length = static_cast<int>(RoundHalfEven(arcseconds * 60));
    bar.arcminutes = true;
  }
  return bar;
}
