// The first lightcurve page with N observations in memory (default
// 10,000,000) in the window, as a user meets it: each entry is timed from
// the call to the page drawn (the presents the window makes meanwhile
// included), and the present of the finished page on its own. Runs under a display (for
// instance xvfb-run):
//
//   first_page_window_bench [N]
//
// The observations are those of first_page_bench.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/generated_store.h"
#include "bench/seconds_since.h"
#include "platform/graphics.h"
#include "platform/program.h"
#include "plots/lightcurve.h"
#include "plots/lightcurve_tools.h"

namespace {

int64_t count = 10000000;

int Program() {
  FillGeneratedStore(count);
  platform::OpenGraphics();
  std::printf("%lld observations, in the window\n", static_cast<long long>(count));
  for (int run = 0; run < 5; ++run) {
    const auto start = std::chrono::steady_clock::now();
    LightcurveView view;
    EnterLightcurve(view);
    ResetLightcurveTools();
    DrawLightcurvePage(view);
    const double drawn = SecondsSince(start);
    // The present of the finished page on its own: after a pause, so that
    // the window presents at once (it presents at most once a frame, and
    // while the program works at most every tenth of the time).
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto presenting = std::chrono::steady_clock::now();
    platform::KeepAlive();
    const double present = SecondsSince(presenting);
    std::printf("  first lightcurve page: %.1f ms drawn (the window's presents while drawing included), %.1f ms its present\n",
                drawn * 1000, present * 1000);
    std::fflush(stdout);
  }
  platform::CloseGraphics();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) count = std::atoll(argv[1]);
  return platform::RunWindowed(Program);
}
