// The ephemeris from the O-C diagram.
#include "analysis/ephemeris_fit.h"

#include <cmath>

namespace {

// Fits a line or a parabola in the cycle number to the O-C days by least squares. The cycles are
// shifted and scaled to u, the normal equations are solved in u through an explicit inverse, and
// the result is carried back to cycles. The inverse serves twice, for the coefficients and for
// their covariance. The fitted status is set only after every check has passed.
constexpr long double kSecondsPerJulianYear = 86400.0L * 365.25L;

bool KnownError(long double error) { return std::isfinite(error) && error > 0; }

// The inverse of the symmetric k x k matrix m (k = 2 or 3) by cofactors.
// False when the matrix is singular for its scale (the points do not fix
// every term).
bool Invert(int k, const long double m[3][3], long double inverse[3][3]) {
  // The determinant is judged against the product of the diagonal, so multiplying all weights by
  // one factor does not change the verdict.
  long double scale = 1;
  for (int i = 0; i < k; ++i) scale *= m[i][i];
  if (!(scale > 0)) return false;
  if (k == 2) {
    const long double det = m[0][0] * m[1][1] - m[0][1] * m[1][0];
    if (!(std::fabs(det) > 1e-12L * scale)) return false;
    inverse[0][0] = m[1][1] / det;
    inverse[1][1] = m[0][0] / det;
    inverse[0][1] = inverse[1][0] = -m[0][1] / det;
    return true;
  }
  long double cof[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const int r0 = (i + 1) % 3, r1 = (i + 2) % 3, c0 = (j + 1) % 3, c1 = (j + 2) % 3;
      // The cyclic indices already carry the cofactor's sign: for i = 0, j = 1 this is m[1][2]
      // m[2][0] - m[1][0] m[2][2].
      cof[i][j] = m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0];
    }
  }
  const long double det = m[0][0] * cof[0][0] + m[0][1] * cof[0][1] + m[0][2] * cof[0][2];
  if (!(std::fabs(det) > 1e-12L * scale)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) inverse[i][j] = cof[j][i] / det;
  return true;
}

}  // namespace

EphemerisFit FitEphemeris(const OcPoint* points, int64_t count, bool quadratic) {
  EphemerisFit fit;
  fit.Quadratic = quadratic;
  fit.Count = static_cast<int32_t>(count);
  const int k = quadratic ? 3 : 2;
  // One point more than there are terms, 3 or 4, keeps the degrees of freedom at 1 or above.
  if (count < k + 1) return fit;

  fit.Weighted = true;
  // A single missing, zero or infinite error makes the whole fit unweighted.
  for (int64_t i = 0; i < count; ++i) fit.Weighted = fit.Weighted && KnownError(points[i].Error);
  const auto weight = [&](const OcPoint& p) { return fit.Weighted ? 1 / (p.Error * p.Error) : 1.0L; };

  // u = (E - mean) / spread lies in [-1, 1].
  long double sum_w = 0, sum_we = 0;
  for (int64_t i = 0; i < count; ++i) sum_w += weight(points[i]), sum_we += weight(points[i]) * points[i].Cycle;
  const long double mean = sum_we / sum_w;
  long double spread = 0;
  for (int64_t i = 0; i < count; ++i) spread = std::fmax(spread, std::fabs(points[i].Cycle - mean));
  // Stands for both returns below: all points on one cycle, or too few different cycles, such as a
  // parabola over two.
  fit.Status = EphemerisStatus::OneCycle;
  if (!(spread > 0)) return fit;

  long double normal[3][3] = {}, right[3] = {};
  for (int64_t i = 0; i < count; ++i) {
    const long double w = weight(points[i]), u = (points[i].Cycle - mean) / spread;
    const long double power[3] = {1, u, u * u};
    for (int r = 0; r < k; ++r) {
      right[r] += w * power[r] * points[i].Days;
      for (int c = 0; c < k; ++c) normal[r][c] += w * power[r] * power[c];
    }
  }
  long double inverse[3][3] = {};
  if (!Invert(k, normal, inverse)) return fit;
  long double alpha[3] = {};
  for (int r = 0; r < k; ++r)
    for (int c = 0; c < k; ++c) alpha[r] += inverse[r][c] * right[c];

  long double chi_square = 0, squares = 0;
  for (int64_t i = 0; i < count; ++i) {
    const long double u = (points[i].Cycle - mean) / spread;
    const long double residual = points[i].Days - (alpha[0] + alpha[1] * u + alpha[2] * u * u);
    chi_square += weight(points[i]) * residual * residual;
    squares += residual * residual;
  }
  const long double freedom = static_cast<long double>(count - k);
  fit.RmsDays = std::sqrt(squares / static_cast<long double>(count));
  long double variance_scale = chi_square / freedom;
  if (fit.Weighted) {
    fit.ReducedChiSquare = variance_scale;
    // Scatter smaller than the stated errors does not shrink the standard errors: 0.4 becomes 1,
    // while 2.5 stays and widens them by about 1.58.
    variance_scale = std::fmax(variance_scale, 1.0L);
  }

  // Back from u to E: the coefficients are J alpha, their covariance J C J^T.
  const long double m = mean, s = spread;
  // The rows come from expanding the powers of (E - m) / s; a line uses the upper left 2 x 2 part.
  const long double jacobian[3][3] = {
      {1, -m / s, m * m / (s * s)},
      {0, 1 / s, -2 * m / (s * s)},
      {0, 0, 1 / (s * s)},
  };
  for (int r = 0; r < k; ++r) {
    long double value = 0, variance = 0;
    for (int i = 0; i < k; ++i) {
      value += jacobian[r][i] * alpha[i];
      for (int j = 0; j < k; ++j) variance += jacobian[r][i] * inverse[i][j] * jacobian[r][j];
    }
    fit.Coefficient[r] = value;
    fit.StandardError[r] = std::sqrt(std::fmax(variance * variance_scale, 0.0L));
  }
  fit.Status = EphemerisStatus::Fitted;
  return fit;
}

long double PeriodChangeSecondsPerYear(long double days_per_cycle, long double period_days) {
  // A change of 1e-9 days a cycle at a period of 0.5 days gives 2e-9 x 31557600, about 0.063
  // seconds a year.
  return days_per_cycle / period_days * kSecondsPerJulianYear;
}
