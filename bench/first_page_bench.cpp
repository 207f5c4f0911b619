// The first lightcurve page and the phase plot's entry with N observations
// in memory (default 10,000,000), each timed on its own several times:
//
//   first_page_bench [N [lightcurve]]
//
// With "lightcurve" only the lightcurve pages are timed (for a profile).
//
// The observations are those of bench/generated_store.h.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "bench/generated_store.h"
#include "bench/seconds_since.h"
#include "observations/store.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "plots/assumed_period.h"
#include "plots/lightcurve.h"
#include "plots/lightcurve_tools.h"
#include "plots/phase_plot.h"

namespace {

}  // namespace

int main(int argc, char** argv) {
  const int64_t count = argc > 1 ? std::atoll(argv[1]) : 10000000;
  platform::headless::StartForTest("");
  FillGeneratedStore(count);
  platform::OpenGraphics();
  std::printf("%lld observations\n", static_cast<long long>(count));
  const auto first_pages = [](const char* what) {
    for (int run = 0; run < 5; ++run) {
      auto start = std::chrono::steady_clock::now();
      LightcurveView view;
      EnterLightcurve(view);
      ResetLightcurveTools();
      DrawLightcurvePage(view);
      std::printf("  first lightcurve page%s: %.1f ms\n", what, SecondsSince(start) * 1000);
    }
  };
  first_pages("");
  if (argc > 2 && std::string_view(argv[2]) == "lightcurve") return 0;
  // The same observations within 900 days: the first page holds all of them.
  ConvertObservationTimes([](long double jd) { return kGeneratedFirstJD + (jd - kGeneratedFirstJD) * 900 / kGeneratedSpanDays; });
  first_pages(" holding every observation");
  FillGeneratedStore(count);
  PhaseEpoch = kGeneratedFirstJD + 0.3L;
  AssumedPeriod = 5.366L;
  for (int run = 0; run < 3; ++run) {
    auto start = std::chrono::steady_clock::now();
    EnterPhasePlot();
    const double entry = SecondsSince(start);
    DrawPhasePage();
    std::printf("  phase plot entry %.1f ms, first page %.1f ms more\n", entry * 1000, (SecondsSince(start) - entry) * 1000);
    LeavePhasePlot();
  }
  platform::CloseGraphics();
  return 0;
}
