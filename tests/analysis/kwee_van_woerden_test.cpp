// The Kwee-van Woerden timing against synthetic eclipses of known minimum.
#include "analysis/kwee_van_woerden.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/oc_cycles.h"

namespace {

constexpr long double kOrigin = 2450100;
constexpr long double kMinimum = 1.5373L;  // days after the origin

// A Gaussian eclipse of 0.8 mag and 0.04 d width at kMinimum, sampled at n
// random times over an off-centre window, with Gaussian noise of `noise` mag.
std::vector<PickSlot> Eclipse(int n, long double noise, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> when(-0.13, 0.17);
  std::normal_distribution<double> scatter(0, 1);
  std::vector<PickSlot> slots;
  for (int i = 0; i < n; ++i) {
    const long double t = kMinimum + when(random);
    const long double u = (t - kMinimum) / 0.04L;
    slots.push_back({t, 9.0L + 0.8L * std::exp(-u * u / 2) + noise * scatter(random)});
  }
  return slots;
}

TEST(KweeVanWoerden, SymmetricEclipseGivesItsMinimum) {
  for (const int n : {200, 400, 1000}) {
    const std::vector<PickSlot> slots = Eclipse(n, 0, 7);
    ExtremumTiming timing;
    std::string reason;
    ASSERT_TRUE(TimeByKweeVanWoerden(slots.data(), n, kOrigin, timing, reason)) << "n " << n << ": " << reason;
    const long double want = kOrigin + kMinimum;
    EXPECT_NEAR(static_cast<double>(timing.Time - want), 0.0, 1e-5) << "n " << n << " want " << static_cast<double>(want);
    EXPECT_EQ(timing.Kind, 'm') << "n " << n;
    EXPECT_EQ(timing.Method, TimingMethod::KweeVanWoerden);
    EXPECT_TRUE(timing.ErrorKnown);
  }
}

// The same curve upside down is a maximum, timed alike.
TEST(KweeVanWoerden, BrightPeakIsAMaximum) {
  std::vector<PickSlot> slots = Eclipse(400, 0, 11);
  for (PickSlot& s : slots) s.magnitude = 20 - s.magnitude;
  ExtremumTiming timing;
  std::string reason;
  ASSERT_TRUE(TimeByKweeVanWoerden(slots.data(), 400, kOrigin, timing, reason)) << reason;
  EXPECT_NEAR(static_cast<double>(timing.Time - kOrigin - kMinimum), 0.0, 1e-5);
  EXPECT_EQ(timing.Kind, 'M');
}

struct NoisyRun {
  double mean_error = 0, rms_offset = 0;
};

NoisyRun RunNoisy(int n, int runs) {
  NoisyRun r;
  for (int k = 0; k < runs; ++k) {
    const std::vector<PickSlot> slots = Eclipse(n, 0.03L, 1000 + k);
    ExtremumTiming timing;
    std::string reason;
    EXPECT_TRUE(TimeByKweeVanWoerden(slots.data(), n, kOrigin, timing, reason)) << reason;
    const double offset = static_cast<double>(timing.Time - kOrigin - kMinimum);
    r.mean_error += static_cast<double>(timing.Error) / runs;
    r.rms_offset += offset * offset / runs;
  }
  r.rms_offset = std::sqrt(r.rms_offset);
  return r;
}

// With noise the error falls as 1/sqrt(n), and it measures the real scatter
// of the times (which Z = N/4 is chosen for).
TEST(KweeVanWoerden, ErrorShrinksAsOneOverRootN) {
  const NoisyRun small = RunNoisy(100, 60), large = RunNoisy(400, 60);
  const double ratio = small.mean_error / large.mean_error;
  EXPECT_NEAR(ratio, 2.0, 0.3) << "mean error at n 100: " << small.mean_error << ", at n 400: " << large.mean_error;
  for (const NoisyRun& r : {small, large}) {
    EXPECT_GT(r.rms_offset / r.mean_error, 0.5) << "rms " << r.rms_offset << " error " << r.mean_error;
    EXPECT_LT(r.rms_offset / r.mean_error, 2.0) << "rms " << r.rms_offset << " error " << r.mean_error;
  }
}

TEST(KweeVanWoerden, RefusesWithoutASymmetricExtremum) {
  struct Case {
    const char* what;
    std::vector<PickSlot> slots;
    const char* reason_start;
  };
  std::vector<PickSlot> ingress;  // only the falling branch of the eclipse
  for (const PickSlot& s : Eclipse(100, 0, 3))
    if (s.time < kMinimum - 0.01L) ingress.push_back(s);
  std::vector<PickSlot> ramp;
  for (int i = 0; i < 30; ++i) ramp.push_back({1.0L + 0.01L * i, 10.0L + 0.02L * i});
  std::vector<PickSlot> five(Eclipse(5, 0, 5));
  std::vector<PickSlot> repeated;  // many estimates but at five times only
  for (int i = 0; i < 40; ++i) repeated.push_back({1.0L + 0.1L * (i % 5), 10.0L + 0.1L * (i % 3)});
  const Case cases[] = {
      {"only the ingress", ingress, "No max/min"},
      {"a straight ramp", ramp, "No max/min"},
      {"five points", five, "Pick obs at 6"},
      {"five different times", repeated, "Pick obs at 6"},
      {"nothing", {}, "Pick obs at 6"},
  };
  for (const Case& c : cases) {
    ExtremumTiming timing;
    std::string reason;
    EXPECT_FALSE(TimeByKweeVanWoerden(c.slots.data(), static_cast<int>(c.slots.size()), kOrigin, timing, reason))
        << c.what;
    EXPECT_EQ(reason.rfind(c.reason_start, 0), 0u) << c.what << ": " << reason;
  }
}

// The timings file keeps the method after the kind mark, and the O-C
// diagram's reader still finds time, error and kind in such a line.
TEST(KweeVanWoerden, TimingLineNamesTheMethod) {
  ExtremumTiming timing;
  timing.Time = 2450101.53730L;
  timing.Error = 0.00042L;
  timing.Kind = 'm';
  timing.Method = TimingMethod::KweeVanWoerden;
  const std::string line = TimingLine(timing);
  EXPECT_EQ(line, " 2.45010153730000E+0006   4.20000000000000E-0004  m  KvW\r\n");
  TimingRecord record;
  ASSERT_TRUE(ParseTimingLine(line, record));
  EXPECT_EQ(record.Time, timing.Time);
  EXPECT_NEAR(static_cast<double>(record.Error), 0.00042, 1e-18);
  EXPECT_EQ(record.Kind, 'm');
  timing.Method = TimingMethod::Parabola;
  EXPECT_EQ(TimingLine(timing), " 2.45010153730000E+0006   4.20000000000000E-0004  m\r\n");
}

}  // namespace
