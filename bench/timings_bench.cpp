// Timing every maximum of 1,000,000 estimates over 10,000 cycles (100
// estimates a cycle, about 20 in each window of +-0.1 period), by the
// parabola and by Kwee-van Woerden. The peer is the plain loop: for every
// cycle a pass over all estimates gathers its window, then the same fit. It
// is timed on every 100th cycle and scaled to all of them, and its timings
// are compared with the cycle loop's for those cycles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/cycle_timings.h"
#include "bench/bench_support.h"
#include "core/number_text.h"

namespace {

constexpr int kEstimates = 1'000'000, kCycles = 10'000;
constexpr long double kEpoch = 2440000.3L, kPeriod = 1.1L;

struct Estimate {
  long double jd, magnitude;
};

const std::vector<Estimate>& Series() {
  static std::vector<Estimate> series;
  if (!series.empty()) return series;
  series.reserve(kEstimates);
  uint32_t seed = 12345;
  for (int i = 0; i < kEstimates; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const long double noise = ((seed >> 8) % 1000 / 1000.0L - 0.5L) * 0.1L;
    const long double t = kEpoch + (i + 0.5L) * kCycles * kPeriod / kEstimates - 0.5L * kPeriod;
    series.push_back({t, 10 - 0.5L * std::cos(2 * std::numbers::pi_v<long double> * (t - kEpoch) / kPeriod) + noise});
  }
  return series;
}

SampleSpan Span() { return SamplesOf(Series().data(), Series().size(), &Estimate::jd, &Estimate::magnitude); }

CycleTimingRequest Request(TimingMethod method) {
  CycleTimingRequest r;
  r.period = kPeriod;
  r.epoch = kEpoch;
  r.method = method;
  return r;
}

void EveryCycle(benchmark::State& state) {
  const TimingMethod method = state.range(0) == 0 ? TimingMethod::Parabola : TimingMethod::KweeVanWoerden;
  CycleTimings result;
  for (auto _ : state) {
    TimeEveryCycle(Span(), Request(method), result);
    benchmark::DoNotOptimize(result.kept.data());
  }
  state.counters["estimates"] = kEstimates;
  state.counters["cycles"] = static_cast<double>(result.cycles);
  state.counters["kept"] = static_cast<double>(result.kept.size());
}
BENCHMARK(EveryCycle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The plain loop's timing of cycle e: every estimate looked at.
bool PlainTiming(int64_t e, const CycleTimingRequest& r, ExtremumTiming& timing) {
  const long double predicted = r.epoch + e * r.period, half = r.half_width * r.period;
  std::vector<PickSlot> window;
  for (const Estimate& s : Series())
    if (s.jd >= predicted - half && s.jd <= predicted + half) window.push_back({s.jd, s.magnitude});
  if (static_cast<int32_t>(window.size()) < r.least_count) return false;
  const long double origin = Trunc(window.front().time - 1);
  for (PickSlot& p : window) p.time -= origin;
  std::string reason;
  return TimeExtremum(window.data(), static_cast<int>(window.size()), origin, timing, reason) && timing.Kind == 'M';
}

void CompareWithThePlainLoop() {
  const CycleTimingRequest request = Request(TimingMethod::Parabola);
  std::vector<double> fast_runs;
  CycleTimings result;
  for (int run = 0; run < 5; ++run) fast_runs.push_back(Seconds([&] { TimeEveryCycle(Span(), request, result); }));
  constexpr int kStep = 100;
  int compared = 0, differ = 0;
  const double plain = Seconds([&] {
                         for (const CycleTiming& c : result.kept) {
                           if (c.cycle % kStep != 0) continue;
                           ExtremumTiming timing;
                           ++compared;
                           differ += !PlainTiming(c.cycle, request, timing) || timing.Time != c.timing.Time ||
                                     timing.Error != c.timing.Error;
                         }
                       }) *
                       kStep;
  std::printf("Every maximum, %d estimates over %lld cycles (%zu kept), parabola:\n", kEstimates,
              static_cast<long long>(result.cycles), result.kept.size());
  std::printf("  cycle loop: %.3f s (median of 5)\n", Median(fast_runs));
  std::printf("  plain loop: %.1f s (timed on every %dth cycle, scaled)  %.0fx the cycle loop  %d of %d timings differ\n",
              plain, kStep, plain / Median(fast_runs), differ, compared);
}

}  // namespace

int main(int argc, char** argv) {
  return BenchmarkMain(argc, argv, [] { Series(); }, CompareWithThePlainLoop, "");
}
