// Redraw time of one lightcurve page and one phase-plot page with 1,000,000
// observations in memory, the work every key on these screens does. The
// observations are spread evenly over 11,000 days with magnitudes between 8
// and 15 and one in ten a fainter-than estimate, so a 1000-day lightcurve
// page at magnification 1 draws about 90,000 symbols, while a one-day page at
// 1000 mostly scans the list; the phase plot's page at 1 holds all of them.
// The phase plot's entry (the fold and what the visit keeps of it) is
// measured on its own.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/generated_store.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "plots/lightcurve.h"
#include "plots/lightcurve_tools.h"
#include "plots/assumed_period.h"
#include "plots/phase_plot.h"
#include "shell/config.h"
#include "shell/console.h"

namespace {

constexpr int kObservations = 1000000;
void FillStore() {
  static bool filled = false;
  if (filled) return;
  filled = true;
  FillGeneratedStore(kObservations);
}

void RedrawPage(benchmark::State& state) {
  FillStore();
  platform::headless::StartForTest("");
  platform::OpenGraphics();
  LightcurveView view;
  EnterLightcurve(view);
  ResetLightcurveTools();
  while (view.Magnify < state.range(0)) LightcurveKey(view, 0, KeyCode::Ins);
  view.Page = view.PageCount / 2;  // a page in the middle of the data
  for (auto _ : state) DrawLightcurvePage(view);
  state.counters["observations"] = static_cast<double>(ObservationCount());
  state.counters["page"] = view.Page;
  platform::CloseGraphics();
}

void RedrawPhasePage(benchmark::State& state) {
  FillStore();
  platform::headless::StartForTest("");
  platform::OpenGraphics();
  PhaseEpoch = kGeneratedFirstJD + 0.3L;
  AssumedPeriod = 5.366L;
  EnterPhasePlot();
  while (PhasePageCount() < state.range(0)) PhasePlotKey({0, KeyCode::Ins});
  while (PhasePage() < PhasePageCount() / 2) PhasePlotKey({0, KeyCode::PageDown});
  for (auto _ : state) DrawPhasePage();
  state.counters["page"] = PhasePage();
  LeavePhasePlot();
  platform::CloseGraphics();
}

void EnterPhase(benchmark::State& state) {
  FillStore();
  PhaseEpoch = kGeneratedFirstJD + 0.3L;
  AssumedPeriod = 5.366L;
  for (auto _ : state) {
    EnterPhasePlot();
    LeavePhasePlot();
  }
}

BENCHMARK(RedrawPhasePage)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(EnterPhase)->Unit(benchmark::kMillisecond);
BENCHMARK(RedrawPage)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
