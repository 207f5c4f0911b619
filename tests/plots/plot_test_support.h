// Helpers of the plot tests: a store filled from a small table, the
// lightcurve screen run in-process under a key script in a fresh directory,
// and checks of shots pixel by pixel, texts included.
#pragma once
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "shell/config.h"
#include "shell/program_state.h"
#include "tests/support/runner.h"

namespace plots_test {

struct Obs {
  long double jd;
  long double magnitude;
  char mark = 'v';
  const char* observer = "KTS";
};

// Fills the store as a reading would, and the selection's interval.
inline void LoadStore(const std::vector<Obs>& table, long double jd_start, long double jd_end,
                      const char* star = "SS CYG") {
  ResetStore();
  BeginList();
  for (const Obs& o : table) {
    Spare().ObsJD = o.jd;
    AcceptObservation(o.observer, o.mark, o.magnitude);
  }
  CloseList();
  ObsList.MagRange = ObsList.Faintest - ObsList.Brightest;
  ObsList.TimeSpan = ObsList.LatestJD - ObsList.EarliestJD;
  StarQuery.StarName = star;
  StarQuery.JDStart = jd_start;
  StarQuery.JDEnd = jd_end;
}

// A headless run with graphics open, its pictures written in out_dir.
inline bool OpenGraphicsIn(const runner::TempDir& out_dir) {
  platform::headless::Options options;
  options.out_dir = out_dir.path;
  platform::headless::StartForTest("", options);
  return platform::OpenGraphics() == platform::kGraphicsOk;
}

inline void DefaultSettings() {
  ProgramConfig = ConfigRecord{};
  TitleText.Title = "Meridan 2.0";
}

// Runs `screen` under the script with the current directory and the dump
// directory `dir` (a fresh temporary one when empty, kept for the caller's
// reading until the test program ends), which is returned.
inline std::string RunInDir(const std::string& script, void (*screen)(), std::string dir = "") {
  if (dir.empty()) {
    static std::vector<std::unique_ptr<const runner::TempDir>> made;
    dir = made.emplace_back(std::make_unique<const runner::TempDir>())->path;
  }
  char previous[4096];
  if (getcwd(previous, sizeof previous) == nullptr) previous[0] = '\0';
  if (chdir(dir.c_str()) != 0) return dir;
  platform::headless::Options options;
  options.out_dir = dir;
  platform::headless::StartForTest(script, options);
  screen();
  if (previous[0] != '\0' && chdir(previous) != 0) return dir;
  return dir;
}

inline runner::PaletteImage Shot(const std::string& dir, const std::string& name) {
  runner::PaletteImage image;
  runner::ReadPalettePng(dir + "/" + name + ".png", image);
  return image;
}

enum class Anchor { LeftBottom, Centre, VerticalCentre };

// True when `text` in the 8 x 8 font stands at (x, y) with the given
// anchoring in `colour`: every pixel of its glyphs has the colour and no
// other pixel of its box has it. `why` names the first wrong pixel.
// Pixels off the screen, and those `skip` names (drawn over the text
// later), are not looked at.
inline bool HasText(const runner::PaletteImage& image, int x, int y, const std::string& text, int colour,
                    Anchor anchor, std::string* why = nullptr, bool (*skip)(int x, int y) = nullptr) {
  const int width = 8 * static_cast<int>(text.size());
  const int u0 = anchor == Anchor::LeftBottom ? 0 : -width / 2;
  const int v0 = anchor == Anchor::LeftBottom ? -7 : -4;
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t* glyph = platform::GraphicsGlyph(static_cast<uint8_t>(text[i]));
    for (int gy = 0; gy < 8; ++gy)
      for (int gx = 0; gx < 8; ++gx) {
        const int u = u0 + 8 * static_cast<int>(i) + gx, v = v0 + gy;
        const int px = anchor == Anchor::VerticalCentre ? x + v : x + u;
        const int py = anchor == Anchor::VerticalCentre ? y - u : y + v;
        if (px < 0 || py < 0 || px >= image.width || py >= image.height) continue;
        if (skip != nullptr && skip(px, py)) continue;
        const bool lit = (glyph[gy] & (0x80 >> gx)) != 0;
        const int found = image.At(px, py);
        if (lit != (found == colour)) {
          if (why != nullptr)
            *why = "'" + text + "' at (" + std::to_string(px) + ", " + std::to_string(py) + "): colour " +
                   std::to_string(found) + (lit ? ", glyph pixel" : ", not a glyph pixel");
          return false;
        }
      }
  }
  return true;
}

// Pixels of a rectangle (inclusive) that are not `colour`.
inline int PixelsNot(const runner::PaletteImage& image, int left, int top, int right, int bottom, int colour) {
  int count = 0;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) count += image.At(x, y) != colour;
  return count;
}

}  // namespace plots_test
