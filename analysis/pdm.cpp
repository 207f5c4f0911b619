// The PDM statistic. The bin of each observation is found in double
// precision four at a time where the result is provably the extended one,
// and in extended precision where the phase lies too near a tenth. The list
// is then taken a stretch at a time: a counting sort gives each bin its
// observations of the stretch in list order, and each bin's running sums
// go on over them in registers. That is the same sequence of extended
// additions as adding every observation to its two bins in turn.
#include "analysis/pdm.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "analysis/cpu_features.h"
#include "core/constants.h"
#include "core/number_text.h"

namespace {

// Bin of each tenth in the first cover (bins 1 ... 5) and the second
// (bins 6 ... 10), counted from 0.
constexpr int kCoverA[10] = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
constexpr int kCoverB[10] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 0};

// Beyond this many cycles over the series the double phases are not used.
constexpr long double kMostFastCycles = 1099511627776.0L;  // 2^40

// Parts of a stretch counted and placed side by side.
constexpr int kParts = 4;

long double Variance(long double sum, long double squares, int32_t n) { return (squares - sum * sum / n) / n; }

// The running sums of one bin: m, m^2 and the observations.
struct BinSums {
  long double sum = 0, squares = 0;
  int32_t count = 0;
};

#if defined(__x86_64__)
// The double phase x = fl(fl(d) * fl(1 / fl(p))) is within 5e-16 x of d / p
// and 10 Frac(x) within 10 (x + 1) 5.1e-16 of 10 Frac(d / p); the extended
// value is within 10 (x + 1) 6e-20. A tenth whose double value lies more
// than twice their sum from every whole number is therefore the extended
// tenth too.
constexpr double kTenthMargin = 1e-14;

// The tenths of observations first ... first + count - 1 (count a multiple
// of 4, within the padding) into tenth[0 ...].
__attribute__((target("avx2,fma"))) void FastTenths(const PdmSeries& series, long double period, size_t first,
                                                    size_t count, uint8_t* tenth) {
  const __m256d reciprocal = _mm256_set1_pd(1.0 / static_cast<double>(period));
  const __m256d ten = _mm256_set1_pd(10.0);
  const __m256d one = _mm256_set1_pd(1.0);
  const __m256d margin = _mm256_set1_pd(kTenthMargin);
  const __m256d sign = _mm256_set1_pd(-0.0);
  const double* d = series.distance_d.data() + first;
  for (size_t j = 0; j < count; j += 4) {
    const __m256d x = _mm256_mul_pd(_mm256_loadu_pd(d + j), reciprocal);
    const __m256d y = _mm256_mul_pd(_mm256_sub_pd(x, _mm256_floor_pd(x)), ten);
    const __m256d nearest = _mm256_round_pd(y, _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC);
    const __m256d distance = _mm256_andnot_pd(sign, _mm256_sub_pd(y, nearest));
    const __m256d bound = _mm256_mul_pd(_mm256_add_pd(x, one), margin);
    const int doubtful = _mm256_movemask_pd(_mm256_cmp_pd(distance, bound, _CMP_LE_OQ));
    const __m128i q32 = _mm256_cvttpd_epi32(y);
    const __m128i q16 = _mm_packus_epi32(q32, q32);
    const uint32_t q8 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(q16, q16)));
    std::memcpy(tenth + j, &q8, 4);
    if (doubtful != 0) {
      for (size_t lane = 0; lane < 4; ++lane)
        if ((doubtful >> lane) & 1)
          tenth[j + lane] = static_cast<uint8_t>(PhaseTenth(series.Distance(first + j + lane), period));
    }
  }
}

#endif

// m + m^2 from their two-double form: high + low is exact in extended.
// (Two doubles load faster than one extended number.)
inline long double Value(const double* v) { return static_cast<long double>(v[0]) + v[1]; }
inline long double Square(const double* v) { return static_cast<long double>(v[2]) + v[3]; }

// Carries the sums of two bins on over their observations of one stretch,
// each in list order, side by side so that their additions overlap.
void TwoBinSums(const double* values, const uint32_t* a, int32_t na, const uint32_t* b, int32_t nb, BinSums& bin_a,
                BinSums& bin_b) {
  long double sa = bin_a.sum, qa = bin_a.squares, sb = bin_b.sum, qb = bin_b.squares;
  const int32_t both = na < nb ? na : nb;
  for (int32_t k = 0; k < both; ++k) {
    const double* va = values + 4 * static_cast<size_t>(a[k]);
    const double* vb = values + 4 * static_cast<size_t>(b[k]);
    sa += Value(va);
    qa += Square(va);
    sb += Value(vb);
    qb += Square(vb);
  }
  for (int32_t k = both; k < na; ++k) {
    const double* va = values + 4 * static_cast<size_t>(a[k]);
    sa += Value(va);
    qa += Square(va);
  }
  for (int32_t k = both; k < nb; ++k) {
    const double* vb = values + 4 * static_cast<size_t>(b[k]);
    sb += Value(vb);
    qb += Square(vb);
  }
  bin_a.sum = sa, bin_a.squares = qa, bin_a.count += na;
  bin_b.sum = sb, bin_b.squares = qb, bin_b.count += nb;
}

// The counting sort's placement. The next position of each of a cover's
// five bins is a 12-bit field of one 64-bit word (a stretch has fewer than
// 4096 observations), so that taking a position and moving it on are a
// shift, a mask and an add, and no position waits for a store.
__attribute__((always_inline)) inline void PlaceBody(const uint8_t* tenth, const uint32_t* value_of, int32_t n,
                                                    const int32_t* start_a, const int32_t* start_b, uint32_t* cover_a,
                                                    uint32_t* cover_b) {
  constexpr int kField = 12;
  constexpr uint64_t kMask = (uint64_t{1} << kField) - 1;
  static_assert(kPdmStretch <= static_cast<int32_t>(kMask), "a stretch's positions fit a field");
  uint64_t next_a = 0, next_b = 0;
  for (int bin = 0; bin < 5; ++bin) {
    next_a |= static_cast<uint64_t>(start_a[bin]) << (kField * bin);
    next_b |= static_cast<uint64_t>(start_b[bin]) << (kField * bin);
  }
  uint8_t shift_a[10], shift_b[10];
  for (int q = 0; q < 10; ++q) shift_a[q] = static_cast<uint8_t>(kField * kCoverA[q]), shift_b[q] = static_cast<uint8_t>(kField * kCoverB[q]);
  for (int32_t j = 0; j < n; ++j) {
    const int q = tenth[j];
    const unsigned sa = shift_a[q], sb = shift_b[q];
    cover_a[(next_a >> sa) & kMask] = value_of[j];
    cover_b[(next_b >> sb) & kMask] = value_of[j];
    next_a += uint64_t{1} << sa;
    next_b += uint64_t{1} << sb;
  }
}

// The same with the shifts of BMI2 where the processor has them.
#if defined(__x86_64__)
__attribute__((target("bmi2"))) void PlaceBmi2(const uint8_t* tenth, const uint32_t* value_of, int32_t n,
                                               const int32_t* start_a, const int32_t* start_b, uint32_t* cover_a,
                                               uint32_t* cover_b) {
  PlaceBody(tenth, value_of, n, start_a, start_b, cover_a, cover_b);
}
#endif

void Place(const uint8_t* tenth, const uint32_t* value_of, int32_t n, const int32_t* start_a, const int32_t* start_b,
           uint32_t* cover_a, uint32_t* cover_b) {
#if defined(__x86_64__)
  if (HasBmi2()) return PlaceBmi2(tenth, value_of, n, start_a, start_b, cover_a, cover_b);
#endif
  PlaceBody(tenth, value_of, n, start_a, start_b, cover_a, cover_b);
}

// Adds observations first ... first + n - 1, whose tenths are tenth[0 ...],
// to the sums of their bins (0 ... 4 the first cover, 5 ... 9 the second).
void AddStretch(const PdmSeries& series, int32_t first, int32_t n, const uint8_t* tenth, PdmScratch& scratch,
                BinSums bins[10]) {
  // Each cover is a partition of the observations: a stable counting sort
  // by bin gives every bin its observations in list order. The stretch is
  // counted in parts side by side, so that the counters of one part never
  // wait for those of another.
  int32_t part_start[kParts + 1];
  for (int part = 0; part <= kParts; ++part) part_start[part] = static_cast<int32_t>(static_cast<int64_t>(n) * part / kParts);
  const int32_t whole = part_start[1] - part_start[0];  // every part has at least this many
  int32_t per_tenth[kParts][10] = {};
  for (int32_t k = 0; k < whole; ++k)
    for (int part = 0; part < kParts; ++part) ++per_tenth[part][tenth[part_start[part] + k]];
  for (int part = 0; part < kParts; ++part)
    for (int32_t j = part_start[part] + whole; j < part_start[part + 1]; ++j) ++per_tenth[part][tenth[j]];

  // Where each bin starts.
  int32_t start_a[6] = {}, start_b[6] = {};
  for (int part = 0; part < kParts; ++part)
    for (int q = 0; q < 10; ++q) {
      start_a[kCoverA[q] + 1] += per_tenth[part][q];
      start_b[kCoverB[q] + 1] += per_tenth[part][q];
    }
  for (int bin = 0; bin < 5; ++bin) start_a[bin + 1] += start_a[bin], start_b[bin + 1] += start_b[bin];

  const uint32_t* value_of = series.value_of.data() + first;
  Place(tenth, value_of, n, start_a, start_b, scratch.cover_a.data(), scratch.cover_b.data());

  // Bins 1 ... 5 and 6 ... 10 in pairs.
  for (int bin = 0; bin < 5; ++bin) {
    TwoBinSums(series.values.data(), scratch.cover_a.data() + start_a[bin], start_a[bin + 1] - start_a[bin],
               scratch.cover_b.data() + start_b[bin], start_b[bin + 1] - start_b[bin], bins[bin], bins[5 + bin]);
  }
}

constexpr long double kGridStep = 1000;  // keys a magnitude
constexpr long double kMostResidual = 1e-12L;
constexpr int64_t kMostKey = int64_t{1} << 24;

// The grid of thousandths through the first magnitude, where every
// magnitude lies on it and the integer sums of the whole list fit their
// 64-bit words.
void PrepareGrid(PdmSeries& series) {
  const size_t different = series.values.size() / 4;
  if (series.count < 1 || different == 0) return;
  const long double base = Value(series.values.data());
  long double residual = 0, largest = std::fabs(base);
  int64_t most_key = 0;
  std::vector<int64_t> keys(different);
  for (size_t k = 0; k < different; ++k) {
    const long double m = Value(series.values.data() + 4 * k);
    const long double scaled = (m - base) * kGridStep;
    if (!(std::fabs(scaled) < static_cast<long double>(kMostKey))) return;
    keys[k] = static_cast<int64_t>(std::llround(scaled));
    residual = std::max(residual, std::fabs(m - base - static_cast<long double>(keys[k]) / kGridStep));
    largest = std::max(largest, std::fabs(m));
    most_key = std::max(most_key, keys[k] < 0 ? -keys[k] : keys[k]);
  }
  // The residuals as computed are within a few roundings of the true ones.
  residual += 8 * kExtendedRoundoff * (2 * largest + static_cast<long double>(most_key) / kGridStep);
  if (!(residual <= kMostResidual)) return;
  // count << shift + sum of keys: the sum stays within 2^(shift - 1) in
  // magnitude and the count below 2^(63 - shift); the sum of squares below 2^62.
  const int count_bits = std::bit_width(static_cast<uint32_t>(series.count));
  const int shift = 62 - count_bits;
  const long double n = series.count;
  if (n * static_cast<long double>(most_key) >= std::ldexp(1.0L, shift - 1)) return;
  if (n * static_cast<long double>(most_key) * static_cast<long double>(most_key) >= 0x1p62L) return;
  series.grid_packed.resize(different);
  series.grid_square.resize(different);
  for (size_t k = 0; k < different; ++k) {
    series.grid_packed[k] = static_cast<int64_t>((uint64_t{1} << shift) + static_cast<uint64_t>(keys[k]));
    series.grid_square[k] = keys[k] * keys[k];
  }
  series.grid_shift = shift;
  series.grid_base = base;
  series.grid_residual = residual;
  series.on_grid = true;
}

// The tenths of observations first ... first + count - 1 into tenth[0 ...],
// in double precision where `fast` and the result is provably the extended one.
void StretchTenths(const PdmSeries& series, long double period, int32_t first, int32_t count, [[maybe_unused]] bool fast,
                   uint8_t* tenth) {
#if defined(__x86_64__)
  if (fast) return FastTenths(series, period, static_cast<size_t>(first), (static_cast<size_t>(count) + 3) / 4 * 4, tenth);
#endif
  for (int32_t j = 0; j < count; ++j) tenth[j] = static_cast<uint8_t>(PhaseTenth(series.Distance(first + j), period));
}

// n sum k^2 - (sum k)^2 needs up to 94 bits.
__extension__ typedef __int128 WideInt;

// Integer sums of one bin: observations, keys and their squares.
struct GridSums {
  int64_t count = 0, keys = 0, squares = 0;
};

// Adds observations first ... first + n - 1, whose tenths are tenth[0 ...],
// to the integer sums of their tenths, four sets of sums in turn so that no
// addition waits for the one before it.
void AddGridStretch(const PdmSeries& series, int32_t first, int32_t n, const uint8_t* tenth, int64_t packed[4][10],
                    int64_t squares[4][10]) {
  const uint32_t* value_of = series.value_of.data() + first;
  const int64_t* key = series.grid_packed.data();
  const int64_t* square = series.grid_square.data();
  int32_t j = 0;
  for (; j + 4 <= n; j += 4) {
    for (int set = 0; set < 4; ++set) {
      const int q = tenth[j + set];
      const uint32_t v = value_of[j + set];
      packed[set][q] += key[v];
      squares[set][q] += square[v];
    }
  }
  for (; j < n; ++j) {
    packed[0][tenth[j]] += key[value_of[j]];
    squares[0][tenth[j]] += square[value_of[j]];
  }
}

GridSums Unpack(int64_t packed, int64_t squares, int shift) {
  const uint64_t bits = static_cast<uint64_t>(packed);
  const uint64_t low = bits & ((uint64_t{1} << shift) - 1);
  const int64_t keys = low >= (uint64_t{1} << (shift - 1)) ? static_cast<int64_t>(low) - (int64_t{1} << shift)
                                                           : static_cast<int64_t>(low);
  return {static_cast<int64_t>((bits - static_cast<uint64_t>(keys)) >> shift), keys, squares};
}

// gamma_k of the error analysis of k roundings.
long double Gamma(long double k) { return k * kExtendedRoundoff / (1 - k * kExtendedRoundoff); }

// A bin's variance from its integer sums, and a bound on its distance from
// the extended evaluation of the bin's sums in list order
// (squares - sum^2 / n) / n.
struct BinVariance {
  long double value = 0, bound = 0;
};
BinVariance GridVariance(const PdmSeries& series, const GridSums& sums) {
  const long double n = static_cast<long double>(sums.count);
  // n sum k^2 - (sum k)^2, exact; the grid's variance within 4u of it.
  const WideInt spread = static_cast<WideInt>(sums.count) * sums.squares - static_cast<WideInt>(sums.keys) * sums.keys;
  const long double on_grid = static_cast<long double>(spread) / (kGridStep * kGridStep) / (n * n);
  const long double r = series.grid_residual;
  // The true magnitudes are within r of the grid's: the true variance is
  // within 4 r sqrt(v) + 4 r^2 of the grid's v (Cauchy-Schwarz).
  const long double residual_error = 4 * r * std::sqrt(on_grid) + 4 * r * r + 4 * kExtendedRoundoff * on_grid;
  // The extended evaluation: with S the sum of m, B that of m^2 and A that
  // of |m| (A <= sqrt(n B)), its sums are within gamma_n A and gamma_n B of
  // the true ones, the rest of the formula within a few roundings.
  // The grid's sums of m and m^2, each within a few roundings of its
  // terms' magnitudes (the terms may cancel).
  const long double base = series.grid_base;
  const long double base_sum = n * base, key_sum = static_cast<long double>(sums.keys) / kGridStep;
  const long double cross = 2 * base * key_sum, square_sum = static_cast<long double>(sums.squares) / (kGridStep * kGridStep);
  const long double grid_sum = base_sum + key_sum;
  const long double grid_squares = base_sum * base + cross + square_sum;
  const long double sum_rounding = 4 * kExtendedRoundoff * (std::fabs(base_sum) + std::fabs(key_sum));
  const long double squares_rounding =
      8 * kExtendedRoundoff * (std::fabs(base_sum * base) + std::fabs(cross) + square_sum);
  const long double s = std::fabs(grid_sum) + sum_rounding + n * r;
  const long double root_b = std::sqrt(std::fabs(grid_squares) + squares_rounding) + std::sqrt(n) * r;
  const long double b = root_b * root_b * (1 + 4 * kExtendedRoundoff);
  const long double a = std::sqrt(n * b) * (1 + 2 * kExtendedRoundoff);
  const long double gamma = Gamma(n + 2);
  const long double sum_error = gamma * a;
  const long double core =
      (gamma * b + (sum_error * (2 * s + sum_error) + 3 * kExtendedRoundoff * (s + sum_error) * (s + sum_error)) / n) / n;
  const long double extended_error = core * (1 + 4 * kExtendedRoundoff) +
                                     3 * kExtendedRoundoff * (on_grid + residual_error + core);
  return {on_grid, 2 * (residual_error + extended_error)};
}

}  // namespace

PdmSeries PreparePdm(const SampleSpan& samples, const PreparationProgress& progress) {
  PdmSeries series;
  if (samples.count == 0) return series;
  const long double t0 = samples.Time(0);
  long double sum = 0, squares = 0, first_m = 0;
  MagnitudeEntries entries;
  const size_t padded_most = (samples.count + 3) / 4 * 4;
  series.distance_d.reserve(padded_most);
  series.distance_lo.reserve(padded_most);
  series.value_of.reserve(samples.count);
  for (size_t j = 0; j < samples.count; ++j) {
    if (progress && j % kPreparationStep == 0) progress(j, samples.count);
    const long double m = samples.Magnitude(j);
    if (!IsOrdinaryEstimate(m)) continue;
    const long double d = std::fabs(samples.Time(j) - t0);
    if (series.count == 0) first_m = m;
    if (m != first_m) series.varied = true;
    ++series.count;
    // d - fl(d) has at most 11 significant bits: the float holds it exactly
    // (but for distances within 2^-80 days of 0, whose tenth is 0 anyway).
    const double d_high = static_cast<double>(d);
    series.distance_d.push_back(d_high);
    series.distance_lo.push_back(static_cast<float>(d - d_high));
    sum += m;
    squares += m * m;
    if (d > series.largest_distance) series.largest_distance = d;
    bool added = false;
    series.value_of.push_back(entries.EntryOf(m, added));
    if (added) {
      const long double m2 = m * m;
      const double m_high = static_cast<double>(m), m2_high = static_cast<double>(m2);
      for (double part : {m_high, static_cast<double>(m - m_high), m2_high, static_cast<double>(m2 - m2_high)})
        series.values.push_back(part);
    }
  }
  if (progress) progress(samples.count, samples.count);
  if (series.count > 0) series.variance0 = Variance(sum, squares, series.count);
  PrepareGrid(series);
  const size_t padded = (series.distance_d.size() + 3) / 4 * 4;
  series.distance_d.resize(padded, 0);
  series.distance_lo.resize(padded, 0);
  return series;
}

bool PdmPossible(const PdmSeries& series) { return series.count >= 2 && series.varied && series.variance0 > 0; }

int PhaseTenth(long double distance, long double period) {
  const int32_t q = Trunc(10 * Frac(distance / period));
  return q < 0 ? 0 : q > 9 ? 9 : q;
}

long double PdmTheta(const PdmSeries& series, long double period, PdmScratch& scratch, bool fast_phases) {
  const int32_t n = series.count;
  if (n <= 0 || !(series.variance0 > 0)) return 0;
  const size_t stretch = static_cast<size_t>(std::min(n, kPdmStretch));
  scratch.tenth.resize((stretch + 3) / 4 * 4);
  scratch.cover_a.resize(stretch);
  scratch.cover_b.resize(stretch);
  uint8_t* tenth = scratch.tenth.data();
  const bool fast = fast_phases && HasAvx2() && series.largest_distance / period < kMostFastCycles;

  BinSums bins[10];
  for (int32_t first = 0; first < n; first += kPdmStretch) {
    const int32_t count = std::min(kPdmStretch, n - first);
    StretchTenths(series, period, first, count, fast, tenth);
    AddStretch(series, first, count, tenth, scratch, bins);
  }

  // The variances are added in bin order.
  long double total = 0;
  for (const BinSums& bin : bins)
    if (bin.count > 0) total += Variance(bin.sum, bin.squares, bin.count);
  return total / (10 * series.variance0);
}

PeriodValue PdmThetaFromSums(const PdmSeries& series, long double period, PdmScratch& scratch) {
  const int32_t n = series.count;
  if (!series.on_grid || n <= 0 || !(series.variance0 > 0)) return {PdmTheta(series, period, scratch), 0, true};
  const size_t stretch = static_cast<size_t>(std::min(n, kPdmStretch));
  scratch.tenth.resize((stretch + 3) / 4 * 4);
  uint8_t* tenth = scratch.tenth.data();
  const bool fast = HasAvx2() && series.largest_distance / period < kMostFastCycles;
  int64_t packed[4][10] = {}, squares[4][10] = {};
  for (int32_t first = 0; first < n; first += kPdmStretch) {
    const int32_t count = std::min(kPdmStretch, n - first);
    StretchTenths(series, period, first, count, fast, tenth);
    AddGridStretch(series, first, count, tenth, packed, squares);
  }

  // Bins 1 ... 5, then 6 ... 10, their variances added in bin order.
  long double total = 0, bound = 0, sum_of_variances = 0;
  for (const int* cover : {kCoverA, kCoverB})
    for (int bin = 0; bin < 5; ++bin) {
      int64_t bin_packed = 0, bin_squares = 0;
      for (int q = 0; q < 10; ++q)
        if (cover[q] == bin)
          for (int set = 0; set < 4; ++set) bin_packed += packed[set][q], bin_squares += squares[set][q];
      const GridSums sums = Unpack(bin_packed, bin_squares, series.grid_shift);
      if (sums.count == 0) continue;
      const BinVariance v = GridVariance(series, sums);
      total += v.value;
      bound += v.bound;
      sum_of_variances += std::fabs(v.value) + v.bound;
    }
  // Ten additions in either evaluation, then the same division.
  bound += 2 * Gamma(10) * sum_of_variances;
  const long double theta = total / (10 * series.variance0);
  const long double theta_bound = (bound / (10 * series.variance0)) * (1 + 8 * kExtendedRoundoff) +
                                  8 * kExtendedRoundoff * std::fabs(theta);
  return {theta, 2 * theta_bound, false};
}

bool PrintedThetaInDoubt(long double theta, long double bound) {
  return ThetaLine(theta - bound) != ThetaLine(theta + bound) || Trunc(180 * (theta - bound)) != Trunc(180 * (theta + bound));
}

PeriodValue PdmValue(const PdmSeries& series, long double period, PdmScratch& scratch) {
  const PeriodValue sums = PdmThetaFromSums(series, period, scratch);
  if (sums.exact || !PrintedThetaInDoubt(sums.value, sums.bound)) return sums;
  return {PdmTheta(series, period, scratch), 0, true};
}
