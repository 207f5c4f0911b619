// The store's statistics as readers accept observations, its start values,
// the release at a new reading and the memory check.
#include "observations/store.h"

#include <gtest/gtest.h>

#include <cstdint>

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
  EXPECT_EQ(ObsList.records.size(), 1u);  // only the spare record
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

TEST(Store, MemoryCheckStopsOnlyWhenTheListMustGrowBeyondTheHost) {
  ResetStore();
  BeginList();
  SetAvailableMemoryProbe(NoMemory);
  EXPECT_FALSE(StoreMemoryShort());  // room in the vector: nothing to ask
  while (ObsList.records.size() < ObsList.records.capacity()) Accept(2450000, 10);
  EXPECT_TRUE(StoreMemoryShort());
  SetAvailableMemoryProbe(PlentyOfMemory);
  EXPECT_FALSE(StoreMemoryShort());
  SetAvailableMemoryProbe(nullptr);
  ResetStore();
}

}  // namespace
