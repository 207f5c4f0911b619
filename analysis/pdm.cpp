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
#include <unordered_map>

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

// The counting sort's placement with the next position of every bin in the
// lanes of a vector register, so that no position waits for a store.
__attribute__((target("avx2"))) void PlaceByLanes(const uint8_t* tenth, const uint32_t* value_of, int32_t n,
                                                  const int32_t* start_a, const int32_t* start_b, uint32_t* cover_a,
                                                  uint32_t* cover_b) {
  __m256i next_a = _mm256_setr_epi32(start_a[0], start_a[1], start_a[2], start_a[3], start_a[4], 0, 0, 0);
  __m256i next_b = _mm256_setr_epi32(start_b[0], start_b[1], start_b[2], start_b[3], start_b[4], 0, 0, 0);
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i bin_a[10], bin_b[10];
  for (int q = 0; q < 10; ++q) bin_a[q] = _mm256_set1_epi32(kCoverA[q]), bin_b[q] = _mm256_set1_epi32(kCoverB[q]);
  for (int32_t j = 0; j < n; ++j) {
    const int q = tenth[j];
    const int32_t at_a = _mm_cvtsi128_si32(_mm256_castsi256_si128(_mm256_permutevar8x32_epi32(next_a, bin_a[q])));
    const int32_t at_b = _mm_cvtsi128_si32(_mm256_castsi256_si128(_mm256_permutevar8x32_epi32(next_b, bin_b[q])));
    next_a = _mm256_sub_epi32(next_a, _mm256_cmpeq_epi32(lanes, bin_a[q]));
    next_b = _mm256_sub_epi32(next_b, _mm256_cmpeq_epi32(lanes, bin_b[q]));
    cover_a[at_a] = value_of[j];
    cover_b[at_b] = value_of[j];
  }
}
#endif

// m + m^2 from their two-double form: high + low is exact in extended.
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

// Adds observations first ... first + n - 1, whose tenths are tenth[0 ...],
// to the sums of their bins (0 ... 4 the first cover, 5 ... 9 the second).
void AddStretch(const PdmSeries& series, int32_t first, int32_t n, const uint8_t* tenth, PdmScratch& scratch,
                BinSums bins[10]) {
  // Each cover is a partition of the observations: a stable counting sort
  // by bin gives every bin its observations in list order. The stretch is
  // cut into parts that are counted side by side, so that the counters of
  // one part never wait for those of another.
  int32_t part_start[kParts + 1];
  for (int part = 0; part <= kParts; ++part) part_start[part] = static_cast<int32_t>(static_cast<int64_t>(n) * part / kParts);
  const int32_t whole = part_start[1] - part_start[0];  // every part has at least this many
  int32_t per_tenth[kParts][10] = {};
  for (int32_t k = 0; k < whole; ++k)
    for (int part = 0; part < kParts; ++part) ++per_tenth[part][tenth[part_start[part] + k]];
  for (int part = 0; part < kParts; ++part)
    for (int32_t j = part_start[part] + whole; j < part_start[part + 1]; ++j) ++per_tenth[part][tenth[j]];

  // Bin starts, and where each part's next observation of each bin goes.
  int32_t at_a[kParts][5] = {}, at_b[kParts][5] = {};
  int32_t start_a[6] = {}, start_b[6] = {};
  for (int part = 0; part < kParts; ++part)
    for (int q = 0; q < 10; ++q) {
      at_a[part][kCoverA[q]] += per_tenth[part][q];
      at_b[part][kCoverB[q]] += per_tenth[part][q];
    }
  for (int bin = 0; bin < 5; ++bin) {
    int32_t next_a = start_a[bin], next_b = start_b[bin];
    for (int part = 0; part < kParts; ++part) {
      const int32_t count_a = at_a[part][bin], count_b = at_b[part][bin];
      at_a[part][bin] = next_a, at_b[part][bin] = next_b;
      next_a += count_a, next_b += count_b;
    }
    start_a[bin + 1] = next_a, start_b[bin + 1] = next_b;
  }

  uint32_t* cover_a = scratch.cover_a.data();
  uint32_t* cover_b = scratch.cover_b.data();
  const uint32_t* value_of = series.value_of.data() + first;
#if defined(__x86_64__)
  if (HasAvx2()) {
    PlaceByLanes(tenth, value_of, n, start_a, start_b, cover_a, cover_b);
  } else
#endif
  {
    const auto place = [&](int part, int32_t j) {
      const int q = tenth[j];
      cover_a[at_a[part][kCoverA[q]]++] = value_of[j];
      cover_b[at_b[part][kCoverB[q]]++] = value_of[j];
    };
    for (int32_t k = 0; k < whole; ++k)
      for (int part = 0; part < kParts; ++part) place(part, part_start[part] + k);
    for (int part = 0; part < kParts; ++part)
      for (int32_t j = part_start[part] + whole; j < part_start[part + 1]; ++j) place(part, j);
  }

  // Bins 1 ... 5 and 6 ... 10 in pairs.
  for (int bin = 0; bin < 5; ++bin) {
    TwoBinSums(series.values.data(), cover_a + start_a[bin], start_a[bin + 1] - start_a[bin], cover_b + start_b[bin],
               start_b[bin + 1] - start_b[bin], bins[bin], bins[5 + bin]);
  }
}

}  // namespace

PdmSeries PreparePdm(const SampleSpan& samples) {
  PdmSeries series;
  if (samples.count == 0) return series;
  const long double t0 = samples.Time(0);
  long double sum = 0, squares = 0, first_m = 0, last_m = 0;
  uint32_t last_entry = 0;
  std::unordered_map<long double, uint32_t> entry;
  for (size_t j = 0; j < samples.count; ++j) {
    const long double m = samples.Magnitude(j);
    if (m == kNoMagnitude || IsFainterThan(m)) continue;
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
    if (series.count == 1 || m != last_m) {
      const auto [at, added] = entry.try_emplace(m, static_cast<uint32_t>(entry.size()));
      if (added) {
        const long double m2 = m * m;
        const double m_high = static_cast<double>(m), m2_high = static_cast<double>(m2);
        for (double part : {m_high, static_cast<double>(m - m_high), m2_high, static_cast<double>(m2 - m2_high)})
          series.values.push_back(part);
      }
      last_m = m, last_entry = at->second;
    }
    series.value_of.push_back(last_entry);
  }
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
