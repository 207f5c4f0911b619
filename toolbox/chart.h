// VSNET CCD chart files and the placement of the star labels: what the
// chart viewer draws, computed without the screen.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ChartStar {
  int32_t x = 0, y = 0;   // chart units, 0 ... 32767
  int16_t m = 0;          // magnitude in hundredths
  int16_t flag = 0;       // 1 = overexposed
  std::string name;
};

struct Chart {
  std::string title1, title2;
  std::vector<ChartStar> stars;
  int skipped = 0;  // star lines that were not whole numbers where needed
};

// A chart from the lines of its file (without line ends): the lines up to
// the first starting with ten hyphens are skipped, then two titles, then stars.
Chart ReadChartLines(const std::vector<std::string>& lines);

// Screen position of a star in the 449-pixel chart area at (180, 30).
int ChartX(int32_t x);
int ChartY(int32_t y);
// Radius of a star's mark (drawn) or of the star its label keeps clear of.
int StarRadius(int16_t m, bool drawn);
// The magnitude in 4 columns (empty when overexposed), then "=" and the name.
std::string LabelText(const ChartStar& star);

struct LabelPlace {
  int candidate = 0;  // 1 ... 10
  int lx = 0, ly = 0;  // bottom-left corner of the text
  int cost = 0;
  int end_x = 0, end_y = 0;  // where the leader line from the star ends
};

// The bottom-left corner of candidate 1 ... 10 for a label of n characters.
LabelPlace LabelCandidate(int candidate, int x, int y, int r, int n);
// Crowding of a candidate: 2 for each pixel off the chart or of a star
// (colour 15), 7 for each of a label already placed (colour 11).
int LabelCost(const LabelPlace& place, int n, int (*pixel)(int x, int y));
// The least crowded candidate; the later of equal ones, candidate 7 always
// when it ties.
LabelPlace ChooseLabelPlace(int x, int y, int r, int n, int (*pixel)(int x, int y));
// False when an unnamed label is too crowded to be drawn.
bool LabelShown(const LabelPlace& place, bool has_name, int label_limit);

// Length in pixels of the chart's scale bar and whether it shows 60
// arcminutes instead of 60 arcseconds; 0 when no bar fits the legend.
struct ScaleBar {
  int length = 0;
  bool arcminutes = false;
};
ScaleBar ChartScaleBar(long double arcsec_per_unit);
constexpr int kScaleBarTop = 280, kScaleBarLongest = 424 - 280;
