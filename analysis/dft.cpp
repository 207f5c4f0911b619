// The DFT power. The fast evaluation splits the extended frequency and
// times into pairs of doubles, forms each phase to about 1e-15 radians,
// reduces it by quarter turns and sums m sin and m cos in sixteen fixed
// partial sums, so the result does not depend on the thread that computes
// it. Its distance from the extended formula is bounded from the rounding
// of the extended phases and of the double sums. A power whose printed text
// that bound leaves in doubt is summed again with compensation (each
// product's and each addition's rounding error carried in a second sum),
// which leaves only the phase error and the extended formula's own rounding
// in the bound; only where even that leaves the text in doubt is the power
// computed in extended arithmetic.
#include "analysis/dft.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <cmath>
#include <limits>

#include "analysis/cpu_features.h"
#include "core/constants.h"
#include "core/number_text.h"

namespace {

// Quarter turns beyond which the 32-bit quadrant count could not hold them.
constexpr long double kMostFastPhase = 1e9L;

// Error of one fast term relative to |m|: the phase to 2e-15 radians and
// the polynomials, generously.
constexpr long double kTermError = 4e-15L;
constexpr long double kBoundSafety = 4;
constexpr size_t kLanes = 16;  // the fixed partial sums

struct FastSums {
  long double sine = 0, cosine = 0;
};

#if defined(__x86_64__)
// pi / 2 as a double and the rest, to about 2^-107: a phase of up to 1e9
// radians is reduced to within 1e-23 radians of the exact reduction (the
// extended sine and cosine reduce with pi itself). The rest must come from
// the decimals of pi, not from an extended pi / 2, which is itself only
// within 2^-65 of it.
constexpr double kHalfPiHigh = 1.5707963267948966;
constexpr double kHalfPiLow = 6.123233995736766e-17;
constexpr double kTwoOverPi = 0.63661977236758134;

// 1 / n! for the Taylor series of sine and cosine.
constexpr double InverseFactorial(int n) {
  double f = 1;
  for (int k = 2; k <= n; ++k) f *= k;
  return 1 / f;
}

// One register of running sums: plain, or with its rounding errors.
struct Accumulator {
  __m256d sum, error;
};

// sum += m x; compensated, the exact error of the product (by FMA) and of
// the addition (by two-sum) go into `error`.
template <bool kCompensated>
__attribute__((target("avx2,fma"), always_inline)) inline void Accumulate(Accumulator& acc, __m256d m, __m256d x) {
  if constexpr (!kCompensated) {
    acc.sum = _mm256_fmadd_pd(m, x, acc.sum);
  } else {
    const __m256d product = _mm256_mul_pd(m, x);
    const __m256d product_error = _mm256_fmsub_pd(m, x, product);
    const __m256d total = _mm256_add_pd(acc.sum, product);
    const __m256d part = _mm256_sub_pd(total, acc.sum);
    const __m256d sum_error =
        _mm256_add_pd(_mm256_sub_pd(acc.sum, _mm256_sub_pd(total, part)), _mm256_sub_pd(product, part));
    acc.sum = total;
    acc.error = _mm256_add_pd(acc.error, _mm256_add_pd(sum_error, product_error));
  }
}

template <bool kCompensated>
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

  Accumulator sine[4], cosine[4];
  for (int a = 0; a < 4; ++a) sine[a] = cosine[a] = {_mm256_setzero_pd(), _mm256_setzero_pd()};
  const size_t padded = series.t_hi.size();
  const double* thi = series.t_hi.data();
  const float* tlo = series.t_lo.data();
  const uint32_t* value_of = series.value_of.data();
  const double* values = series.values.data();
  for (size_t j = 0; j < padded; j += kLanes) {
    for (int a = 0; a < 4; ++a) {
      const size_t at = j + 4 * static_cast<size_t>(a);
      const __m256d th = _mm256_loadu_pd(thi + at), tl = _mm256_cvtps_pd(_mm_loadu_ps(tlo + at));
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
      // The four magnitudes by scalar loads, which here beat a gather.
      const uint32_t* entry = value_of + at;
      const __m256d m = _mm256_setr_pd(values[entry[0]], values[entry[1]], values[entry[2]], values[entry[3]]);
      Accumulate<kCompensated>(sine[a], m, s);
      Accumulate<kCompensated>(cosine[a], m, c);
    }
  }
  // The sixteen partial sums (and their errors) in a fixed order.
  alignas(32) double lanes_s[kLanes], lanes_c[kLanes], errors_s[kLanes], errors_c[kLanes];
  for (int a = 0; a < 4; ++a) {
    _mm256_store_pd(lanes_s + 4 * a, sine[a].sum);
    _mm256_store_pd(lanes_c + 4 * a, cosine[a].sum);
    _mm256_store_pd(errors_s + 4 * a, sine[a].error);
    _mm256_store_pd(errors_c + 4 * a, cosine[a].error);
  }
  FastSums sums;
  for (size_t k = 0; k < kLanes; ++k) {
    sums.sine += lanes_s[k];
    sums.cosine += lanes_c[k];
  }
  if constexpr (kCompensated) {
    for (size_t k = 0; k < kLanes; ++k) {
      sums.sine += errors_s[k];
      sums.cosine += errors_c[k];
    }
  }
  return sums;
}
#endif

bool FastPhasesUsable(const DftSeries& series, long double omega) {
  return HasAvx2() && omega * series.largest_t < kMostFastPhase;
}

// The extended formula's own distance from the true sums: its phases are
// each within 2^-64 |omega t|, and its sums carry n roundings.
[[maybe_unused]] long double ExtendedSumsError(const DftSeries& series, long double omega) {
  const long double n = series.count;
  return kExtendedRoundoff * (omega * series.sum_abs_mt + n * series.sum_abs_m);
}

// The power of sums within `delta` of the extended ones, with its bound.
[[maybe_unused]] PeriodValue PowerWithin(const DftSeries& series, const FastSums& sums, long double delta) {
  const long double bound =
      kBoundSafety * series.power_norm *
      (2 * (std::fabs(sums.sine) + std::fabs(sums.cosine)) * delta + 2 * delta * delta);
  const long double power = (sums.cosine * sums.cosine + sums.sine * sums.sine) * series.power_norm;
  return {power, bound, false};
}

}  // namespace

DftSeries PrepareDft(const SampleSpan& samples, const PreparationProgress& progress) {
  DftSeries series;
  series.samples = samples;
  series.values.push_back(0);  // entry 0: the padding, and a magnitude of 0
  MagnitudeEntries entries;
  entries.first_entry = 1;  // after the padding's
  long double first_m = 0;
  const size_t padded_most = (samples.count + kLanes - 1) / kLanes * kLanes;
  series.t_hi.reserve(padded_most);
  series.t_lo.reserve(padded_most);
  series.value_of.reserve(padded_most);
  for (size_t j = 0; j < samples.count; ++j) {
    if (progress && j % kPreparationStep == 0) progress(j, samples.count);
    const long double m = samples.Magnitude(j), t = samples.Time(j);
    if (HasNoMagnitude(m)) continue;
    if (series.count == 0) first_m = m;
    if (m != first_m) series.varied = true;
    ++series.count;
    series.squares += m * m;
    series.sum_abs_m += std::fabs(m);
    series.sum_abs_mt += std::fabs(m * t);
    if (std::fabs(t) > series.largest_t) series.largest_t = std::fabs(t);
    // t - t_hi has at most 11 significant bits: the float holds it exactly
    // (but for times within 2^-80 days of 0, whose phases are 0 anyway).
    const double t_hi = static_cast<double>(t);
    series.t_hi.push_back(t_hi);
    series.t_lo.push_back(static_cast<float>(t - t_hi));
    if (m == 0) {
      series.value_of.push_back(0);
      continue;
    }
    bool added = false;
    series.value_of.push_back(entries.EntryOf(m, added));
    if (added) series.values.push_back(static_cast<double>(m));
  }
  if (progress) progress(samples.count, samples.count);
  const long double n = series.count;
  if (series.count > 0 && series.squares > 0) series.power_norm = (n - 1) / (n * series.squares);
  const size_t padded = (series.t_hi.size() + kLanes - 1) / kLanes * kLanes;
  series.t_hi.resize(padded, 0);
  series.t_lo.resize(padded, 0);
  series.value_of.resize(padded, 0);
  return series;
}

bool DftPossible(const DftSeries& series) { return series.count >= 2 && series.varied && series.squares > 0; }

long double DftPowerExtended(const DftSeries& series, long double period) {
  const long double omega = kTwoPi / period;
  long double s = 0, c = 0;
  for (size_t j = 0; j < series.samples.count; ++j) {
    const long double m = series.samples.Magnitude(j);
    if (HasNoMagnitude(m)) continue;
    const long double phase = omega * series.samples.Time(j);
    s += m * std::sin(phase);
    c += m * std::cos(phase);
  }
  return (c * c + s * s) * series.power_norm;
}

PeriodValue DftPowerFast(const DftSeries& series, long double period) {
  const long double omega = kTwoPi / period;
  if (!FastPhasesUsable(series, omega)) return {DftPowerExtended(series, period), 0, true};
#if defined(__x86_64__)
  // The fast phases are within about 2e-15 radians, and each of the 16
  // fixed partial sums carries at most n / 16 + 16 roundings of the terms.
  const long double n = series.count;
  const long double delta =
      ExtendedSumsError(series, omega) + series.sum_abs_m * (kTermError + (n / kLanes + kLanes) * kDoubleRoundoff);
  return PowerWithin(series, FastDft<false>(series, omega), delta);
#else
  return {DftPowerExtended(series, period), 0, true};
#endif
}

PeriodValue DftPowerCompensated(const DftSeries& series, long double period) {
  const long double omega = kTwoPi / period;
  if (!FastPhasesUsable(series, omega)) return {DftPowerExtended(series, period), 0, true};
#if defined(__x86_64__)
  // Compensated dot products are within u |sum| + gamma_N^2 sum |m x| of
  // the exact sums of the fast terms (N = n / 16 + 1 terms a lane); the 32
  // lane values are added in extended arithmetic.
  const long double lane_terms = static_cast<long double>(series.count) / kLanes + 1;
  const long double gamma = lane_terms * kDoubleRoundoff / (1 - lane_terms * kDoubleRoundoff);
  const long double delta =
      ExtendedSumsError(series, omega) +
      series.sum_abs_m * (kTermError + kDoubleRoundoff + 2 * gamma * gamma + 4 * kLanes * kExtendedRoundoff);
  return PowerWithin(series, FastDft<true>(series, omega), delta);
#else
  return {DftPowerExtended(series, period), 0, true};
#endif
}

bool PrintedPowerInDoubt(long double power, long double bound) {
  return RealText(power - bound, 6, 3) != RealText(power + bound, 6, 3);
}

PeriodValue DftPower(const DftSeries& series, long double period) {
  const PeriodValue fast = DftPowerFast(series, period);
  if (fast.exact || !PrintedPowerInDoubt(fast.value, fast.bound)) return fast;
  const PeriodValue compensated = DftPowerCompensated(series, period);
  if (compensated.exact || !PrintedPowerInDoubt(compensated.value, compensated.bound)) return compensated;
  return {DftPowerExtended(series, period), 0, true};
}

int32_t RaisePowerTop(int32_t power_top, long double power) {
  if (power > power_top) power_top = Trunc(1.25L * power);
  return power_top;
}

int32_t FinishPowerTop(int32_t power_top) {
  return power_top < std::numeric_limits<int32_t>::max() ? power_top + 1 : power_top;
}

bool PowerTopRaiseInDoubt(const PeriodValue& value, int32_t power_top) {
  if (value.exact) return false;
  const long double top = power_top;
  return std::fabs(value.value - top) <= value.bound ||
         Trunc(1.25L * (value.value - value.bound)) != Trunc(1.25L * (value.value + value.bound));
}

PeriodValue DftPowerForPowerTop(const DftSeries& series, long double period, const PeriodValue& value,
                                int32_t power_top) {
  if (!PowerTopRaiseInDoubt(value, power_top)) return value;
  const PeriodValue compensated = DftPowerCompensated(series, period);
  if (!PowerTopRaiseInDoubt(compensated, power_top) && !PrintedPowerInDoubt(compensated.value, compensated.bound))
    return compensated;
  return {DftPowerExtended(series, period), 0, true};
}
