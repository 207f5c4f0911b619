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
#include <cmath>
#include <cstring>

#include "analysis/cpu_features.h"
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
  [[maybe_unused]] const bool fast = fast_phases && HasAvx2() && series.largest_distance / period < kMostFastCycles;

  BinSums bins[10];
  for (int32_t first = 0; first < n; first += kPdmStretch) {
    const int32_t count = std::min(kPdmStretch, n - first);
#if defined(__x86_64__)
    if (fast) {
      FastTenths(series, period, static_cast<size_t>(first), (static_cast<size_t>(count) + 3) / 4 * 4, tenth);
    } else
#endif
    {
      for (int32_t j = 0; j < count; ++j) tenth[j] = static_cast<uint8_t>(PhaseTenth(series.Distance(first + j), period));
    }
    AddStretch(series, first, count, tenth, scratch, bins);
  }

  // The variances are added in bin order.
  long double total = 0;
  for (const BinSums& bin : bins)
    if (bin.count > 0) total += Variance(bin.sum, bin.squares, bin.count);
  return total / (10 * series.variance0);
}
