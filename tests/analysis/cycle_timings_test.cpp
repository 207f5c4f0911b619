// Every maximum of a synthetic series of known maxima, and the reasons
// cycles are skipped.
#include "analysis/cycle_timings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr long double kEpoch = 2450000.3L, kPeriod = 5.36627L;
constexpr long double kDrift = 1e-5L;  // cycles per cycle squared: the period shrinks

// Phase of a star whose period grows: phi(t) = x + kDrift x^2, x = (t - epoch) / period.
long double Phase(long double t) {
  const long double x = (t - kEpoch) / kPeriod;
  return x + kDrift * x * x;
}
// The time of maximum E: phi = E solved for t.
long double TrueMaximum(int64_t e) {
  const long double x = (-1 + std::sqrt(1 + 4 * kDrift * static_cast<long double>(e))) / (2 * kDrift);
  return kEpoch + x * kPeriod;
}

struct Estimate {
  long double jd, magnitude;
};

// A sinusoid of 0.8 mag full range, brightest at whole phases, `per_cycle`
// random times a cycle over `cycles` cycles, noise 0.05 mag; cycles listed in
// `gaps` have no estimate.
std::vector<Estimate> Series(int cycles, int per_cycle, unsigned seed, std::vector<int> gaps = {}) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> when(0, 1);
  std::normal_distribution<double> noise(0, 0.05);
  std::vector<Estimate> series;
  for (int i = 0; i < cycles * per_cycle; ++i) {
    const long double t = kEpoch + (static_cast<long double>(when(random)) * cycles - 0.5L) * kPeriod;
    const long double cycle = std::round((t - kEpoch) / kPeriod);
    if (std::find(gaps.begin(), gaps.end(), static_cast<int>(cycle)) != gaps.end()) continue;
    const long double m = 4.0L - 0.4L * std::cos(2 * std::numbers::pi_v<long double> * Phase(t));
    series.push_back({t, m + noise(random)});
  }
  return series;
}

SampleSpan Span(const std::vector<Estimate>& s) {
  return SamplesOf(s.data(), s.size(), &Estimate::jd, &Estimate::magnitude);
}

CycleTimingRequest Elements(TimingMethod method, bool maxima = true) {
  CycleTimingRequest request;
  request.maxima = maxima;
  request.period = kPeriod;
  request.epoch = kEpoch;
  request.method = method;
  return request;
}

// The lightcurve's parabola, every cycle of the drifting sinusoid.
TEST(CycleTimings, EveryMaximumWithinThreeErrorsOfTheTruth) {
  const std::vector<Estimate> series = Series(60, 200, 21);
  CycleTimings result;
  ASSERT_TRUE(TimeEveryCycle(Span(series), Elements(TimingMethod::Parabola), result));
  EXPECT_EQ(result.first_cycle, 0);
  EXPECT_EQ(result.last_cycle, 59);
  EXPECT_EQ(result.kept.size(), 60u);
  for (const CycleTiming& c : result.kept) {
    const long double truth = TrueMaximum(c.cycle);
    EXPECT_LE(std::fabs(c.timing.Time - truth), 3 * c.timing.Error)
        << "cycle " << c.cycle << " want " << static_cast<double>(truth) << " got "
        << static_cast<double>(c.timing.Time) << " error " << static_cast<double>(c.timing.Error);
    EXPECT_EQ(c.timing.Kind, 'M');
    EXPECT_EQ(c.timing.Method, TimingMethod::Parabola);
    EXPECT_NEAR(static_cast<double>(c.oc - (c.timing.Time - kEpoch - c.cycle * kPeriod)), 0.0, 1e-9);
    EXPECT_GE(c.count, 10);
  }
  // The drift shows: the period shrinks, so the late maxima come early.
  ASSERT_FALSE(result.kept.empty());
  const long double drift = TrueMaximum(59) - kEpoch - 59 * kPeriod;
  EXPECT_NEAR(static_cast<double>(result.kept.back().oc), static_cast<double>(drift), 0.03);
  EXPECT_LT(drift, -0.15L);
}

// Kwee-van Woerden on a series of Gaussian eclipses of 0.8 mag (0.03 of a
// period wide), 2,000 estimates a cycle with noise 0.05 mag. Its standard
// error comes out about a quarter smaller than the scatter of the times here,
// so a few timings lie beyond three errors: at least 9 in 10 within three,
// and every one within six.
TEST(CycleTimings, EveryEclipseByKweeVanWoerden) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> when(0, 1);
  std::normal_distribution<double> noise(0, 0.05);
  std::vector<Estimate> series;
  for (int i = 0; i < 20 * 2000; ++i) {
    const long double t = kEpoch + (static_cast<long double>(when(random)) * 20 - 0.5L) * kPeriod;
    const long double phase = Phase(t) - std::round(Phase(t));
    series.push_back({t, 10 + 0.8L * std::exp(-phase * phase / (2 * 0.03L * 0.03L)) + noise(random)});
  }
  CycleTimings result;
  ASSERT_TRUE(TimeEveryCycle(Span(series), Elements(TimingMethod::KweeVanWoerden, false), result));
  ASSERT_EQ(result.kept.size(), 20u);
  int within_three = 0;
  for (const CycleTiming& c : result.kept) {
    const long double truth = TrueMaximum(c.cycle);  // phase 0: mid-eclipse
    const long double sigmas = std::fabs(c.timing.Time - truth) / c.timing.Error;
    within_three += sigmas <= 3;
    EXPECT_LE(sigmas, 6) << "cycle " << c.cycle << " want " << static_cast<double>(truth) << " got "
                         << static_cast<double>(c.timing.Time) << " error " << static_cast<double>(c.timing.Error);
    EXPECT_EQ(c.timing.Kind, 'm');
    EXPECT_EQ(c.timing.Method, TimingMethod::KweeVanWoerden);
  }
  EXPECT_GE(within_three, 18);
}

TEST(CycleTimings, SkippedCyclesCountedByReason) {
  struct Case {
    const char* what;
    bool maxima;
    long double epoch_shift;  // periods
    long double half_width;
    int32_t least_count;
    CycleSkip reason;
    int64_t at_least;
  };
  const std::vector<Estimate> series = Series(20, 200, 5, {3, 4, 11});
  const Case cases[] = {
      {"three cycles without estimates", true, 0, 0.1L, 10, CycleSkip::TooFew, 3},
      {"more estimates asked than any window holds", true, 0, 0.1L, 100000, CycleSkip::TooFew, 20},
      {"minima asked at the maxima", false, 0, 0.1L, 10, CycleSkip::WrongKind, 15},
      {"windows on the falling branch", true, 0.2L, 0.05L, 10, CycleSkip::OutsideWindow, 10},
  };
  for (const Case& c : cases) {
    CycleTimingRequest request = Elements(TimingMethod::Parabola, c.maxima);
    request.epoch = kEpoch + c.epoch_shift * kPeriod;
    request.half_width = c.half_width;
    request.least_count = c.least_count;
    CycleTimings result;
    ASSERT_TRUE(TimeEveryCycle(Span(series), request, result)) << c.what;
    int64_t skipped = 0;
    for (const int64_t n : result.skipped) skipped += n;
    EXPECT_EQ(static_cast<int64_t>(result.kept.size()) + skipped, result.cycles) << c.what;
    EXPECT_GE(result.skipped[static_cast<int>(c.reason)], c.at_least) << c.what;
    for (const CycleTiming& k : result.kept) EXPECT_NE(k.cycle, 3) << c.what;  // never a timing of a gap
  }
}

TEST(CycleTimings, RefusesElementsThatPlaceNoCycle) {
  const std::vector<Estimate> series = Series(3, 50, 9);
  struct Case {
    const char* what;
    long double period, epoch;
  } cases[] = {
      {"no period", 0, kEpoch},
      {"a negative period", -1, kEpoch},
      {"so short a period that the cycles are too many", 1e-9L, kEpoch},
      {"an epoch beyond every estimate at a long period", 1e6L, kEpoch + 0.4e6L},
  };
  for (const Case& c : cases) {
    CycleTimingRequest request;
    request.period = c.period;
    request.epoch = c.epoch;
    CycleTimings result;
    EXPECT_FALSE(TimeEveryCycle(Span(series), request, result)) << c.what;
    int64_t first = 0, last = 0;
    EXPECT_FALSE(CycleRange(Span(series), c.period, c.epoch, first, last)) << c.what;
  }
  const std::vector<Estimate> none;
  CycleTimingRequest request;
  request.period = kPeriod;
  CycleTimings result;
  EXPECT_FALSE(TimeEveryCycle(Span(none), request, result));
}

// Estimates out of time order are timed as if sorted; fainter-than
// estimates and those without a magnitude are left out; progress ends at
// the total.
TEST(CycleTimings, OrderAndKindsOfEstimates) {
  std::vector<Estimate> series = Series(10, 200, 13);
  CycleTimingRequest request;
  request.period = kPeriod;
  request.epoch = kEpoch;
  CycleTimings sorted;
  ASSERT_TRUE(TimeEveryCycle(Span(series), request, sorted));
  std::reverse(series.begin(), series.end());
  for (int i = 0; i < 300; ++i) series.push_back({kEpoch + i * 0.17L, i % 2 == 0 ? 99.0L : -14.0L});
  int64_t last_done = -1, total_seen = 0;
  CycleTimings shuffled;
  ASSERT_TRUE(TimeEveryCycle(Span(series), request, shuffled, [&](int64_t done, int64_t total) {
    EXPECT_GE(done, last_done);
    last_done = done;
    total_seen = total;
  }));
  EXPECT_EQ(last_done, total_seen);
  EXPECT_EQ(total_seen, 10);
  ASSERT_EQ(shuffled.kept.size(), sorted.kept.size());
  for (size_t i = 0; i < sorted.kept.size(); ++i) {
    EXPECT_EQ(shuffled.kept[i].cycle, sorted.kept[i].cycle);
    EXPECT_EQ(shuffled.kept[i].timing.Time, sorted.kept[i].timing.Time);
    EXPECT_EQ(shuffled.kept[i].count, sorted.kept[i].count);
  }
}

}  // namespace
