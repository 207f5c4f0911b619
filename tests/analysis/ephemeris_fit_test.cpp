#include "analysis/ephemeris_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/oc_cycles.h"
#include "tests/astro/numeric_check.h"

using astro_test::ExpectNear;

namespace {

// A normal deviate from the standard's fully specified mt19937 (Box-Muller),
// so the series is the same on every library.
struct Noise {
  std::mt19937 engine{20270102u};
  long double Next() {
    const long double u1 = (engine() + 1.0L) / 4294967297.0L, u2 = engine() / 4294967296.0L;
    return std::sqrt(-2 * std::log(u1)) * std::cos(2 * 3.14159265358979323846L * u2);
  }
};

// O-C points of the timings against the elements (epoch, period) as the
// diagram computes them: each timing at its nearest cycle.
std::vector<OcPoint> PointsOf(const std::vector<long double>& times, const std::vector<long double>& errors,
                              long double epoch, long double period) {
  std::vector<OcPoint> points;
  for (size_t i = 0; i < times.size(); ++i) {
    const OcCycle oc = OcCycleOf(times[i], epoch, period);
    points.push_back({static_cast<long double>(oc.Nearest), oc.Days, errors[i]});
  }
  return points;
}

// Exact points of a line and a parabola, far from cycle 0 (the centring
// must keep E^2 of 10^10 from eating the digits): recovered to the last digits.
TEST(EphemerisFit, RecoversExactLinesAndParabolas) {
  struct Case {
    bool quadratic, weighted;
    long double a, b, c;
  } cases[] = {
      {false, false, 0.0123L, -0.00042L, 0},
      {false, true, -0.2L, 0.0017L, 0},
      {true, false, 0.05L, 2.5e-4L, -3.1e-9L},
      {true, true, -0.01L, -1e-5L, 4.4e-10L},
  };
  for (const Case& c : cases) {
    std::vector<OcPoint> points;
    for (int e = 100000; e <= 160000; e += 1733)
      points.push_back({static_cast<long double>(e), c.a + c.b * e + c.c * e * static_cast<long double>(e),
                        c.weighted ? 0.001L * (1 + e % 3) : 0});
    const EphemerisFit fit = FitEphemeris(points.data(), static_cast<int64_t>(points.size()), c.quadratic);
    const std::string what = std::string(c.quadratic ? "parabola" : "line") + (c.weighted ? " weighted" : "");
    ASSERT_EQ(fit.Status, EphemerisStatus::Fitted) << what;
    EXPECT_EQ(fit.Weighted, c.weighted) << what;
    EXPECT_EQ(fit.Count, static_cast<int32_t>(points.size()));
    ExpectNear(what + " a", fit.Coefficient[0], c.a, 1e-9L);
    ExpectNear(what + " b", fit.Coefficient[1], c.b, 1e-14L);
    ExpectNear(what + " c", fit.Coefficient[2], c.c, 1e-19L);
    EXPECT_LT(fit.RmsDays, 1e-12L) << what;
  }
}

// The unweighted line's errors against the textbook formulas of simple
// regression: s^2 = RSS / (n - 2), SE(b)^2 = s^2 / Sxx, SE(a)^2 = s^2 (1/n + mean^2 / Sxx).
TEST(EphemerisFit, UnweightedLineErrorsAreThoseOfSimpleRegression) {
  const std::vector<OcPoint> points = {{0, 0.010L, 0}, {3, 0.002L, 0}, {7, 0.021L, 0}, {12, 0.030L, 0},
                                       {20, 0.027L, 0}, {31, 0.055L, 0}};
  const EphemerisFit fit = FitEphemeris(points.data(), 6, false);
  ASSERT_EQ(fit.Status, EphemerisStatus::Fitted);
  EXPECT_FALSE(fit.Weighted);
  long double mean_e = 0, mean_y = 0;
  for (const OcPoint& p : points) mean_e += p.Cycle / 6, mean_y += p.Days / 6;
  long double sxx = 0, sxy = 0;
  for (const OcPoint& p : points) sxx += (p.Cycle - mean_e) * (p.Cycle - mean_e), sxy += (p.Cycle - mean_e) * (p.Days - mean_y);
  const long double b = sxy / sxx, a = mean_y - b * mean_e;
  long double rss = 0;
  for (const OcPoint& p : points) rss += (p.Days - a - b * p.Cycle) * (p.Days - a - b * p.Cycle);
  const long double s2 = rss / 4;
  ExpectNear("a", fit.Coefficient[0], a, 1e-15L);
  ExpectNear("b", fit.Coefficient[1], b, 1e-16L);
  ExpectNear("SE(a)", fit.StandardError[0], std::sqrt(s2 * (1.0L / 6 + mean_e * mean_e / sxx)), 1e-15L);
  ExpectNear("SE(b)", fit.StandardError[1], std::sqrt(s2 / sxx), 1e-16L);
  ExpectNear("RMS", fit.RmsDays, std::sqrt(rss / 6), 1e-15L);
}

// Timings of a star whose period grows, with noise of the stated errors,
// seen in the diagram against a period 0.002 d too short from the earliest
// timing: the line gives the mean period, the parabola the injected epoch,
// period and dP/dE, each within 3 of its stated errors.
TEST(EphemerisFit, RecoversInjectedElementsWithinTheirErrors) {
  const long double t0 = 2450000.4321L, period = 5.366270L, dp_de = 2.4e-6L;
  Noise noise;
  std::vector<long double> times, errors;
  for (int e = 0; e <= 600; e += 1 + e % 4) {
    const long double sigma = 0.004L + 0.004L * (e % 5) / 4;
    times.push_back(t0 + period * e + dp_de / 2 * e * static_cast<long double>(e) + sigma * noise.Next());
    errors.push_back(sigma);
  }
  const long double drawn_period = period - 0.002L, drawn_epoch = times.front();
  const std::vector<OcPoint> points = PointsOf(times, errors, drawn_epoch, drawn_period);

  const EphemerisFit parabola = FitEphemeris(points.data(), static_cast<int64_t>(points.size()), true);
  ASSERT_EQ(parabola.Status, EphemerisStatus::Fitted);
  EXPECT_TRUE(parabola.Weighted);
  EXPECT_GT(parabola.ReducedChiSquare, 0.75L);
  EXPECT_LT(parabola.ReducedChiSquare, 1.3L);
  ExpectNear("epoch", drawn_epoch + parabola.Coefficient[0], t0, 3 * parabola.StandardError[0]);
  ExpectNear("period", drawn_period + parabola.Coefficient[1], period, 3 * parabola.StandardError[1]);
  ExpectNear("dP/dE", 2 * parabola.Coefficient[2], dp_de, 3 * 2 * parabola.StandardError[2]);
  EXPECT_LT(parabola.StandardError[2] * 2, dp_de / 5);  // the change is clearly detected

  // The line through a parabola: the period at the middle of the series, and
  // residuals far larger than the errors.
  const EphemerisFit line = FitEphemeris(points.data(), static_cast<int64_t>(points.size()), false);
  ASSERT_EQ(line.Status, EphemerisStatus::Fitted);
  ExpectNear("mean period", drawn_period + line.Coefficient[1], period + dp_de * 300, 20 * line.StandardError[1]);
  EXPECT_GT(line.ReducedChiSquare, 10);

  // Without the period change the line recovers the elements themselves.
  std::vector<long double> steady;
  for (size_t i = 0; i < times.size(); ++i) {
    const long double e = std::round((times[i] - t0) / period);
    steady.push_back(times[i] - dp_de / 2 * e * e);
  }
  const std::vector<OcPoint> steady_points = PointsOf(steady, errors, steady.front(), drawn_period);
  const EphemerisFit steady_line = FitEphemeris(steady_points.data(), static_cast<int64_t>(steady.size()), false);
  ASSERT_EQ(steady_line.Status, EphemerisStatus::Fitted);
  ExpectNear("steady epoch", steady.front() + steady_line.Coefficient[0], t0, 3 * steady_line.StandardError[0]);
  ExpectNear("steady period", drawn_period + steady_line.Coefficient[1], period, 3 * steady_line.StandardError[1]);
  EXPECT_LT(steady_line.StandardError[1], 1e-5L);
}

TEST(EphemerisFit, RefusesWhatCannotBeFittedAndWeighsOnlyWhenEveryErrorIsKnown) {
  struct Case {
    std::vector<OcPoint> points;
    bool quadratic;
    EphemerisStatus status;
    const char* what;
  } cases[] = {
      {{{0, 0.1L, 0.01L}, {5, 0.2L, 0.01L}}, false, EphemerisStatus::TooFewTimings, "two timings"},
      {{{0, 0.1L, 0}, {5, 0.2L, 0}, {9, 0.2L, 0}}, true, EphemerisStatus::TooFewTimings, "three for a parabola"},
      {{{4, 0.1L, 0}, {4, 0.2L, 0}, {4, 0.3L, 0}}, false, EphemerisStatus::OneCycle, "one cycle"},
      {{{0, 0.1L, 0}, {8, 0.2L, 0}, {0, 0.3L, 0}, {8, 0.1L, 0}}, true, EphemerisStatus::OneCycle, "two cycles, parabola"},
      {{{0, 0.1L, 0}, {8, 0.2L, 0}, {0, 0.3L, 0}, {8, 0.1L, 0}}, false, EphemerisStatus::Fitted, "two cycles, line"},
  };
  for (const Case& c : cases) {
    const EphemerisFit fit = FitEphemeris(c.points.data(), static_cast<int64_t>(c.points.size()), c.quadratic);
    EXPECT_EQ(fit.Status, c.status) << c.what;
  }

  // One timing without an error: the fit is unweighted, and its errors come
  // from the scatter alone; with every error known the weights count.
  std::vector<OcPoint> points = {{0, 0.00L, 0.001L}, {10, 0.10L, 0.001L}, {20, 0.20L, 0.001L}, {30, 0.50L, 0.1L}};
  const EphemerisFit weighted = FitEphemeris(points.data(), 4, false);
  points[1].Error = 0;
  const EphemerisFit plain = FitEphemeris(points.data(), 4, false);
  EXPECT_TRUE(weighted.Weighted);
  EXPECT_FALSE(plain.Weighted);
  ExpectNear("weighted slope (the poor timing counts little)", weighted.Coefficient[1], 0.01L, 2e-4L);
  EXPECT_GT(plain.Coefficient[1], 0.015L);
  EXPECT_EQ(plain.ReducedChiSquare, 0);
}

TEST(EphemerisFit, PeriodChangeInSecondsAYear) {
  // 2 x 10^-8 d a cycle at 0.5 d: 4 x 10^-8 d a day, times 31,557,600 s.
  ExpectNear("s/yr", PeriodChangeSecondsPerYear(2e-8L, 0.5L), 1.262304L, 1e-12L);
}

}  // namespace
