// Draws MERI-ECL.PCX, the eclipse diagram the eclipsing-binary model offers:
// the four contacts of a primary eclipse, the two stars at each, and the
// lightcurve they give with the fade, the time at minimum and the recovery
// marked. Run by the build in the program's directory:
//   eclipse-diagram [FILE]   (default MERI-ECL.PCX)
#include <cstdio>
#include <string>

#include "output/pcx_writer.h"
#include "platform/binary_file.h"
#include "platform/graphics.h"
#include "platform/headless.h"

namespace {

namespace gr = platform;

constexpr int kWhite = 15, kYellow = 14, kBrown = 6, kLightRed = 12, kLightCyan = 11, kLightGreen = 10;
constexpr int kPrimaryRadius = 18, kSecondaryRadius = 30;
constexpr int kStarsRow = 150;

// The stars at one contact: the primary fixed at the panel's centre, the
// larger secondary passing in front of it from left to right, `offset`
// pixels from the primary's centre.
void Contact(int centre_x, int offset, const char* label, const char* line2) {
  gr::SetColor(kYellow);
  gr::SetFillColor(kYellow);
  gr::FillCircle(centre_x, kStarsRow, kPrimaryRadius);
  gr::SetColor(kLightRed);
  gr::SetFillColor(kBrown);
  gr::FillCircle(centre_x + offset, kStarsRow, kSecondaryRadius);
  // The hidden primary's outline, drawn over the secondary.
  gr::SetColor(kYellow);
  gr::SetLineStyle(gr::LineStyle::Dotted, 0, gr::kNormalWidth);
  gr::Circle(centre_x, kStarsRow, kPrimaryRadius);
  gr::SetLineStyle(gr::LineStyle::Solid, 0, gr::kNormalWidth);
  gr::SetColor(kWhite);
  gr::SetTextJustify(gr::HorizJustify::Centre, gr::VertJustify::Bottom);
  gr::OutTextXY(centre_x, kStarsRow + 60, label);
  gr::OutTextXY(centre_x, kStarsRow + 72, line2);
}

void Stars() {
  const int outside = kPrimaryRadius + kSecondaryRadius, inside = kSecondaryRadius - kPrimaryRadius;
  Contact(80, -outside, "1st contact", "fade begins");
  Contact(240, -inside, "2nd contact", "minimum begins");
  Contact(400, inside, "3rd contact", "minimum ends");
  Contact(560, outside, "4th contact", "recovery ends");
  gr::SetColor(kWhite);
  gr::SetTextJustify(gr::HorizJustify::Left, gr::VertJustify::Bottom);
  gr::OutTextXY(20, 260, "yellow: the primary (radius 1)    brown: the secondary, passing in front");
}

// The lightcurve: bright outside the eclipse, a straight fade between the
// 1st and 2nd contacts, flat at minimum, a straight recovery.
void Lightcurve() {
  const int top = 320, bottom = 400, x1 = 80, x2 = 240, x3 = 400, x4 = 560;
  gr::SetColor(kLightGreen);
  gr::Line(20, top, x1, top);
  gr::Line(x1, top, x2, bottom);
  gr::Line(x2, bottom, x3, bottom);
  gr::Line(x3, bottom, x4, top);
  gr::Line(x4, top, 620, top);
  gr::SetColor(kWhite);
  gr::SetLineStyle(gr::LineStyle::Dashed, 0, gr::kNormalWidth);
  for (int x : {x1, x2, x3, x4}) gr::Line(x, 290, x, 420);
  gr::Line(620, top, 620, bottom);  // the depth
  gr::SetLineStyle(gr::LineStyle::Solid, 0, gr::kNormalWidth);
  gr::Line(615, top, 625, top);
  gr::Line(615, bottom, 625, bottom);
  gr::SetColor(kLightCyan);
  gr::SetTextJustify(gr::HorizJustify::Centre, gr::VertJustify::Bottom);
  gr::OutTextXY((x1 + x2) / 2, 440, "fade time");
  gr::OutTextXY((x2 + x3) / 2, 440, "time at minimum");
  gr::OutTextXY((x3 + x4) / 2, 440, "recovery time");
  gr::OutTextXY((x2 + x3) / 2, 452, "(0 for a partial eclipse)");
  gr::SetTextJustify(gr::HorizJustify::Right, gr::VertJustify::Bottom);
  gr::OutTextXY(610, 364, "magnitude");
  gr::OutTextXY(610, 374, "difference");
  gr::SetTextJustify(gr::HorizJustify::Left, gr::VertJustify::Bottom);
  gr::SetColor(kWhite);
  gr::OutTextXY(20, 300, "brightness");
  gr::OutTextXY(20, 470, "time -->   the period is the time from one primary eclipse to the next");
}

void Title() {
  gr::SetColor(kWhite);
  gr::SetTextJustify(gr::HorizJustify::Centre, gr::VertJustify::Bottom);
  gr::OutTextXY(320, 30, "The four contacts of a primary eclipse");
  gr::OutTextXY(320, 50, "circular orbit seen edge on, spherical stars");
  gr::Rectangle(0, 0, 639, 479);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = argc > 1 ? argv[1] : "MERI-ECL.PCX";
  // The headless device: a picture in memory, no window.
  platform::headless::StartForTest("");
  if (gr::OpenGraphics() != gr::kGraphicsOk) {
    std::fprintf(stderr, "eclipse-diagram: the graphics device did not open\n");
    return 1;
  }
  Title();
  Stars();
  Lightcurve();
  if (const int error = WritePcxScreen(name, 'C')) {
    std::fprintf(stderr, "eclipse-diagram: cannot write %s: %s\n", name.c_str(), platform::ErrorText(error).c_str());
    return 1;
  }
  return 0;
}
