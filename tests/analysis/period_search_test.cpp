// The period searches' arithmetic against plain extended evaluations written
// here, term by term in list order as the formulas read.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "analysis/dft.h"
#include "analysis/pdm.h"
#include "analysis/period_peaks.h"
#include "analysis/period_search.h"
#include "core/number_text.h"
#include "tests/analysis/period_reference.h"

namespace {

struct Series {
  std::vector<long double> jd, mag;  // centred
};

long double ReferenceTheta(const Series& s, long double period) { return period_reference::Theta(s.jd, s.mag, period); }
long double ReferencePower(const Series& s, long double period) { return period_reference::Power(s.jd, s.mag, period); }



// A sine of `period` days with noise over `span` days, magnitudes in tenths
// as observers write them, one in fifty without a magnitude, one in forty a
// fainter-than estimate centred to 99, one in sixty far brighter than the
// mean (below -5 after centring, left out by PDM only).
Series Generated(int count, long double span, long double period, uint64_t seed) {
  Series s;
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<double> uniform(0, 1);
  for (int j = 0; j < count; ++j) {
    s.jd.push_back(-span / 2 + span * static_cast<long double>(uniform(random)));
    long double m = std::round((0.6L * std::sin(2 * 3.14159265358979L * s.jd.back() / period) + uniform(random) - 0.5) * 10) / 10;
    if (j % 50 == 3) m = 99;
    if (j % 60 == 5) m = -6.5L;
    s.mag.push_back(m);
  }
  s.mag[0] = 99;  // t0 comes from an observation without a magnitude
  return s;
}

TEST(PeriodGrid, TrialPeriodsAndRange) {
  // A whole-day range: the periods of the integer product (RangeDays x i) / N.
  const PeriodGrid grid{2, 8, 4000};
  for (int32_t i : {1, 1683, 2999, 4000}) {
    const int64_t product = 8 * static_cast<int64_t>(i);
    EXPECT_EQ(TrialPeriod(grid, i), 2 + static_cast<long double>(product) / 4000) << i;
  }
  EXPECT_EQ(TrialPeriod(grid, 4000), 10);
  // Sub-day and fractional ranges run from one step above the shortest
  // period to the longest one.
  struct Case {
    long double shortest, longest;
    int32_t count;
  } cases[] = {{0.4L, 0.7L, 3000}, {0.05L, 0.2L, 10000}, {2.5L, 100, 977}};
  for (const Case& c : cases) {
    const PeriodGrid sub{c.shortest, c.longest - c.shortest, c.count};
    EXPECT_FALSE(WholeDayRange(sub)) << static_cast<double>(c.longest);
    const long double step = (c.longest - c.shortest) / c.count;
    EXPECT_NEAR(static_cast<double>(TrialPeriod(sub, 1) - c.shortest), static_cast<double>(step), 1e-15);
    EXPECT_NEAR(static_cast<double>(TrialPeriod(sub, c.count)), static_cast<double>(c.longest), 1e-15);
    long double previous = c.shortest;  // strictly rising: every trial period is a different one
    for (int32_t i = 1; i <= c.count; ++i) {
      ASSERT_GT(TrialPeriod(sub, i), previous) << i;
      previous = TrialPeriod(sub, i);
    }
  }
  EXPECT_TRUE(WholeDayRange({0.25L, 3, 10}));
  EXPECT_TRUE(WholeDayRange({2, 0, 10}));
  EXPECT_EQ(SpectrumHeader({0.4L, 0.75L - 0.4L, 3000}),
            " 4.00000000000000E-0001\r\n 3.50000000000000E-0001\r\n3000\r\n");
}

TEST(PeriodGrid, CentringAndResultLines) {
  EXPECT_EQ(CentredMagnitude(99, 8.25L), 99);
  EXPECT_EQ(CentredMagnitude(-13.8L, 8.25L), 99);      // fainter than 13.8
  EXPECT_EQ(CentredMagnitude(-5, 8.25L), -5 - 8.25L);  // a very bright ordinary estimate
  EXPECT_EQ(CentredMagnitude(12.4L, 8.25L), 12.4L - 8.25L);
  EXPECT_EQ(CentredJD(2450000.5L, 2450100.25L), 2450000.5L - 2450100.25L);
  EXPECT_EQ(SpectrumHeader({2.5L, 8, 4000}), " 2.50000000000000E+0000\r\n8\r\n4000\r\n");
  EXPECT_EQ(ThetaLine(0.60186L), "0.6019\r\n");
  EXPECT_EQ(ThetaLine(1.2L), "1.2000\r\n");
  EXPECT_EQ(PowerLine(3.25L), " 3.250\r\n");
  EXPECT_EQ(PowerLine(634.2961L), "634.296\r\n");
}

TEST(Pdm, EqualsTheExtendedFormulaBitForBit) {
  const Series s = Generated(3000, 4000, 5.366L, 7);
  const PdmSeries series = PreparePdm(SamplesOf(s.jd.data(), s.mag.data(), s.jd.size()));
  ASSERT_TRUE(PdmPossible(series));
  PdmScratch scratch;
  const PeriodGrid grid{1, 19, 400};
  int wrong = 0;
  for (int32_t i = 1; i <= grid.IntervalCount; ++i) {
    const long double p = TrialPeriod(grid, i);
    const long double want = ReferenceTheta(s, p);
    const long double fast = PdmTheta(series, p, scratch), plain = PdmTheta(series, p, scratch, false);
    wrong += fast != want || plain != want;
    if (fast != want) ADD_FAILURE() << "period " << static_cast<double>(p) << ": want " << static_cast<double>(want)
                                    << " got " << static_cast<double>(fast);
  }
  EXPECT_EQ(wrong, 0);
}

// A list longer than two stretches of the work space: each bin's sums go on
// from stretch to stretch in list order.
TEST(Pdm, ListsLongerThanAStretch) {
  const Series s = Generated(2 * kPdmStretch + 1001, 30000, 7.25L, 21);
  const PdmSeries series = PreparePdm(SamplesOf(s.jd.data(), s.mag.data(), s.jd.size()));
  PdmScratch scratch;
  for (long double p : {1.3L, 7.25L, 40.0L}) {
    const long double want = ReferenceTheta(s, p);
    EXPECT_EQ(PdmTheta(series, p, scratch), want) << static_cast<double>(p);
    EXPECT_EQ(PdmTheta(series, p, scratch, false), want) << static_cast<double>(p);
  }
  EXPECT_LE(scratch.cover_a.size(), static_cast<size_t>(kPdmStretch));
}

// Observations whose phases fall exactly on tenths, where a double phase
// may land in the neighbouring bin.
TEST(Pdm, PhasesOnTenthBoundaries) {
  Series s;
  for (int j = 0; j < 400; ++j) {
    s.jd.push_back(j * 0.1L + (j % 7) * 0.3L);
    s.mag.push_back((j * 37 % 23) / 10.0L - 1);
  }
  const PdmSeries series = PreparePdm(SamplesOf(s.jd.data(), s.mag.data(), s.jd.size()));
  PdmScratch scratch;
  for (long double p : {0.1L, 0.3L, 0.7L, 1.0L, 1.1L, 2.3L, 3.7L}) {
    const long double want = ReferenceTheta(s, p);
    EXPECT_EQ(PdmTheta(series, p, scratch), want) << static_cast<double>(p);
  }
}

// The integer sums of magnitudes on a grid of thousandths: every theta
// within its bound of the extended evaluation, the bound small enough to
// decide the printed line, and so every line and bar the extended one's.
TEST(Pdm, IntegerSumsGiveTheExtendedLines) {
  Series tenths = Generated(3000, 4000, 5.366L, 7);
  // Three decimals centred on a mean that is no thousandth, as a search
  // centres AAVSO estimates.
  Series centred = Generated(2 * kPdmStretch + 1001, 30000, 7.25L, 21);
  for (size_t j = 0; j < centred.mag.size(); ++j) {
    long double& m = centred.mag[j];
    if (m != 99 && m > -5) m = std::round((m + 8.3L) * 1000 + static_cast<long double>(j % 7)) / 1000 - 8.41273L;
  }
  // Faint variation on a large offset: the list-order sums cancel most.
  Series offset;
  for (int j = 0; j < 2000; ++j) {
    offset.jd.push_back(j * 0.37L);
    offset.mag.push_back(12.0L + (j * 7 % 3) / 1000.0L);
  }
  const struct {
    const char* name;
    const Series& s;
    PeriodGrid grid;
    long double most_bound;  // the list-order sums' own rounding, relative to the overall variance
  } cases[] = {{"tenths", tenths, {1, 19, 300}, 1e-12L},
               {"centred thousandths", centred, {1, 40, 120}, 1e-12L},
               {"offset", offset, {0.5L, 9, 200}, 1e-6L}};
  for (const auto& c : cases) {
    const PdmSeries series = PreparePdm(SamplesOf(c.s.jd.data(), c.s.mag.data(), c.s.jd.size()));
    ASSERT_TRUE(series.on_grid) << c.name;
    PdmScratch scratch;
    int from_sums = 0;
    for (int32_t i = 1; i <= c.grid.IntervalCount; ++i) {
      const long double p = TrialPeriod(c.grid, i);
      const long double want = ReferenceTheta(c.s, p);
      const PeriodValue sums = PdmThetaFromSums(series, p, scratch);
      ASSERT_FALSE(sums.exact) << c.name;
      ASSERT_LE(std::fabs(sums.value - want), sums.bound) << c.name << " period " << static_cast<double>(p);
      EXPECT_LT(sums.bound, c.most_bound) << c.name;
      const PeriodValue value = PdmValue(series, p, scratch);
      from_sums += value.exact ? 0 : 1;
      if (value.exact) {
        EXPECT_EQ(value.value, want) << c.name << " period " << static_cast<double>(p);
      }
      ASSERT_EQ(ThetaLine(value.value), ThetaLine(want)) << c.name << " period " << static_cast<double>(p);
      ASSERT_EQ(Trunc(180 * value.value), Trunc(180 * want)) << c.name << " period " << static_cast<double>(p);
    }
    // The bound decides nearly every line (a theta in doubt takes the list-order sums).
    EXPECT_GE(from_sums, c.grid.IntervalCount * 9 / 10) << c.name;
  }
}

// Magnitudes off the grid of thousandths, or too far apart for its sums,
// take the extended evaluation itself.
TEST(Pdm, OffTheGridTakesTheListOrderSums) {
  Series fine = Generated(1500, 2000, 3.3L, 5);
  for (size_t j = 0; j < fine.mag.size(); ++j)
    if (fine.mag[j] != 99 && fine.mag[j] > -5) fine.mag[j] += 0.00037L * static_cast<long double>(j) / 1500;
  Series wide;
  for (int j = 0; j < 600; ++j) wide.jd.push_back(j * 0.7L), wide.mag.push_back(j % 2 == 0 ? -4.5L : 1e9L);
  for (const Series* s : {&fine, &wide}) {
    const PdmSeries series = PreparePdm(SamplesOf(s->jd.data(), s->mag.data(), s->jd.size()));
    EXPECT_FALSE(series.on_grid);
    PdmScratch scratch;
    for (long double p : {1.7L, 3.3L, 12.5L}) {
      const PeriodValue value = PdmValue(series, p, scratch);
      EXPECT_TRUE(value.exact);
      EXPECT_EQ(value.value, ReferenceTheta(*s, p)) << static_cast<double>(p);
    }
  }
}

TEST(Pdm, ThetaInDoubtNearALineOrBarBoundary) {
  const struct {
    long double theta, bound;
    bool doubt;
  } cases[] = {
      {0.60185L, 1e-9L, true},          // the fourth decimal's rounding
      {0.60186L, 1e-9L, false},
      {10.0L / 180, 1e-9L, true},       // a bar's height (the line 0.0556 either way)
      {10.0L / 180 + 1e-6L, 1e-9L, false},
      {0.5L, 0, false},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintedThetaInDoubt(c.theta, c.bound), c.doubt) << static_cast<double>(c.theta);
}

TEST(Pdm, NeedsTwoDifferentMagnitudes) {
  const std::vector<long double> jd = {0, 1, 2, 3}, flat = {0.5L, 0.5L, 99, 0.5L}, one = {99, 1, 99, -7};
  EXPECT_FALSE(PdmPossible(PreparePdm(SamplesOf(jd.data(), flat.data(), jd.size()))));
  EXPECT_FALSE(PdmPossible(PreparePdm(SamplesOf(jd.data(), one.data(), jd.size()))));
  EXPECT_EQ(PhaseTenth(0.95L, 1), 9);
  EXPECT_EQ(PhaseTenth(3.05L, 1), 0);
}

TEST(Dft, ExtendedPowerAndNormalisation) {
  const Series s = Generated(500, 3000, 7.1L, 11);
  const DftSeries series = PrepareDft(SamplesOf(s.jd.data(), s.mag.data(), s.jd.size()));
  ASSERT_TRUE(DftPossible(series));
  for (long double p : {2.5L, 7.1L, 33.3L}) EXPECT_EQ(DftPowerExtended(series, p), ReferencePower(s, p));
  // A magnitude below -5 takes part in the DFT, unlike in PDM.
  const std::vector<long double> jd = {0, 1, 2}, mag = {1, -6, 3};
  const DftSeries three = PrepareDft(SamplesOf(jd.data(), mag.data(), jd.size()));
  EXPECT_EQ(three.count, 3);
  EXPECT_EQ(three.power_norm, 2.0L / (3 * 46.0L));
}

// The fast sines and cosines give every power line the extended power
// gives, over a long time base (phases up to 1e5 radians); the plain and the
// compensated fast sums each lie within their bounds of the extended power,
// the compensated bound far inside the plain one.
TEST(Dft, FastPowerPrintsAsTheExtendedOne) {
  const Series s = Generated(4000, 20000, 5.366L, 3);
  const DftSeries series = PrepareDft(SamplesOf(s.jd.data(), s.mag.data(), s.jd.size()));
  const PeriodGrid grid{0.5L, 9, 300};
  for (int32_t i = 1; i <= grid.IntervalCount; ++i) {
    const long double p = TrialPeriod(grid, i);
    const long double want = ReferencePower(s, p);
    const PeriodValue got = DftPower(series, p);
    EXPECT_EQ(PowerLine(got.value), PowerLine(want)) << static_cast<double>(p);
    EXPECT_LE(std::fabs(got.value - want), got.exact ? 0 : got.bound) << static_cast<double>(p);
    EXPECT_LT(got.bound, 1e-6L);
    const PeriodValue plain = DftPowerFast(series, p), compensated = DftPowerCompensated(series, p);
    ASSERT_FALSE(plain.exact || compensated.exact);
    EXPECT_LE(std::fabs(plain.value - want), plain.bound) << static_cast<double>(p);
    EXPECT_LE(std::fabs(compensated.value - want), compensated.bound) << static_cast<double>(p);
    EXPECT_LT(compensated.bound, plain.bound / 4) << static_cast<double>(p);
  }
}

// Six observations at time 0 whose power is exactly 45/16 = 2.8125, on the
// rounding boundary of its printed text: neither fast bound can decide the
// line, so it comes from the extended formula. Five whose power is 4/5,
// where 1.25 power is 1: the raise of PowerTop from 0 is decided likewise.
TEST(Dft, APowerOnARoundingBoundaryComesFromTheExtendedFormula) {
  const std::vector<long double> jd(6, 0.0L), mag = {-5, -5, -5, -4, -1, 2};
  const DftSeries series = PrepareDft(SamplesOf(jd.data(), mag.data(), jd.size()));
  ASSERT_TRUE(DftPossible(series));
  const long double want = period_reference::Power(jd, mag, 3.0L);
  EXPECT_NEAR(static_cast<double>(want), 2.8125, 1e-15);
  const PeriodValue plain = DftPowerFast(series, 3.0L), compensated = DftPowerCompensated(series, 3.0L);
  EXPECT_TRUE(PrintedPowerInDoubt(plain.value, plain.bound));
  EXPECT_TRUE(PrintedPowerInDoubt(compensated.value, compensated.bound));
  const PeriodValue got = DftPower(series, 3.0L);
  EXPECT_TRUE(got.exact);
  EXPECT_EQ(got.value, want);

  const std::vector<long double> five(5, 0.0L), one_bright = {1, 0, 0, 0, 0};
  const DftSeries top_series = PrepareDft(SamplesOf(five.data(), one_bright.data(), five.size()));
  const long double top_want = period_reference::Power(five, one_bright, 3.0L);
  const PeriodValue fast = DftPower(top_series, 3.0L);
  ASSERT_FALSE(fast.exact);
  EXPECT_TRUE(PowerTopRaiseInDoubt(fast, 0));
  const PeriodValue settled = DftPowerForPowerTop(top_series, 3.0L, fast, 0);
  EXPECT_TRUE(settled.exact);
  EXPECT_EQ(settled.value, top_want);
  EXPECT_EQ(RaisePowerTop(0, settled.value), Trunc(1.25L * top_want));
  // Far from PowerTop and from a step of 1.25 power, the value stands.
  const PeriodValue clear = DftPowerForPowerTop(top_series, 3.0L, {0.5L, 1e-9L, false}, 3);
  EXPECT_EQ(clear.value, 0.5L);
  EXPECT_FALSE(clear.exact);
}

// The boundaries of the two doubts: the printed text of a power, and the
// raise of PowerTop (equal to it within the bound, or a step of
// Trunc(1.25 power) inside the bound).
TEST(Dft, DoubtfulPowerBoundaries) {
  struct Case {
    long double power, bound;
    bool printed;
  };
  for (const Case& c : {Case{1.2344L, 1e-5L, false}, Case{1.2345L, 1e-5L, true}, Case{1.2347L, 1e-4L, false},
                        Case{1.2347L, 3e-4L, true}, Case{0, 1e-9L, false}, Case{2.8125L, 1e-12L, true}})
    EXPECT_EQ(PrintedPowerInDoubt(c.power, c.bound), c.printed) << static_cast<double>(c.power);
  struct TopCase {
    PeriodValue value;
    int32_t top;
    bool doubt;
  };
  for (const TopCase& c : {TopCase{{10, 0.1L, false}, 10, true}, TopCase{{10.2L, 0.1L, false}, 10, false},
                           TopCase{{10.25L, 0.25L, false}, 10, true}, TopCase{{10.25L, 0.125L, false}, 10, false},
                           TopCase{{10.4L, 0.01L, false}, 5, true}, TopCase{{10.5L, 0.01L, false}, 5, false},
                           TopCase{{10, 0.5L, true}, 10, false}})
    EXPECT_EQ(PowerTopRaiseInDoubt(c.value, c.top), c.doubt)
        << static_cast<double>(c.value.value) << " +- " << static_cast<double>(c.value.bound) << " top " << c.top;
}

TEST(Dft, ConstantMagnitudesHaveNoSpectrum) {
  // Equal magnitudes away from 0 (a mean taken with fainter-than estimates
  // counted) have a Q above 0 but no spectrum either.
  const std::vector<long double> jd = {0, 1, 2}, zero = {0, 0, 0}, equal = {0.76L, 0.76L, 0.76L},
                                 single = {99, 2, 99};
  EXPECT_FALSE(DftPossible(PrepareDft(SamplesOf(jd.data(), zero.data(), jd.size()))));
  EXPECT_FALSE(DftPossible(PrepareDft(SamplesOf(jd.data(), equal.data(), jd.size()))));
  EXPECT_FALSE(DftPossible(PrepareDft(SamplesOf(jd.data(), single.data(), jd.size()))));
}

TEST(Dft, PowerTopIsARunningHeadroom) {
  int32_t top = 0;
  std::vector<int32_t> tops;
  for (long double power : {10.0L, 11.0L, 13.0L, 15.0L}) tops.push_back(top = RaisePowerTop(top, power));
  EXPECT_EQ(tops, (std::vector<int32_t>{12, 12, 16, 16}));
  EXPECT_EQ(FinishPowerTop(top), 17);
  EXPECT_EQ(FinishPowerTop(RaisePowerTop(0, 0.3L)), 1);
}

TEST(Peaks, LocalExtremaApartFromEachOther) {
  // Theta: minima at 3 (0.5), 6 (0.2, flat over 6 and 7) and 10 (0.4); the
  // ends (0.1 at 1 and 12) are no minima; 10 lies within the resolution of 6.
  const long double theta[] = {0.1L, 0.9L, 0.5L, 0.8L, 0.7L, 0.2L, 0.2L, 0.6L, 0.9L, 0.4L, 0.8L, 0.1L};
  PeakFinder finder;
  for (int i = 1; i <= 12; ++i) AddSpectrumValue(finder, i, 10 + i, theta[i - 1]);
  SpectrumPeak best[5];
  ASSERT_EQ(BestPeaks(finder, 0, best), 3);
  EXPECT_EQ(best[0].index, 6);
  EXPECT_EQ(best[1].index, 10);
  EXPECT_EQ(best[2].index, 3);
  // Spanning 1000 days the resolution is 0.001 cycles a day: 16 and 20 days
  // are 0.0125 apart, 13 and 16 days 0.0144: all three stand apart. At
  // 100 days (0.01) too; at 50 days (0.02) only the deepest of the three.
  EXPECT_EQ(BestPeaks(finder, 1000, best), 3);
  EXPECT_EQ(BestPeaks(finder, 50, best), 1);
  EXPECT_EQ(best[0].period, 16);

  PeakFinder power{.minima = false};
  for (int i = 1; i <= 12; ++i) AddSpectrumValue(power, i, 10 + i, theta[i - 1]);
  ASSERT_EQ(BestPeaks(power, 0, best), 4);
  EXPECT_EQ(best[0].index, 2);  // 0.9 at 2 comes before 0.9 at 9
  EXPECT_EQ(best[1].index, 9);
}

TEST(Peaks, FalseAlarmProbability) {
  EXPECT_NEAR(static_cast<double>(FalseAlarmProbability(3, 1)), std::exp(-3.0), 1e-15);
  const long double p = std::exp(-20.0L);
  EXPECT_NEAR(static_cast<double>(FalseAlarmProbability(20, 1000) / (1000 * p)), 1.0, 1e-5);  // small: M p
  EXPECT_NEAR(static_cast<double>(FalseAlarmProbability(2, 100)), 1 - std::pow(1 - std::exp(-2.0), 100), 1e-12);
  EXPECT_GT(FalseAlarmProbability(634, 400), 0);  // far below double range, still a number
  // 1000 days over 2 to 10 days: 1000 (1/2 - 1/10) = 400, at most the trial periods.
  EXPECT_EQ(IndependentFrequencies(1000, 2, 10, 4000), 400);
  EXPECT_EQ(IndependentFrequencies(1000, 2, 10, 100), 100);
  EXPECT_EQ(IndependentFrequencies(1000, 2, 2, 10), 1);
}

TEST(PeriodSearchRun, DeliversInOrderWhateverTheThreads) {
  for (unsigned threads : {1u, 3u, 16u}) {
    std::vector<int32_t> order;
    std::vector<long double> values;
    RunPeriodSearch(
        101, threads,
        [](int32_t first, int32_t last, PeriodValue* out) {
          for (int32_t i = first; i <= last; ++i) out[i - first] = {std::sqrt(static_cast<long double>(i)), 0, true};
        },
        [&](int32_t i, const PeriodValue& v) { order.push_back(i), values.push_back(v.value); });
    ASSERT_EQ(order.size(), 101u) << threads;
    for (int32_t i = 1; i <= 101; ++i) {
      EXPECT_EQ(order[i - 1], i);
      EXPECT_EQ(values[i - 1], std::sqrt(static_cast<long double>(i)));
    }
  }
}

TEST(PeriodSearchRun, WhatIsThrownStopsTheWorkers) {
  std::atomic<int> computed{0};
  // Blocks past the first few take a millisecond each, so the whole search
  // would take seconds: far longer than the delivery of period 20 even on a
  // loaded machine, and the count shows whether the workers stopped.
  const PeriodBlock compute = [&](int32_t first, int32_t last, PeriodValue* out) {
    if (first > 64) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int32_t i = first; i <= last; ++i) out[i - first] = {}, ++computed;
  };
  struct Quit {};
  EXPECT_THROW(RunPeriodSearch(100000, 4, compute, [](int32_t i, const PeriodValue&) { if (i == 20) throw Quit{}; }),
               Quit);
  EXPECT_LT(computed.load(), 100000);  // the workers stopped early and were joined
  EXPECT_THROW(RunPeriodSearch(50, 2, [](int32_t, int32_t, PeriodValue*) { throw std::runtime_error("worker"); },
                               [](int32_t, const PeriodValue&) {}),
               std::runtime_error);
}

TEST(PeriodSearchRun, TheCallerGetsItsTurnWhileAValueIsSlowAndCanStopTheSearch) {
  // Each block takes 60 ms: the caller is called meanwhile, and what it
  // throws (a quit request) ends the search with every worker joined.
  std::atomic<int> computed{0};
  const PeriodBlock slow = [&](int32_t first, int32_t last, PeriodValue* out) {
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    for (int32_t i = first; i <= last; ++i) out[i - first] = {}, ++computed;
  };
  int turns = 0, delivered = 0;
  RunPeriodSearch(16, 1, slow, [&](int32_t, const PeriodValue&) { ++delivered; }, [&] { ++turns; });
  EXPECT_EQ(delivered, 16);
  EXPECT_GE(turns, 2);

  struct Quit {};
  computed = 0;
  EXPECT_THROW(RunPeriodSearch(8000, 2, slow, [](int32_t, const PeriodValue&) {}, [] { throw Quit{}; }), Quit);
  EXPECT_LE(computed.load(), 4 * 8);  // only the blocks under way when the caller stopped
}

}  // namespace
