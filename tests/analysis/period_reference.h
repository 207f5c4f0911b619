// The period statistics evaluated plainly, as their formulas read, in
// extended precision and list order: the reference the searches' fast
// paths are compared with (tests) and timed against (benchmark).
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

namespace period_reference {

// PDM theta: 11 accumulators, every observation with a magnitude (not 99,
// not a fainter-than estimate below -5) into accumulator 0 and the two bins
// of its phase tenth, the phase counted from the first observation's time.
inline long double Theta(const std::vector<long double>& jd, const std::vector<long double>& mag,
                         long double period) {
  static constexpr int kBins[10][2] = {{1, 6}, {1, 7}, {2, 7}, {2, 8}, {3, 8}, {3, 9}, {4, 9}, {4, 10}, {5, 10}, {5, 6}};
  int32_t n[11] = {};
  long double sum[11] = {}, squares[11] = {};
  const long double t0 = jd[0];
  for (size_t j = 0; j < jd.size(); ++j) {
    const long double m = mag[j];
    if (m == 99 || m < -5) continue;
    const long double x = std::fabs(jd[j] - t0) / period;
    const int q = static_cast<int>(10 * (x - std::trunc(x)));
    for (int k : {0, kBins[q][0], kBins[q][1]}) sum[k] += m, squares[k] += m * m, ++n[k];
  }
  long double variance0 = 0, total = 0;
  for (int k = 0; k <= 10; ++k) {
    if (n[k] == 0) continue;
    const long double v = (squares[k] - sum[k] * sum[k] / n[k]) / n[k];
    if (k == 0) variance0 = v; else total += v;
  }
  return total / (10 * variance0);
}

// DFT power with PowerNorm: every observation whose magnitude is not 99.
inline long double Power(const std::vector<long double>& jd, const std::vector<long double>& mag,
                         long double period) {
  int32_t n = 0;
  long double q = 0, sine = 0, cosine = 0;
  const long double omega = 6.283185307179586477L / period;
  for (size_t j = 0; j < jd.size(); ++j) {
    const long double m = mag[j];
    if (m == 99) continue;
    ++n, q += m * m;
    sine += m * sinl(omega * jd[j]);
    cosine += m * cosl(omega * jd[j]);
  }
  return (cosine * cosine + sine * sine) * ((static_cast<long double>(n) - 1) / (n * q));
}

}  // namespace period_reference
