/*
 * Checks the least-squares parabola through picked points and the time, error and kind of extremum
 * taken from it. An exact parabola gives coefficients known by hand, a noisy minimum is compared
 * with a second solution worked out here by a different route, and point sets without a vertex
 * must be refused with a reason. The last test fixes the text form of a timing to the byte. Slot
 * times are small offsets in days; the whole day passed to TimeExtremum is added back in its
 * result.
 */
#include "analysis/extremum_fit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/analysis/fit_fixtures.h"

namespace {

using analysis_test::NoisyMinimum;

// Multiplied out, 0.5(t - 1.5)² + 10 is 0.5t² - 1.5t + 11.125, which gives the three coefficients
// expected below.
std::vector<PickSlot> ExactParabola() {
  std::vector<PickSlot> slots;
  for (long double t : {1.0L, 1.25L, 1.5L, 1.75L, 2.0L}) slots.push_back({t, 0.5L * (t - 1.5L) * (t - 1.5L) + 10});
  return slots;
}

TEST(FitQuadratic, FivePointsOnAParabola) {
  const std::vector<PickSlot> slots = ExactParabola();
  const QuadraticFit fit = FitQuadratic(slots.data(), 5);
  EXPECT_NEAR(static_cast<double>(fit.A), 0.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(fit.B), -1.5, 1e-15);
  EXPECT_NEAR(static_cast<double>(fit.C), 11.125, 1e-15);
  EXPECT_EQ(fit.n, 5);

  ExtremumTiming timing;
  std::string reason;
  ASSERT_TRUE(TimeExtremum(slots.data(), 5, 2450100, timing, reason)) << reason;
  // The subtraction is done in long double before the cast: near 2450101.5 a double resolves only
  // about 5e-10, too coarse for this tolerance.
  EXPECT_NEAR(static_cast<double>(timing.Time - 2450101.5L), 0.0, 1e-12);
  // A is positive, so the magnitude is lowest at the vertex and the star brightest: 'M'. A
  // negative A gives 'm'.
  EXPECT_EQ(timing.Kind, 'M');
  EXPECT_TRUE(timing.ErrorKnown);
  EXPECT_LT(timing.Error, 1e-9L);  // the points lie exactly on the parabola
}

// A least-squares parabola solved by Gauss-Jordan elimination, and the
// standard error of its vertex by numerical differentiation.
struct Reference {
  long double time, error;
};

Reference ReferenceFit(const std::vector<PickSlot>& slots) {
  long double m[3][7] = {};  // normal matrix | right-hand side | identity
  for (const PickSlot& s : slots) {
    const long double row[3] = {s.time * s.time, s.time, 1};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] += row[i] * row[j];
      m[i][3] += row[i] * s.magnitude;
    }
  }
  // The elimination turns columns 4 to 6 into the inverse of the normal matrix, which the error
  // formula needs, while column 3 becomes the solution.
  for (int i = 0; i < 3; ++i) m[i][4 + i] = 1;
  for (int col = 0; col < 3; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 3; ++r)
      if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
    for (int k = 0; k < 7; ++k) std::swap(m[col][k], m[pivot][k]);
    // Copied first, like f below, because the loop overwrites the element it is read from.
    const long double p = m[col][col];
    for (int k = 0; k < 7; ++k) m[col][k] /= p;
    for (int r = 0; r < 3; ++r) {
      if (r == col) continue;
      const long double f = m[r][col];
      for (int k = 0; k < 7; ++k) m[r][k] -= f * m[col][k];
    }
  }
  const long double a = m[0][3], b = m[1][3], c = m[2][3];
  long double rss = 0;
  for (const PickSlot& s : slots) {
    const long double r = s.magnitude - (a * s.time * s.time + b * s.time + c);
    rss += r * r;
  }
  // Three coefficients are fitted, so this needs more than three slots; the eleven noisy points
  // leave 8 degrees of freedom.
  const long double s2 = rss / (static_cast<long double>(slots.size()) - 3);
  auto vertex = [](long double aa, long double bb) { return -bb / (2 * aa); };
  const long double h = 1e-6L;
  const long double da = (vertex(a + h, b) - vertex(a - h, b)) / (2 * h);
  const long double db = (vertex(a, b + h) - vertex(a, b - h)) / (2 * h);
  // Error propagation through the vertex -b / 2a: the covariance of a and b enters twice, and c
  // not at all, since the vertex does not depend on it.
  const long double variance = s2 * (da * da * m[0][4] + 2 * da * db * m[0][5] + db * db * m[1][5]);
  return {vertex(a, b), std::sqrt(variance)};
}

TEST(FitQuadratic, NoisyMinimumMatchesAnIndependentSolution) {
  const std::vector<PickSlot> slots = NoisyMinimum(0);
  const Reference expected = ReferenceFit(slots);
  ExtremumTiming timing;
  std::string reason;
  ASSERT_TRUE(TimeExtremum(slots.data(), static_cast<int>(slots.size()), 2450000, timing, reason)) << reason;
  EXPECT_EQ(timing.Kind, 'm');
  EXPECT_NEAR(static_cast<double>(timing.Time - 2450000 - expected.time), 0.0, 1e-12);
  EXPECT_GT(timing.Error, 0.001L);
  EXPECT_NEAR(static_cast<double>(timing.Error / expected.error), 1.0, 1e-6);

  // Shifting every magnitude by a constant changes neither the time nor its error.
  const std::vector<PickSlot> shifted = NoisyMinimum(3.5L);
  ExtremumTiming moved;
  ASSERT_TRUE(TimeExtremum(shifted.data(), static_cast<int>(shifted.size()), 2450000, moved, reason));
  EXPECT_NEAR(static_cast<double>(moved.Time - timing.Time), 0.0, 1e-9);
  EXPECT_NEAR(static_cast<double>(moved.Error - timing.Error), 0.0, 1e-9);
}

TEST(FitQuadratic, PointsThatGiveNoVertexAreRefused) {
  struct Case {
    const char* name;
    std::vector<PickSlot> slots;
  } cases[] = {
      {"none", {}},
      {"two points", {{1.0L, 10}, {1.5L, 11}}},
      {"two times", {{1.0L, 10}, {1.0L, 10.5L}, {1.5L, 11}, {1.5L, 11.2L}}},
      {"straight line", {{1.0L, 10}, {1.5L, 10.5L}, {2.0L, 11}, {2.5L, 11.5L}}},
  };
  // Four points at only two distinct times still leave the normal equations singular, and on the
  // straight line A is 0, so -B / 2A has no value.
  for (const Case& c : cases) {
    ExtremumTiming timing;
    std::string reason;
    EXPECT_FALSE(TimeExtremum(c.slots.data(), static_cast<int>(c.slots.size()), 2450000, timing, reason)) << c.name;
    EXPECT_FALSE(reason.empty()) << c.name;
  }
  // Three points fit exactly: a time, but no error to estimate.
  const std::vector<PickSlot> three = {{1.0L, 10.5L}, {1.5L, 10}, {2.0L, 10.5L}};
  ExtremumTiming timing;
  std::string reason;
  ASSERT_TRUE(TimeExtremum(three.data(), 3, 2450000, timing, reason)) << reason;
  EXPECT_NEAR(static_cast<double>(timing.Time - 2450001.5L), 0.0, 1e-12);
  EXPECT_FALSE(timing.ErrorKnown);
  EXPECT_EQ(timing.Error, 0);
}

TEST(TimingsFile, LineFormat) {
  ExtremumTiming timing;
  timing.Time = 2450101.5L;
  timing.Error = 0.0123L;
  timing.Kind = 'm';
  EXPECT_EQ(TimingLine(timing), " 2.45010150000000E+0006   1.23000000000000E-0002  m\r\n");
}

}  // namespace
