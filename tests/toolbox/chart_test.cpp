// The VSNET chart viewer: reading chart files, star marks, label places
// and their crowding cost on a small canvas, the scale bar, and a fixture
// chart drawn through the screen and checked pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/graphics.h"
#include "platform/headless.h"
#include "tests/toolbox/toolbox_run.h"
#include "toolbox/chart.h"

namespace {

using toolbox_test::Row;
using toolbox_test::RunToolbox;

TEST(ChartFile, TitlesStarsAndSkippedLines) {
  const Chart chart = ReadChartLines({"VSNET chart", "made today", "----------", "Title one", "Title two",
                                      "  16383 16383 1150 0 SS Cyg", "100 200 950 1", "1 2 3 4 two  blanks",
                                      "x 2 3 4", "1 2 99999 0", "1 2 3", "", "5 6 7 8"});
  EXPECT_EQ(chart.title1, "Title one");
  EXPECT_EQ(chart.title2, "Title two");
  ASSERT_EQ(chart.stars.size(), 4u);
  EXPECT_EQ(chart.stars[0].x, 16383);
  EXPECT_EQ(chart.stars[0].m, 1150);
  EXPECT_EQ(chart.stars[0].name, "SS Cyg");
  EXPECT_EQ(chart.stars[1].flag, 1);  // the flag as the last field
  EXPECT_EQ(chart.stars[1].name, "");
  EXPECT_EQ(chart.stars[2].name, "two  blanks");
  EXPECT_EQ(chart.stars[3].flag, 8);
  EXPECT_EQ(chart.skipped, 3);  // "x", a magnitude beyond 16 bits, a line without its flag

  const Chart no_rule = ReadChartLines({"First", "Second", "10 10 1000 0"});
  EXPECT_EQ(no_rule.title1, "First");
  EXPECT_EQ(no_rule.title2, "Second");
  EXPECT_EQ(no_rule.stars.size(), 1u);
}

TEST(ChartFile, PositionsRadiiAndLabelTexts) {
  EXPECT_EQ(ChartX(0), 180);
  EXPECT_EQ(ChartX(32767), 629);  // the whole field inside the frame
  EXPECT_EQ(ChartY(32767), 479);
  EXPECT_EQ(ChartY(12407), 200);
  const struct {
    int16_t m;
    int drawn, label;
  } radii[] = {{100, 18, 19}, {199, 18, 18}, {200, 18, 18}, {1150, 8, 8}, {1800, 2, 2}, {1801, 1, 1}, {2500, 1, 1}};
  for (const auto& r : radii) {
    EXPECT_EQ(StarRadius(r.m, true), r.drawn) << r.m;
    EXPECT_EQ(StarRadius(r.m, false), r.label) << r.m;
  }
  EXPECT_EQ(LabelText({0, 0, 1150, 0, "SS Cyg"}), "1150=SS Cyg");
  EXPECT_EQ(LabelText({0, 0, 5, 0, ""}), "   5");
  EXPECT_EQ(LabelText({0, 0, 950, 1, ""}), "");
  EXPECT_EQ(LabelText({0, 0, 950, 1, "V"}), "=V");
}

TEST(ChartLabels, TheTenCandidates) {
  // A star at (300, 200), radius 10, a label of 4 characters.
  const struct {
    int lx, ly, end_x, end_y;
  } want[10] = {{255, 186, 287, 182}, {255, 205, 287, 201}, {255, 222, 287, 218}, {276, 186, 300, 186},
                {276, 222, 300, 214}, {313, 186, 313, 182}, {313, 205, 313, 201}, {313, 222, 313, 218},
                {292, 186, 300, 186}, {292, 222, 300, 214}};
  for (int c = 1; c <= 10; ++c) {
    const LabelPlace p = LabelCandidate(c, 300, 200, 10, 4);
    EXPECT_EQ(p.lx, want[c - 1].lx) << c;
    EXPECT_EQ(p.ly, want[c - 1].ly) << c;
    EXPECT_EQ(p.end_x, want[c - 1].end_x) << c;
    EXPECT_EQ(p.end_y, want[c - 1].end_y) << c;
  }
}

// A canvas the label costs read instead of the screen.
uint8_t canvas[480][640];
int CanvasPixel(int x, int y) { return (x < 0 || y < 0 || x >= 640 || y >= 480) ? 0 : canvas[y][x]; }
void Fill(int left, int top, int right, int bottom, uint8_t colour) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) canvas[y][x] = colour;
}

TEST(ChartLabels, CostOfStarsLabelsAndTheChartEdge) {
  std::memset(canvas, 0, sizeof canvas);
  const LabelPlace seventh = LabelCandidate(7, 300, 200, 10, 4);  // columns 313-344, rows 195-205
  EXPECT_EQ(LabelCost(seventh, 4, CanvasPixel), 0);
  Fill(313, 195, 315, 196, 15);  // six star pixels
  canvas[205][344] = 11;         // one label pixel
  canvas[206][344] = 11;         // below the label: not counted
  canvas[194][313] = 15;         // above the rows counted
  Fill(345, 195, 350, 205, 15);  // right of the label
  EXPECT_EQ(LabelCost(seventh, 4, CanvasPixel), 6 * 2 + 7);
  // Columns left of 160 and rows outside 28 ... 469 cost 2 a pixel whatever is there.
  EXPECT_EQ(LabelCost(LabelCandidate(1, 170, 200, 10, 4), 4, CanvasPixel), 2 * 11 * 32);
  EXPECT_EQ(LabelCost(LabelCandidate(1, 300, 20, 10, 4), 4, CanvasPixel), 2 * 11 * 32);
  EXPECT_EQ(LabelCost(LabelCandidate(7, 300, 465, 10, 4), 4, CanvasPixel), 2 * 11 * 32);  // ly 470
  EXPECT_EQ(LabelCost(LabelCandidate(7, 300, 464, 10, 4), 4, CanvasPixel), 0);            // ly 469
}

TEST(ChartLabels, LeastCostLaterCandidateAndSevenOnTies) {
  std::memset(canvas, 0, sizeof canvas);
  // Nothing around: every candidate costs 0 and candidate 7 wins.
  EXPECT_EQ(ChooseLabelPlace(300, 200, 10, 4, CanvasPixel).candidate, 7);
  // Stars over candidates 5, 7, 8 and 10: of the free ones the last, 9.
  Fill(288, 195, 400, 240, 15);
  const LabelPlace chosen = ChooseLabelPlace(300, 200, 10, 4, CanvasPixel);
  EXPECT_EQ(chosen.candidate, 9);
  EXPECT_EQ(chosen.cost, 0);
  // Unnamed labels more crowded than the limit are left out.
  LabelPlace crowded;
  crowded.cost = 26;
  EXPECT_FALSE(LabelShown(crowded, false, 25));
  EXPECT_TRUE(LabelShown(crowded, true, 25));
  crowded.cost = 25;
  EXPECT_TRUE(LabelShown(crowded, false, 25));
}

TEST(ChartScale, BarFollowsTheChartScale) {
  const struct {
    long double scale;
    int length;
    bool arcminutes;
  } cases[] = {
      {0.02L, 41, false},  // 60 x 449 / (32767 x 0.02) = 41.1
      {0.2L, 4, false},    {0.5L, 99, true},  {2.0L, 25, true},
      {0.005L, 0, false},  // 164 pixels would reach into the key strip
      {50.0L, 1, true},
  };
  for (const auto& c : cases) {
    const ScaleBar bar = ChartScaleBar(c.scale);
    EXPECT_EQ(bar.length, c.length) << static_cast<double>(c.scale);
    EXPECT_EQ(bar.arcminutes, c.arcminutes) << static_cast<double>(c.scale);
    EXPECT_LE(kScaleBarTop + bar.length, 424);
  }
}

// Star A at (300, 200), radius 10, named; star B at (345, 203), radius 5,
// unnamed, crowding A's candidate 7; star C at (450, 350), overexposed and
// unnamed: an empty label with its short leader line.
const char* const kFixtureChart =
    "VSNET CCD chart\r\n----------\r\nFIXTURE  field\r\nsecond title\r\n"
    "8758 12407 1000 0 A\r\n12042 12626 1500 0\r\n19704 23353 1000 1\r\nnot a star\r\n";

runner::PaletteImage ShowFixtureChart(runner::Result& run, const std::string& keys_after = "ESC\n") {
  run = RunToolbox("F3\nLINE CHART.TXT\nDOWN\nENTER\nSHOT chart\n" + keys_after, {{"CHART.TXT", kFixtureChart}});
  runner::PaletteImage image;
  EXPECT_TRUE(runner::ReadPalettePng(run.dir + "/chart.png", image)) << run.stderr_text;
  return image;
}

// The text as the graphics device draws it in colour 11, bottom left at (x, y).
runner::PaletteImage Rendered(int x, int y, const std::string& text) {
  platform::headless::StartForTest("");
  platform::OpenGraphics();
  platform::SetTextJustify(platform::HorizJustify::Left, platform::VertJustify::Bottom);
  platform::SetColor(11);
  platform::OutTextXY(x, y, text);
  runner::PaletteImage image{640, 480, std::vector<unsigned char>(platform::FrameBuffer(),
                                                                  platform::FrameBuffer() + platform::kFramePixels)};
  platform::CloseGraphics();
  return image;
}

// The label's pixels as the device draws its text; the leader line's end,
// drawn after the label, may lie on its edge.
void ExpectLabelAt(const runner::PaletteImage& chart, int lx, int ly, const std::string& text, int leader_x = -1,
                   int leader_y = -1) {
  const runner::PaletteImage want = Rendered(lx, ly, text);
  int label_pixels = 0;
  for (int y = ly - 7; y <= ly; ++y)
    for (int x = lx; x < lx + 8 * static_cast<int>(text.size()); ++x) {
      if (x == leader_x && y == leader_y) continue;
      ASSERT_EQ(chart.At(x, y), want.At(x, y)) << text << " at (" << x << ", " << y << ")";
      label_pixels += want.At(x, y) == 11;
    }
  EXPECT_GT(label_pixels, 20) << text;
}

TEST(ChartViewer, LabelsTakeTheirCandidatesWithLeaderLines) {
  runner::Result run;
  const runner::PaletteImage chart = ShowFixtureChart(run);
  ASSERT_EQ(chart.width, 640);
  EXPECT_EQ(chart.At(300, 200), 15);  // the discs
  EXPECT_EQ(chart.At(345, 203), 15);
  EXPECT_EQ(chart.At(444, 350), 0);   // the overexposed star: a circle
  EXPECT_EQ(chart.At(440, 350), 15);
  // A: candidate 7 is crowded by B, every other is free, the last free one
  // (10) is taken: the label at (288, 222), the leader to (300, 214).
  ExpectLabelAt(chart, 288, 222, "1000=A");
  for (int y = 211; y <= 214; ++y) EXPECT_EQ(chart.At(300, y), 15) << y;
  for (int y = 195; y <= 205; ++y)
    for (int x = 313; x < 353; ++x) ASSERT_NE(chart.At(x, y), 11) << x << ", " << y;
  // B: nothing in its candidate 7, which wins: (353, 208), leader to (353, 204).
  ExpectLabelAt(chart, 353, 208, "1500", 353, 204);
  EXPECT_EQ(chart.At(353, 204), 15);
  EXPECT_EQ(chart.At(351, 204), 15);
  // C: an empty label at candidate 7; only its leader to (463, 351).
  EXPECT_EQ(chart.At(463, 351), 15);
  EXPECT_EQ(chart.At(464, 351), 0);
  EXPECT_EQ(chart.At(466, 347), 0);
}

TEST(ChartViewer, LegendScaleBarAndKeyStrip) {
  runner::Result run;
  const runner::PaletteImage chart = ShowFixtureChart(run);
  // The scale bar of 60 arcseconds at the default scale: 41 pixels from row 280.
  EXPECT_EQ(chart.At(5, 300), 15);
  EXPECT_EQ(chart.At(0, 280), 15);
  EXPECT_EQ(chart.At(10, 321), 15);
  EXPECT_EQ(chart.At(5, 323), 0);
  // The chart's frame, the magnitude discs, the ready key strip.
  EXPECT_EQ(chart.At(160, 200), 15);
  EXPECT_EQ(chart.At(639, 200), 15);
  EXPECT_EQ(chart.At(90, 130), 15);  // magnitude 5, radius 15
  EXPECT_EQ(chart.At(0, 425), 15);
  int ready_title = 0, ready_keys = 0;
  for (int y = 458; y <= 465; ++y)
    for (int x = 1; x < 100; ++x) ready_title += chart.At(x, y) == 10;
  for (int y = 428; y <= 455; ++y)
    for (int x = 10; x < 100; ++x) ready_keys += chart.At(x, y) == 11;
  EXPECT_GT(ready_title, 30);
  EXPECT_GT(ready_keys, 60);
  // One malformed line, said in the legend.
  int note = 0;
  for (int y = 88; y <= 95; ++y)
    for (int x = 1; x < 150; ++x) note += chart.At(x, y) == 12;
  EXPECT_GT(note, 30);
}

TEST(ChartViewer, SavesAsPcxKeepingTheNameInStepAndEscEndsTheToolbox) {
  runner::Result run;
  ShowFixtureChart(run, "F10\nESC\nSCREEN main\nF9\nF3\nLINE CHART.TXT\nDOWN\nENTER\nF10\nESC\n");
  EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
  EXPECT_TRUE(runner::Exists(run.dir + "/1.PCX"));
  EXPECT_TRUE(runner::Exists(run.dir + "/2.PCX"));
  // ESC on the chart went back to the main menu, whose copy of the settings
  // knows the name the toolbox advanced.
  EXPECT_NE(Row(run, "main", 2).find("Main Menu"), std::string::npos);
  EXPECT_EQ(Row(run, "main", 25).substr(0, 25), "Next PCX filename = 2.PCX");
  EXPECT_NE(runner::ReadFile(run.dir + "/MERIDAN.CFG").find("\r\n3.PCX\r\n"), std::string::npos);
}

TEST(ChartViewer, NoPcxNameIsUsedTwiceBetweenLightcurveAndChart) {
  // A save from the lightcurve, one from a chart, one from the lightcurve again.
  const std::string read = "F2\nLINE OBS.TXT\nDOWN\nENTER\nLINE ss cyg\nLINE J\nLINE 2451095\nLINE 2451110\nLINE N\n";
  const std::string chart = "F9\nF3\nLINE CHART.TXT\nDOWN\nENTER\nF10\nESC\n";
  const auto run = runner::RunScript(
      "WAIT 35\n" + read + "F3\nF10\nESC\n" + chart + "F3\nF10\nESC\nALT-X\n",
      {{"OBS.TXT", "SS CYG 19981012.5 12.4 AAA\nSS CYG 19981014.5 12.0 AAA\nSS CYG 19981016.5 12.4 AAA\n"},
       {"CHART.TXT", kFixtureChart},
       {"MERIDAN.CFG", runner::kDefaultSettingsFile}});
  EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
  ASSERT_TRUE(runner::Exists(run.dir + "/1.PCX"));
  ASSERT_TRUE(runner::Exists(run.dir + "/2.PCX"));
  ASSERT_TRUE(runner::Exists(run.dir + "/3.PCX"));
  EXPECT_FALSE(runner::Exists(run.dir + "/4.PCX"));
  // 2.PCX is the chart, 1.PCX and 3.PCX the lightcurve.
  const auto pcx = [&](const std::string& name) { return runner::ReadFile(run.dir + "/" + name); };
  EXPECT_NE(pcx("2.PCX"), pcx("1.PCX"));
  EXPECT_NE(pcx("2.PCX"), pcx("3.PCX"));
  EXPECT_NE(runner::ReadFile(run.dir + "/MERIDAN.CFG").find("\r\n4.PCX\r\n"), std::string::npos);
}

TEST(ChartViewer, EmptyNameReturnsToTheMenu) {
  const auto run = RunToolbox("F3\nENTER\nSCREEN back\n");
  EXPECT_NE(Row(run, "back", 1).find("Toolbox Menu"), std::string::npos);
}

}  // namespace
