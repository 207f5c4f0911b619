// The F10 save: writing the graphics screen as PCX, and the PNG beside it
// written two ways, with zlib at its fastest level (4 bits a pixel) and
// with the platform's PNG writer of stored deflate blocks (8 bits a pixel),
// each on a plot-like page and on a busy picture. Files go to the current
// directory (run it on a RAM disk such as /dev/shm to leave the disk out);
// the counters give each file's size.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "output/pcx_format.h"
#include "output/pcx_writer.h"
#include "output/picture_png.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/png.h"
#include "plots/plot_frame.h"

namespace {

// A page like a lightcurve's: two panels of dotted grid lines, labels and
// 2,000 symbols.
void DrawPlotPage() {
  platform::ClearDevice();
  TwoPanelLayout();
  platform::SetLineStyle(platform::LineStyle::Dotted, 0, platform::kNormalWidth);
  platform::SetColor(7);
  for (int x = 39; x <= 609; x += 57) {
    platform::Line(x, 15, x, 195);
    platform::Line(x, 220, x, 400);
  }
  for (int y = 15; y <= 400; y += 30) platform::Line(39, y, 609, y);
  for (int y = 20; y < 420; y += 40) platform::OutTextXY(2, y, "2451100");
  uint32_t seed = 7;
  for (int i = 0; i < 2000; ++i) {
    seed = seed * 1664525u + 1013904223u;
    PlotSymbol(static_cast<int16_t>(40 + (seed >> 8) % 568), static_cast<int16_t>(16 + (seed >> 20) % 384), i % 9 == 0);
  }
}

void DrawBusyPicture() {
  uint32_t seed = 11;
  uint8_t* pixels = platform::FrameBuffer();
  for (int i = 0; i < platform::kFramePixels; ++i) {
    if (i % 5 == 0) seed = seed * 1664525u + 1013904223u;
    pixels[i] = static_cast<uint8_t>(seed >> 28);
  }
  platform::MarkFrameChanged();
}

void Prepare(benchmark::State& state) {
  platform::headless::StartForTest("");
  platform::OpenGraphics();
  if (state.range(0) == 0)
    DrawPlotPage();
  else
    DrawBusyPicture();
}

int64_t SizeOf(const char* name) {
  struct stat info = {};
  return ::stat(name, &info) == 0 ? info.st_size : -1;
}

void BM_Pcx(benchmark::State& state) {
  Prepare(state);
  for (auto _ : state) benchmark::DoNotOptimize(WritePcxScreen("BENCH.PCX", 'C'));
  state.counters["bytes"] = static_cast<double>(SizeOf("BENCH.PCX"));
}

void BM_PngZlib(benchmark::State& state) {
  Prepare(state);
  for (auto _ : state) benchmark::DoNotOptimize(WritePicturePng("BENCH.PNG", pcx::Palette('C')));
  state.counters["bytes"] = static_cast<double>(SizeOf("BENCH.PNG"));
}

void BM_PngStored(benchmark::State& state) {
  Prepare(state);
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::WritePalettePng("BENCH-STORED.PNG", platform::FrameBuffer(), 640, 480,
                                                       platform::StandardPalette(), 16));
  state.counters["bytes"] = static_cast<double>(SizeOf("BENCH-STORED.PNG"));
}

}  // namespace

BENCHMARK(BM_Pcx)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngZlib)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngStored)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
