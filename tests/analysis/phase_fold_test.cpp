#include "analysis/phase_fold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/astro/numeric_check.h"

using astro_test::ExpectNear;

namespace {

struct Record {
  long double jd = 0;
  long double magnitude = 0;
  char observer[11] = {};
};

// The phase by another route: the remainder of (t - epoch) after the whole
// periods below it, as a fraction of the period.
long double ReferencePhase(long double t, long double epoch, long double period) {
  const long double d = t - epoch;
  return (d - std::floor(d / period) * period) / period;
}

TEST(FoldPhase, WholeHalfAndQuarterCyclesOnBothSidesOfTheEpoch) {
  struct Case {
    long double t, epoch, period, want;
  } cases[] = {
      {2450000.5L, 2450000.5L, 4, 0},       // the epoch itself
      {2450010.5L, 2450000.5L, 4, 0.5L},    // 2.5 cycles after
      {2449988.5L, 2450000.5L, 4, 1.0L},    // 3 whole cycles before: 1.0, not 0
      {2449999.5L, 2450000.5L, 4, 0.75L},   // a quarter cycle before
      {2450001.5L, 2450000.5L, -4, 0.75L},  // a negative period folds the other way round
      {2449999.5L, 2450000.5L, -4, 0.25L},
      {2450008.5L, 2450000.5L, -4, 1.0L},   // q = -2: a whole number of (negative) periods
  };
  for (const Case& c : cases) {
    const long double got = FoldPhase(c.t, c.epoch, c.period);
    EXPECT_EQ(got, c.want) << "t " << astro_test::Number(c.t) << " period " << astro_test::Number(c.period)
                           << ": got " << astro_test::Number(got);
  }
}

TEST(FoldPhase, AgreesWithTheRemainderOverManyCyclesOfDeltaCep) {
  const long double epoch = 2450000.2569L, period = 5.366L;
  for (long double t : {2450000.3528L, 2450017.1234L, 2450998.72L, 2449001.5L, 2451234.0001L}) {
    const long double phase = FoldPhase(t, epoch, period);
    EXPECT_GE(phase, 0);
    EXPECT_LE(phase, 1);
    ExpectNear("phase of " + astro_test::Number(t), phase, ReferencePhase(t, epoch, period), 1e-15L);
  }
}

TEST(MeanCurve, BinsOfTheTwentiethsAndTheUnshownBinOfPhaseOne) {
  struct Case {
    long double phase;
    int bin;
  } cases[] = {{0, 0}, {0.0499L, 0}, {0.0501L, 1}, {0.5L, 10}, {0.9999L, 19}, {1.0L, 20}};
  for (const Case& c : cases) EXPECT_EQ(PhaseBin(c.phase), c.bin) << astro_test::Number(c.phase);
}

TEST(FoldSamples, OnlyOrdinaryEstimatesEnterTheMeanCurve) {
  // Period 4 from JD 2450000: phases 0.125, 0.125, 0.625, 1.0, 0.125, 0.125.
  const std::vector<Record> records = {
      {2450000.5L, 10.0L}, {2450004.5L, 10.5L},
      {2450002.5L, 12.0L},
      {2449992.0L, 11.0L},   // two whole periods before the epoch: bin 20 only
      {2450008.5L, -13.0L},  // a fainter-than estimate
      {2450012.5L, 99},      // no magnitude
  };
  std::vector<long double> phases;
  MeanCurve curve;
  ASSERT_TRUE(FoldSamples(SamplesOf(records.data(), records.size(), &Record::jd, &Record::magnitude), 2450000, 4,
                          phases, curve));
  const long double want_phases[] = {0.125L, 0.125L, 0.625L, 1.0L, 0.125L, 0.125L};
  ASSERT_EQ(phases.size(), records.size());
  for (size_t i = 0; i < phases.size(); ++i) ExpectNear("phase " + std::to_string(i), phases[i], want_phases[i], 0);

  EXPECT_EQ(curve.Count[2], 2);
  EXPECT_EQ(curve.Count[12], 1);
  EXPECT_EQ(curve.Count[20], 1);
  long double total = 0;
  for (long double count : curve.Count) total += count;
  EXPECT_EQ(total, 4);  // neither the fainter-than estimate nor the one without magnitude
  long double mean = 0;
  ASSERT_TRUE(BinMean(curve, 2, mean));
  ExpectNear("mean of bin 2", mean, 10.25L, 1e-18L);
  ASSERT_TRUE(BinMean(curve, 12, mean));
  ExpectNear("mean of bin 12", mean, 12.0L, 0);
  EXPECT_FALSE(BinMean(curve, 3, mean));
}

TEST(FoldSamples, RefusesAPeriodThatCannotFold) {
  const std::vector<Record> records = {{2450000.5L, 10.0L}, {2450004.5L, 10.5L}};
  const SampleSpan samples = SamplesOf(records.data(), records.size(), &Record::jd, &Record::magnitude);
  std::vector<long double> phases;
  MeanCurve curve;
  EXPECT_FALSE(FoldSamples(samples, 2450000, 0, phases, curve));
  EXPECT_FALSE(FoldSamples(samples, 2450000, 1e-4940L, phases, curve));  // the quotient overflows
  EXPECT_TRUE(phases.empty());
  EXPECT_EQ(curve.Count[0] + curve.Count[2], 0);
  EXPECT_TRUE(FoldSamples(samples, 2450000, -5.366L, phases, curve));
  EXPECT_EQ(phases.size(), 2u);
}

}  // namespace

namespace {

// A list of several stretches folded on 1 and on 4 workers: every phase is
// FoldPhase's, the mean curve is the one of adding the samples in list
// order, the progress rises to the whole list; a quotient that is not
// finite in a late stretch still refuses the period.
TEST(FoldSamples, OnWorkersInStretches) {
  std::vector<Record> records;
  for (size_t i = 0; i < 5 * kFoldStretch + 17; ++i)
    records.push_back({2450000 + 0.37L * static_cast<long double>(i), i % 13 == 0 ? 99 : i % 17 == 0 ? -12.5L : 9 + (i % 29) / 10.0L});
  const SampleSpan samples = SamplesOf(records.data(), records.size(), &Record::jd, &Record::magnitude);
  MeanCurve want;
  for (const Record& r : records)
    if (IsOrdinaryEstimate(r.magnitude)) AddToMeanCurve(want, FoldPhase(r.jd, 2450001.5L, 5.366L), r.magnitude);
  for (unsigned threads : {1u, 4u}) {
    std::vector<long double> phases;
    MeanCurve curve;
    std::vector<size_t> progress;
    ASSERT_TRUE(FoldSamples(samples, 2450001.5L, 5.366L, phases, curve, threads,
                            [&](size_t done, size_t total) {
                              EXPECT_EQ(total, records.size());
                              progress.push_back(done);
                            }));
    ASSERT_EQ(phases.size(), records.size());
    for (size_t i = 0; i < records.size(); i += 101) EXPECT_EQ(phases[i], FoldPhase(records[i].jd, 2450001.5L, 5.366L));
    for (int bin = 0; bin <= kPhaseBins; ++bin) {
      EXPECT_EQ(curve.Count[bin], want.Count[bin]) << threads << " threads, bin " << bin;
      EXPECT_EQ(curve.Sum[bin], want.Sum[bin]) << threads << " threads, bin " << bin;
    }
    ASSERT_EQ(progress.size(), 7u);  // at the start and after each of the 6 stretches
    EXPECT_EQ(progress.front(), 0u);
    EXPECT_EQ(progress.back(), records.size());
    for (size_t k = 1; k < progress.size(); ++k) EXPECT_GT(progress[k], progress[k - 1]);
  }
  records[4 * kFoldStretch + 3].jd = 1e4930L;  // (t - epoch) / period overflows
  std::vector<long double> phases;
  MeanCurve curve;
  EXPECT_FALSE(FoldSamples(SamplesOf(records.data(), records.size(), &Record::jd, &Record::magnitude), 2450001.5L,
                           1e-4L, phases, curve, 4));
  EXPECT_TRUE(phases.empty());
  EXPECT_EQ(curve.Count[0], 0);
}

}  // namespace
