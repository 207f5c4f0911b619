// The Kwee-van Woerden timing.
//
// Method. The n estimates (merged where times repeat, sorted) are joined by
// straight lines and sampled at n even times from the first to the last, a
// step dt apart. For a trial time T the curve is reflected about T and
// S(T) = sum over j = 1..K of (g(T - j dt) - g(T + j dt))^2, g the grid
// joined by straight lines, K the same for the three trial times compared.
// The grid point with the least S per pair starts the search. S is taken at
// T - h, T and T + h, a parabola S = A u^2 + B u + C (u = t - T) put through
// the three, and its vertex becomes the next T until it settles (the
// re-centring only sharpens the three-point parabola: S of a curve joined by
// straight lines is not exactly a parabola in T). h starts at dt/2 and
// doubles while noise would hide the rise of S (see below).
//
// Error: sigma^2 = (4AC - B^2) / (4 A^2 (Z - 1)), Z the number of
// independent point pairs. We take Z = N / 4, N the number of estimates
// inside the reflected span: those N estimates give N / 2 pairs, but every
// interpolated magnitude mixes two neighbouring estimates, so only about half
// of the pairs are independent. Z = N / 2 would understate the error. Even
// so, on synthetic eclipses sampled at random times the scatter of the times
// is 1.2 to 1.4 times this error; the method suits deep, symmetric minima,
// and windows whose curve is shallow against the noise often find none.
#include "analysis/kwee_van_woerden.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct EvenGrid {
  long double start = 0, step = 0, end = 0;
  long double per_step = 0;  // 1 / step
  std::vector<long double> mag;

  // The grid joined by straight lines at time t (t inside [start, end] up to
  // rounding).
  long double At(long double t) const {
    const long double x = (t - start) * per_step;
    // The cell found in double precision: floor of an 80-bit real switches
    // the x87 rounding mode, which made this the slowest step of the method.
    const long cell = std::clamp(static_cast<long>(std::floor(static_cast<double>(x))), 0L,
                                 static_cast<long>(mag.size()) - 2);
    const size_t i = static_cast<size_t>(cell);
    return mag[i] + (mag[i + 1] - mag[i]) * (x - static_cast<long double>(cell));
  }
  // Whole steps that fit on both sides of t.
  int PairsAt(long double t) const {
    const long double span = std::min(t - start, end - t);
    return span < 0 ? 0 : static_cast<int>(std::floor(span / step + 1e-9L));
  }
  // S per pair about grid point i, where every reflected time is a grid
  // point, over every `stride`-th pair.
  long double MeanSAtPoint(int i, int pairs, int stride) const {
    long double sum = 0;
    int used = 0;
    for (int j = 1; j <= pairs; j += stride, ++used) {
      const long double d = mag[static_cast<size_t>(i - j)] - mag[static_cast<size_t>(i + j)];
      sum += d * d;
    }
    return sum / used;
  }
  long double S(long double t, int pairs) const {
    long double sum = 0;
    for (int j = 1; j <= pairs; ++j) {
      const long double d = At(t - j * step) - At(t + j * step);
      sum += d * d;
    }
    return sum;
  }
};

// Sorted by time; magnitudes at one time replaced by their mean.
std::vector<PickSlot> MergedPoints(const PickSlot* slots, int count) {
  std::vector<PickSlot> sorted(slots, slots + count);
  std::sort(sorted.begin(), sorted.end(), [](const PickSlot& a, const PickSlot& b) { return a.time < b.time; });
  std::vector<PickSlot> merged;
  merged.reserve(sorted.size());
  for (size_t i = 0; i < sorted.size();) {
    size_t k = i;
    long double sum = 0;
    for (; k < sorted.size() && sorted[k].time == sorted[i].time; ++k) sum += sorted[k].magnitude;
    merged.push_back({sorted[i].time, sum / static_cast<long double>(k - i)});
    i = k;
  }
  return merged;
}

EvenGrid GridOf(const std::vector<PickSlot>& points) {
  EvenGrid g;
  const size_t n = points.size();
  g.start = points.front().time;
  g.end = points.back().time;
  g.step = (g.end - g.start) / static_cast<long double>(n - 1);
  g.per_step = 1 / g.step;
  g.mag.resize(n);
  size_t seg = 0;
  for (size_t k = 0; k < n; ++k) {
    const long double t = k + 1 == n ? g.end : g.start + k * g.step;
    while (seg + 2 < n && points[seg + 1].time < t) ++seg;
    const PickSlot& a = points[seg];
    const PickSlot& b = points[seg + 1];
    g.mag[k] = a.magnitude + (b.magnitude - a.magnitude) * (t - a.time) / (b.time - a.time);
  }
  return g;
}

struct Parabola {
  long double A = 0, B = 0, C = 0;  // S = A u^2 + B u + C, u = t - centre
  long double centre = 0;
  int pairs = 0;
};

// S at centre - h, centre, centre + h with the pairs all three allow.
Parabola ThreePointParabola(const EvenGrid& g, long double centre, long double h) {
  Parabola p;
  p.centre = centre;
  p.pairs = std::min(g.PairsAt(centre - h), g.PairsAt(centre + h));
  const long double s1 = g.S(centre - h, p.pairs), s2 = g.S(centre, p.pairs), s3 = g.S(centre + h, p.pairs);
  p.A = (s1 - 2 * s2 + s3) / (2 * h * h);
  p.B = (s3 - s1) / (2 * h);
  p.C = s2;
  return p;
}

// The reasons, made only when a timing fails (every cycle of a long list
// may be timed).
constexpr const char* kNoExtremum = "No max/min: the picked obs are not symmetric about one";
std::string TooFewTimes() {
  return "Pick obs at " + std::to_string(kKweeVanWoerdenLeastTimes) + " or more different times";
}

}  // namespace

bool TimeByKweeVanWoerden(const PickSlot* slots, int count, long double origin, ExtremumTiming& timing,
                          std::string& reason) {
  const std::vector<PickSlot> points = MergedPoints(slots, count < 0 ? 0 : count);
  if (static_cast<int>(points.size()) < kKweeVanWoerdenLeastTimes) {
    reason = TooFewTimes();
    return false;
  }
  const EvenGrid g = GridOf(points);
  const int n = static_cast<int>(points.size());
  const int least_pairs = std::max(2, (n - 1) / 4);

  // The best grid point among those with enough pairs on both sides; the
  // best at either end of them means no extremum inside. Many points (a
  // whole page picked) are searched on every k-th point and pair, so the
  // search stays near a million differences; the refinement below is exact.
  const long double h = g.step / 2;
  const int point_stride = std::max(1, n / 2048), pair_stride = std::max(1, n / 1024);
  int best = -1, first_ok = -1, last_ok = -1;
  long double best_mean = 0;
  for (int i = 0; i < n; i += point_stride) {
    const int pairs = std::min(i, n - 1 - i);
    if (pairs < least_pairs) continue;
    if (first_ok < 0) first_ok = i;
    last_ok = i;
    const long double mean = g.MeanSAtPoint(i, pairs, pair_stride);
    if (best < 0 || mean < best_mean) best = i, best_mean = mean;
  }
  if (best < 0 || best == first_ok || best == last_ok) {
    reason = kNoExtremum;
    return false;
  }

  // Trial times so close that noise hides the rise of S give a parabola of
  // noise: the spacing doubles until S on both sides is at least twice its
  // middle value, and again whenever the parabola comes out without a
  // minimum.
  const long double coarse = g.start + best * g.step;
  const long double widest = (g.end - g.start) / 8;
  long double spacing = h;
  for (;;) {
    const Parabola trial = ThreePointParabola(g, coarse, spacing);
    const long double rise = std::min(trial.A * spacing * spacing - trial.B * spacing,
                                      trial.A * spacing * spacing + trial.B * spacing);
    if (rise >= trial.C) break;
    if (spacing * 2 > widest || ThreePointParabola(g, coarse, spacing * 2).pairs < least_pairs) break;
    spacing *= 2;
  }
  long double centre = coarse;
  Parabola p;
  bool settled = false;
  for (; !settled; spacing *= 2) {
    if (spacing > widest * 1.0001L) break;
    centre = coarse;
    bool failed = false;
    for (int round = 0; round < 8 && !failed; ++round) {
      p = ThreePointParabola(g, centre, spacing);
      failed = p.pairs < least_pairs || !(p.A > 0);
      if (failed) break;
      const long double shift = std::clamp(-p.B / (2 * p.A), -spacing, spacing);
      centre += shift;
      if (std::fabs(shift) <= 1e-7L * spacing) break;
    }
    if (failed) continue;
    p = ThreePointParabola(g, centre, spacing);
    settled = p.pairs >= least_pairs && p.A > 0;
  }
  if (!settled) {
    reason = kNoExtremum;
    return false;
  }
  const long double time = centre - p.B / (2 * p.A);

  // Z from the estimates inside the reflected span.
  const long double reach = p.pairs * g.step;
  int inside = 0;
  for (const PickSlot& s : points) inside += s.time >= time - reach && s.time <= time + reach;
  const long double z = inside / 4.0L;
  if (!(z > 1)) {
    reason = TooFewTimes();
    return false;
  }
  const long double middle = g.At(time);
  const long double ends = (g.At(time - reach) + g.At(time + reach)) / 2;
  if (middle == ends) {
    reason = kNoExtremum;
    return false;
  }
  const long double variance = std::fabs(4 * p.A * p.C - p.B * p.B) / (4 * p.A * p.A * (z - 1));
  timing.Time = origin + time;
  timing.Error = std::sqrt(variance);
  timing.ErrorKnown = true;
  timing.Kind = middle < ends ? 'M' : 'm';
  timing.Method = TimingMethod::KweeVanWoerden;
  if (!std::isfinite(timing.Time) || !std::isfinite(timing.Error)) {
    reason = "No max/min from these obs";
    return false;
  }
  return true;
}
