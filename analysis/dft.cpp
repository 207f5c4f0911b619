// The DFT power. The fast evaluation splits the extended frequency and
// times into pairs of doubles, forms each phase to about 1e-15 radians,
// reduces it by quarter turns and sums m sin and m cos in sixteen fixed
// partial sums, so the result does not depend on the thread that computes
// it. Its distance from the extended formula is bounded from the rounding
// of the extended phases and of the double sums; a power whose printed
// text that bound leaves in doubt is computed in extended arithmetic.
#include "analysis/dft.h"

#include <immintrin.h>

#include <cmath>
#include <limits>

#include "core/number_text.h"

namespace {

constexpr long double kNoMagnitude = 99.0L;

// pi / 2 as a double and the rest.
constexpr double kHalfPiHigh = 1.5707963267948966;
constexpr double kHalfPiLow = static_cast<double>(1.570796326794896619231321691639751442L - 1.5707963267948966L);
constexpr double kTwoOverPi = 0.63661977236758134;

// Quarter turns beyond which the 32-bit quadrant count could not hold them.
constexpr long double kMostFastPhase = 1e9L;

// Error of one fast term relative to |m|: the phase to 2e-15 radians and
// the polynomials, generously.
constexpr long double kTermError = 4e-15L;
constexpr long double kUnitRoundoff = 1.1102230246251565e-16L;
constexpr long double kExtendedRoundoff = 5.421010862427522170e-20L;  // 2^-64
constexpr long double kBoundSafety = 4;

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return has;
}

// 1 / n! for the Taylor series of sine and cosine.
constexpr double InverseFactorial(int n) {
  double f = 1;
  for (int k = 2; k <= n; ++k) f *= k;
  return 1 / f;
}

struct FastSums {
  long double sine = 0, cosine = 0;
};

__attribute__((target("avx2,fma"))) FastSums FastDft(const DftSeries& series, long double omega) {
  const double w_hi = static_cast<double>(omega);
  const double w_lo = static_cast<double>(omega - w_hi);
  const __m256d whi = _mm256_set1_pd(w_hi), wlo = _mm256_set1_pd(w_lo);
  const __m256d two_over_pi = _mm256_set1_pd(kTwoOverPi);
  const __m256d c1 = _mm256_set1_pd(kHalfPiHigh), c2 = _mm256_set1_pd(kHalfPiLow);
  const __m256d s3 = _mm256_set1_pd(-InverseFactorial(3)), s5 = _mm256_set1_pd(InverseFactorial(5)),
                s7 = _mm256_set1_pd(-InverseFactorial(7)), s9 = _mm256_set1_pd(InverseFactorial(9)),
                s11 = _mm256_set1_pd(-InverseFactorial(11)), s13 = _mm256_set1_pd(InverseFactorial(13)),
                s15 = _mm256_set1_pd(-InverseFactorial(15)), s17 = _mm256_set1_pd(InverseFactorial(17));
  const __m256d k2 = _mm256_set1_pd(-InverseFactorial(2)), k4 = _mm256_set1_pd(InverseFactorial(4)),
                k6 = _mm256_set1_pd(-InverseFactorial(6)), k8 = _mm256_set1_pd(InverseFactorial(8)),
                k10 = _mm256_set1_pd(-InverseFactorial(10)), k12 = _mm256_set1_pd(InverseFactorial(12)),
                k14 = _mm256_set1_pd(-InverseFactorial(14)), k16 = _mm256_set1_pd(InverseFactorial(16)),
                k18 = _mm256_set1_pd(-InverseFactorial(18));
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256i bit0 = _mm256_set1_epi64x(1), bit1 = _mm256_set1_epi64x(2);
  const __m256d sign = _mm256_set1_pd(-0.0);

  __m256d sine[4], cosine[4];
  for (int a = 0; a < 4; ++a) sine[a] = cosine[a] = _mm256_setzero_pd();
  const size_t padded = series.m_d.size();
  const double* thi = series.t_hi.data();
  const double* tlo = series.t_lo.data();
  const double* md = series.m_d.data();
  for (size_t j = 0; j < padded; j += 16) {
    for (int a = 0; a < 4; ++a) {
      const size_t at = j + 4 * static_cast<size_t>(a);
      const __m256d th = _mm256_loadu_pd(thi + at), tl = _mm256_loadu_pd(tlo + at);
      // phase = omega t as p + e, p the rounded product and e the rest.
      const __m256d p = _mm256_mul_pd(whi, th);
      __m256d e = _mm256_fmsub_pd(whi, th, p);
      e = _mm256_fmadd_pd(whi, tl, e);
      e = _mm256_fmadd_pd(wlo, th, e);
      // Quarter turns k and the rest r in [-pi/4, pi/4].
      const __m256d k = _mm256_round_pd(_mm256_mul_pd(p, two_over_pi), _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
      __m256d r = _mm256_fnmadd_pd(k, c1, p);
      r = _mm256_fnmadd_pd(k, c2, r);
      r = _mm256_add_pd(r, e);
      const __m256d r2 = _mm256_mul_pd(r, r);
      __m256d ps = _mm256_fmadd_pd(s17, r2, s15);
      ps = _mm256_fmadd_pd(ps, r2, s13);
      ps = _mm256_fmadd_pd(ps, r2, s11);
      ps = _mm256_fmadd_pd(ps, r2, s9);
      ps = _mm256_fmadd_pd(ps, r2, s7);
      ps = _mm256_fmadd_pd(ps, r2, s5);
      ps = _mm256_fmadd_pd(ps, r2, s3);
      const __m256d sin_r = _mm256_fmadd_pd(_mm256_mul_pd(ps, r2), r, r);
      __m256d pc = _mm256_fmadd_pd(k18, r2, k16);
      pc = _mm256_fmadd_pd(pc, r2, k14);
      pc = _mm256_fmadd_pd(pc, r2, k12);
      pc = _mm256_fmadd_pd(pc, r2, k10);
      pc = _mm256_fmadd_pd(pc, r2, k8);
      pc = _mm256_fmadd_pd(pc, r2, k6);
      pc = _mm256_fmadd_pd(pc, r2, k4);
      pc = _mm256_fmadd_pd(pc, r2, k2);
      const __m256d cos_r = _mm256_fmadd_pd(pc, r2, one);
      // Quadrant k mod 4: odd swaps sine and cosine; the sine is negated in
      // quadrants 2 and 3, the cosine in 1 and 2.
      const __m256i quadrant = _mm256_cvtepi32_epi64(_mm256_cvtpd_epi32(k));
      const __m256d odd = _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(quadrant, bit0), bit0));
      const __m256d high = _mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(quadrant, bit1), bit1));
      __m256d s = _mm256_blendv_pd(sin_r, cos_r, odd);
      __m256d c = _mm256_blendv_pd(cos_r, sin_r, odd);
      s = _mm256_xor_pd(s, _mm256_and_pd(high, sign));
      c = _mm256_xor_pd(c, _mm256_and_pd(_mm256_xor_pd(high, odd), sign));
      const __m256d m = _mm256_loadu_pd(md + at);
      sine[a] = _mm256_fmadd_pd(m, s, sine[a]);
      cosine[a] = _mm256_fmadd_pd(m, c, cosine[a]);
    }
  }
  // The sixteen partial sums in a fixed order.
  alignas(32) double lanes_s[16], lanes_c[16];
  for (int a = 0; a < 4; ++a) {
    _mm256_store_pd(lanes_s + 4 * a, sine[a]);
    _mm256_store_pd(lanes_c + 4 * a, cosine[a]);
  }
  FastSums sums;
  for (int k = 0; k < 16; ++k) {
    sums.sine += lanes_s[k];
    sums.cosine += lanes_c[k];
  }
  return sums;
}

}  // namespace

DftSeries PrepareDft(const long double* jd, const long double* mag, size_t count) {
  DftSeries series;
  for (size_t j = 0; j < count; ++j) {
    if (mag[j] == kNoMagnitude) continue;
    if (!series.m.empty() && mag[j] != series.m.front()) series.varied = true;
    series.t.push_back(jd[j]);
    series.m.push_back(mag[j]);
    series.squares += mag[j] * mag[j];
    series.sum_abs_m += std::fabs(mag[j]);
    series.sum_abs_mt += std::fabs(mag[j] * jd[j]);
    if (std::fabs(jd[j]) > series.largest_t) series.largest_t = std::fabs(jd[j]);
  }
  series.count = static_cast<int32_t>(series.t.size());
  const long double n = series.count;
  if (series.count > 0 && series.squares > 0) series.power_norm = (n - 1) / (n * series.squares);
  const size_t padded = (series.t.size() + 15) / 16 * 16;
  series.t_hi.assign(padded, 0);
  series.t_lo.assign(padded, 0);
  series.m_d.assign(padded, 0);
  for (size_t j = 0; j < series.t.size(); ++j) {
    series.t_hi[j] = static_cast<double>(series.t[j]);
    series.t_lo[j] = static_cast<double>(series.t[j] - series.t_hi[j]);
    series.m_d[j] = static_cast<double>(series.m[j]);
  }
  return series;
}

bool DftPossible(const DftSeries& series) { return series.count >= 2 && series.varied && series.squares > 0; }

long double DftPowerExtended(const DftSeries& series, long double period) {
  const long double omega = kTwoPi / period;
  long double s = 0, c = 0;
  for (size_t j = 0; j < series.t.size(); ++j) {
    const long double phase = omega * series.t[j];
    s += series.m[j] * std::sin(phase);
    c += series.m[j] * std::cos(phase);
  }
  return (c * c + s * s) * series.power_norm;
}

PeriodValue DftPower(const DftSeries& series, long double period) {
  const long double omega = kTwoPi / period;
  if (!HasAvx2() || !(omega * series.largest_t < kMostFastPhase)) {
    return {DftPowerExtended(series, period), 0, true};
  }
  const FastSums sums = FastDft(series, omega);
  // The extended phases are each within 2^-64 |omega t| of the true ones
  // and its sums carry n roundings; the fast phases are within about 2e-15
  // radians, and each of the 16 fixed partial sums carries at most
  // n / 16 + 16 roundings of the terms.
  const long double n = series.count;
  const long double delta = kExtendedRoundoff * (omega * series.sum_abs_mt + n * series.sum_abs_m) +
                            series.sum_abs_m * (kTermError + (n / 16 + 16) * kUnitRoundoff);
  const long double bound =
      kBoundSafety * series.power_norm *
      (2 * (std::fabs(sums.sine) + std::fabs(sums.cosine)) * delta + 2 * delta * delta);
  const long double power = (sums.cosine * sums.cosine + sums.sine * sums.sine) * series.power_norm;
  if (RealText(power - bound, 6, 3) != RealText(power + bound, 6, 3)) {
    return {DftPowerExtended(series, period), 0, true};
  }
  return {power, bound, false};
}

int32_t RaisePowerTop(int32_t power_top, long double power) {
  if (power > power_top) power_top = Trunc(1.25L * power);
  return power_top;
}

int32_t FinishPowerTop(int32_t power_top) {
  return power_top < std::numeric_limits<int32_t>::max() ? power_top + 1 : power_top;
}
