// The first lightcurve page and the phase plot's entry with N observations
// in memory (default 10,000,000), each timed on its own several times:
//
//   first_page_bench [N]
//
// The observations are spread evenly over 11,000 days with magnitudes
// between 8 and 15 and one in ten a fainter-than estimate, as in the
// lightcurve benchmark.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "plots/assumed_period.h"
#include "plots/lightcurve.h"
#include "plots/lightcurve_tools.h"
#include "plots/phase_plot.h"

namespace {

constexpr long double kFirstJD = 2440000.25L, kSpanDays = 11000;

double Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void FillStore(int64_t count) {
  ResetStore();
  BeginList();
  uint32_t seed = 12345;
  for (int64_t i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const long double magnitude = 8 + (seed >> 8) % 7000 / 1000.0L;
    Spare().ObsJD = kFirstJD + kSpanDays * static_cast<long double>(i) / static_cast<long double>(count);
    AcceptObservation("KTS", 'v', i % 10 == 0 ? -magnitude : magnitude);
  }
  CloseList();
  ObsList.MagRange = ObsList.Faintest - ObsList.Brightest;
  StarQuery.StarName = "SS CYG";
  StarQuery.JDStart = kFirstJD;
  StarQuery.JDEnd = kFirstJD + kSpanDays;
}

}  // namespace

int main(int argc, char** argv) {
  const int64_t count = argc > 1 ? std::atoll(argv[1]) : 10000000;
  platform::headless::StartForTest("");
  FillStore(count);
  platform::OpenGraphics();
  std::printf("%lld observations\n", static_cast<long long>(count));
  for (int run = 0; run < 5; ++run) {
    auto start = std::chrono::steady_clock::now();
    LightcurveView view;
    EnterLightcurve(view);
    ResetLightcurveTools();
    DrawLightcurvePage(view);
    std::printf("  first lightcurve page: %.1f ms\n", Since(start) * 1000);
  }
  PhaseEpoch = kFirstJD + 0.3L;
  AssumedPeriod = 5.366L;
  for (int run = 0; run < 3; ++run) {
    auto start = std::chrono::steady_clock::now();
    EnterPhasePlot();
    const double entry = Since(start);
    DrawPhasePage();
    std::printf("  phase plot entry %.1f ms, first page %.1f ms more\n", entry * 1000, (Since(start) - entry) * 1000);
    LeavePhasePlot();
  }
  platform::CloseGraphics();
  return 0;
}
