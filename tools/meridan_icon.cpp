// Draws meridan.png, the 64 x 64 icon of the desktop entry: on a night-blue
// square, a lightcurve of a variable star in yellow (a dwarf nova's rise and
// slow fall, twice) over a faint grid, with the star itself above it. Run by
// the build:
//   meridan-icon [FILE]   (default meridan.png)
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/png.h"

namespace {

constexpr int kSize = 64;
constexpr uint8_t kNight = 1, kGrid = 8, kCurve = 14, kStar = 15, kGlow = 7;

struct Canvas {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(kSize * kSize, kNight);
  void Set(int x, int y, uint8_t colour) {
    if (x >= 0 && y >= 0 && x < kSize && y < kSize) pixels[y * kSize + x] = colour;
  }
};

// Brightness 0 (faint) to 1 (outburst) of the drawn star at a phase 0..1 of
// its cycle: a fast rise, then an exponential fall.
double Outburst(double phase) {
  if (phase < 0.1) return phase / 0.1;
  return std::exp(-(phase - 0.1) * 6.0);
}

}  // namespace

int main(int argc, char** argv) {
  const char* file = argc > 1 ? argv[1] : "meridan.png";
  Canvas canvas;
  for (int k = 8; k < kSize; k += 14)
    for (int t = 4; t < kSize - 4; t += 2) {
      canvas.Set(t, k + 20, kGrid);
      canvas.Set(k, t, kGrid);
    }
  // The curve, bright upwards, thickened to three pixels.
  int previous_y = -1;
  for (int x = 4; x < kSize - 4; ++x) {
    const double phase = std::fmod((x - 4) / 28.0, 1.0);
    const int y = 58 - static_cast<int>(std::lround(Outburst(phase) * 30));
    const int from = previous_y < 0 ? y : std::min(y, previous_y), to = previous_y < 0 ? y : std::max(y, previous_y);
    for (int v = from; v <= to; ++v)
      for (int d = -1; d <= 1; ++d) canvas.Set(x, v + d, kCurve);
    previous_y = y;
  }
  // The star: a cross of light with a glow.
  for (int d = -6; d <= 6; ++d) {
    const uint8_t colour = std::abs(d) <= 3 ? kStar : kGlow;
    canvas.Set(46 + d, 12, colour);
    canvas.Set(46, 12 + d, colour);
  }
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) canvas.Set(46 + dx, 12 + dy, kStar);
  if (!platform::WritePalettePng(file, canvas.pixels.data(), kSize, kSize, platform::StandardPalette(), 16)) {
    std::fprintf(stderr, "meridan-icon: cannot write %s\n", file);
    return 1;
  }
  return 0;
}
