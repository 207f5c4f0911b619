// The store's statistics as readers accept observations, its start values,
// the release at a new reading and the memory check.
#include "observations/store.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/host.h"
#include "shell/program_state.h"

namespace {

void Accept(long double jd, long double magnitude, std::string_view observer = "ABC",
            char mark = ' ') {
  Spare().ObsJD = jd;
  AcceptObservation(observer, mark, magnitude);
}

TEST(Store, AReadingThatAcceptsNothingKeepsTheStartValues) {
  ResetStore();
  BeginList();
  CloseList();
  EXPECT_TRUE(Flags.ReadSucceeded);
  EXPECT_FALSE(Flags.HaveObservations);
  EXPECT_FALSE(Flags.HaveMagnitudes);
  EXPECT_EQ(ObsList.MatchCount, 0);
  EXPECT_EQ(ObservationCount(), 0u);
  EXPECT_EQ(&Spare(), Observations());  // only the spare record
  EXPECT_EQ(ObsList.Brightest, 1000);
  EXPECT_EQ(ObsList.Faintest, -1000);
  EXPECT_EQ(ObsList.EarliestJD, 10000000);
  EXPECT_EQ(ObsList.LatestJD, 0);
}

TEST(Store, StatisticsDrawTheLineAtMinusFiveAndNinetyNine) {
  ResetStore();
  BeginList();
  Accept(2450002.5L, 12.25L, "OBSERVER-LONG-CODE");
  Accept(2450001.0L, -13.8L);  // fainter than 13.8
  Accept(2450003.0L, -1.5L);   // a very bright ordinary estimate
  Accept(2450004.0L, -5.0L);   // exactly -5: numeric, but outside sums and Brightest
  Accept(2450000.5L, NoMagnitude);
  Accept(2450005.0L, 8.0L, "XY", 'v');
  CloseList();

  EXPECT_EQ(ObsList.MatchCount, 6);
  EXPECT_EQ(ObsList.NumericCount, 5);
  EXPECT_EQ(ObservationCount(), 6u);
  EXPECT_EQ(ObsList.Faintest, 13.8L);
  EXPECT_EQ(ObsList.Brightest, -1.5L);
  EXPECT_EQ(ObsList.SumMag, 12.25L + -1.5L + 8.0L);
  EXPECT_EQ(ObsList.SumJD, 2450002.5L + 2450003.0L + 2450005.0L);
  EXPECT_EQ(ObsList.EarliestJD, 2450000.5L);  // counted without a magnitude too
  EXPECT_EQ(ObsList.LatestJD, 2450005.0L);
  EXPECT_TRUE(Flags.HaveObservations);
  EXPECT_TRUE(Flags.HaveMagnitudes);

  const ObsRecord* records = Observations();
  EXPECT_STREQ(records[0].Observer, "OBSERVER-L");  // cut to 10 characters
  EXPECT_EQ(records[0].Selected, 1);
  EXPECT_EQ(records[1].Selected, 0);
  EXPECT_EQ(records[1].Magnitude, -13.8L);
  EXPECT_EQ(records[5].Mark, 'v');
  EXPECT_STREQ(records[5].Observer, "XY");
  EXPECT_EQ(records[5].ObsJD, 2450005.0L);  // the last one is part of the list
}

TEST(Store, ObservationsWithoutMagnitudesAreStillListed) {
  ResetStore();
  BeginList();
  Accept(2450000, NoMagnitude);
  Accept(2450001, NoMagnitude);
  CloseList();
  EXPECT_TRUE(Flags.HaveObservations);
  EXPECT_FALSE(Flags.HaveMagnitudes);
  EXPECT_EQ(ObsList.NumericCount, 0);
  EXPECT_EQ(ObservationCount(), 2u);
  EXPECT_EQ(ObsList.Brightest, 1000);
  EXPECT_EQ(ObsList.Faintest, -1000);
}

TEST(Store, ANewReadingReleasesCentredObservations) {
  ResetStore();
  BeginList();
  Accept(2450000, 10);
  CloseList();
  Flags.AnalysisInMemory = true;
  Flags.ReadSucceeded = false;
  ResetStore();
  EXPECT_FALSE(Flags.AnalysisInMemory);
  EXPECT_FALSE(Flags.HaveObservations);
  EXPECT_TRUE(Flags.ReadSucceeded);
  EXPECT_EQ(ObsList.MatchCount, 0);
  EXPECT_EQ(ObsList.SumMag, 0);
  EXPECT_EQ(ObservationCount(), 0u);  // a valid empty list without a reader
}

uint64_t NoMemory() { return 1; }
uint64_t PlentyOfMemory() { return uint64_t{1} << 40; }

TEST(Store, CentringAndIgnoringChangeTheStoreInPlace) {
  ResetStore();
  BeginList();
  Accept(2450000, 10);
  Accept(2450002, 12);
  Accept(2450004, -13.5L);  // fainter than 13.5: counted, not summed
  Accept(2450006, NoMagnitude);
  CloseList();

  // The means divide the sums of the ordinary estimates by every numerical one.
  CentreObservations();
  const long double mean_jd = 4900002.0L / 3, mean_mag = 22.0L / 3;
  EXPECT_EQ(ObsList.MeanJD, mean_jd);
  EXPECT_EQ(ObsList.MeanMag, mean_mag);
  const ObsRecord* obs = Observations();
  const struct {
    long double jd, magnitude;
  } want[] = {{2450000 - mean_jd, 10 - mean_mag},
              {2450002 - mean_jd, 12 - mean_mag},
              {2450004 - mean_jd, NoMagnitude},
              {2450006 - mean_jd, NoMagnitude}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(obs[i].ObsJD, want[i].jd) << i;
    EXPECT_EQ(obs[i].Magnitude, want[i].magnitude) << i;
  }

  EXPECT_TRUE(IgnoreMagnitude(1));
  EXPECT_EQ(obs[1].Magnitude, NoMagnitude);
  EXPECT_EQ(ObsList.NumericCount, 2);
  EXPECT_FALSE(IgnoreMagnitude(1)) << "already without a magnitude";
  EXPECT_FALSE(IgnoreMagnitude(4)) << "the spare record is no observation";
  EXPECT_EQ(ObsList.NumericCount, 2);
  EXPECT_EQ(obs[0].Magnitude, 10 - mean_mag);
}

// Each block's earliest and latest time against the times themselves, after
// a reading, a conversion of the times, a centring and a shorter reading.
void ExpectTimeBlocksOfTheList(const char* after) {
  const size_t count = ObservationCount();
  for (size_t begin = 0; begin < count; begin += kTimeBlockRecords) {
    long double earliest = 1e30L, latest = -1e30L;
    bool any = false;
    for (size_t i = begin; i < std::min(count, begin + kTimeBlockRecords); ++i) {
      const long double jd = Observations()[i].ObsJD;
      if (std::isnan(jd)) continue;
      earliest = any ? std::min(earliest, jd) : jd;
      latest = any ? std::max(latest, jd) : jd;
      any = true;
    }
    const TimeBlock& b = TimeBlocks()[begin / kTimeBlockRecords];
    if (any) {
      EXPECT_EQ(b.earliest, earliest) << "block " << begin / kTimeBlockRecords << " after " << after;
      EXPECT_EQ(b.latest, latest) << "block " << begin / kTimeBlockRecords << " after " << after;
    } else {
      EXPECT_GT(b.earliest, b.latest) << "block " << begin / kTimeBlockRecords << " after " << after;
    }
  }
}

TEST(Store, TimeBlocksFollowEveryChangeToTheTimes) {
  ResetStore();
  BeginList();
  const long double nan = std::numeric_limits<long double>::quiet_NaN();
  // Three blocks and part of a fourth: times rising, then falling, a block
  // with a time that is not a number, and one of such times alone.
  for (size_t i = 0; i < 3 * kTimeBlockRecords + 100; ++i) {
    const size_t block = i / kTimeBlockRecords;
    long double jd = block == 0 ? 2450000.5L + i : 2460000.25L - static_cast<long double>(i) / 3;
    if (block == 2 && i % 7 == 0) jd = nan;
    if (block == 3) jd = nan;
    Accept(jd, 10 + static_cast<long double>(i % 5) / 10);
  }
  CloseList();
  ExpectTimeBlocksOfTheList("the reading");
  ConvertObservationTimes([](long double jd) { return 2470000 - jd; });  // every order reversed
  ExpectTimeBlocksOfTheList("the conversion");
  CentreObservations();
  ExpectTimeBlocksOfTheList("the centring");
  BeginList();
  for (int i = 0; i < 5; ++i) Accept(2451000 - i, 9);
  CloseList();
  ExpectTimeBlocksOfTheList("a shorter reading");
  EXPECT_EQ(TimeBlocks()[0].earliest, 2450996);
  EXPECT_EQ(TimeBlocks()[0].latest, 2451000);
}

TEST(Store, MemoryCheckStopsOnlyWhenTheStoreMustGrowBeyondTheHost) {
  ResetStore();
  BeginList();
  SetAvailableMemoryProbe(NoMemory);
  int64_t accepted = 0;
  while (!StoreMemoryShort()) Accept(2450000 + static_cast<long double>(++accepted), 10);
  // The first block is taken without asking; then the host said no.
  EXPECT_GT(accepted, 1000);
  EXPECT_EQ(ObsList.MatchCount, accepted);
  Accept(1, 10);  // without room for a new spare it is not accepted
  EXPECT_EQ(ObsList.MatchCount, accepted);
  EXPECT_EQ(ObservationCount(), static_cast<size_t>(accepted));

  SetAvailableMemoryProbe(PlentyOfMemory);
  EXPECT_FALSE(StoreMemoryShort());
  // Growing keeps every record in place and in order, many growths over.
  for (int64_t i = 0; i < 400000; ++i) Accept(2450000 + static_cast<long double>(++accepted), 10);
  ASSERT_EQ(ObservationCount(), static_cast<size_t>(accepted));
  const ObsRecord* records = Observations();
  int64_t out_of_place = 0;
  for (int64_t i = 0; i < accepted; ++i)
    out_of_place += records[i].ObsJD != 2450001 + static_cast<long double>(i);
  EXPECT_EQ(out_of_place, 0);
  EXPECT_EQ(records[0].Selected, 1);
  SetAvailableMemoryProbe(nullptr);
  ResetStore();
}

// Under an address-space limit a reading stops at the limit with what it
// read, instead of failing to grow. Run in a child process that lowers its
// own limit to a little above what it uses.
TEST(StoreDeathTest, AnAddressSpaceLimitStopsTheGrowthWithoutAbort) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto fill_under_limit = [] {
    const uint64_t used = platform::CurrentMemoryFigures().address_used;
    const uint64_t headroom = 192ull << 20;
    struct rlimit limit = {used + headroom, used + headroom};
    if (used == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(2);
    ResetStore();
    BeginList();
    int64_t accepted = 0;
    while (!StoreMemoryShort()) {
      Spare().ObsJD = 2450000;
      AcceptObservation("ABC", ' ', 10);
      ++accepted;
    }
    // Stopped short of the limit with the reserve kept, far above the start.
    const uint64_t bytes = static_cast<uint64_t>(accepted) * sizeof(ObsRecord);
    const bool sound = ObservationCount() == static_cast<size_t>(accepted) &&
                       bytes > (headroom - kMemoryReserveBytes) / 2 && bytes < headroom;
    std::_Exit(sound ? 0 : 1);
  };
  EXPECT_EXIT(fill_under_limit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
