#include "analysis/oc_cycles.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/extremum_fit.h"
#include "tests/astro/numeric_check.h"

using astro_test::ExpectNear;

namespace {

TEST(TimingLine, ReadsWhatTheLightcurveWritesAndRefusesTextInTheFirstField) {
  ExtremumTiming written;
  written.Time = 2450003.12345L;
  written.Error = 0.0123L;
  written.ErrorKnown = true;
  written.Kind = 'm';
  TimingRecord read;
  ASSERT_TRUE(ParseTimingLine(TimingLine(written), read));
  ExpectNear("time", read.Time, written.Time, 1e-8L);
  ExpectNear("error", read.Error, written.Error, 1e-15L);
  EXPECT_EQ(read.Kind, 'm');

  struct Case {
    const char* line;
    bool ok;
    long double time, error;
    char kind;
  } cases[] = {
      {"2450001.5", true, 2450001.5L, 0, ' '},               // a hand-written line: the time alone
      {"  2450001.5\t0.01  M", true, 2450001.5L, 0.01L, 'M'},
      {"2450001.5 M", true, 2450001.5L, 0, 'M'},             // no uncertainty
      {"2450001.5 0.002 m KvW", true, 2450001.5L, 0.002L, 'm'},  // a mark that says more
      {"2450001.5 -0.01 M", true, 2450001.5L, 0, 'M'},       // no uncertainty that means anything
      {"2450001.5 1.1e4932 M", true, 2450001.5L, 0, 'M'},
      {"-1E8 0.01 m", true, -1e8L, 0.01L, 'm'},               // the ends of the JD range
      {"1E8 0.01 m", true, 1e8L, 0.01L, 'm'},
      {"100000000.5 0.01 M", false, 0, 0, ' '},              // beyond them
      {"1.1e4932 0 M", false, 0, 0, ' '},
      {"-1.1e4932 0 M", false, 0, 0, ' '},
      {"JD 2450001.5 0.01 M", false, 0, 0, ' '},
      {"2450001.5x 0.01 M", false, 0, 0, ' '},
      {"", false, 0, 0, ' '},
  };
  for (const Case& c : cases) {
    TimingRecord t;
    EXPECT_EQ(ParseTimingLine(c.line, t), c.ok) << c.line;
    if (!c.ok) continue;
    EXPECT_EQ(t.Time, c.time) << c.line;
    EXPECT_EQ(t.Error, c.error) << c.line;
    EXPECT_EQ(t.Kind, c.kind) << c.line;
  }
}

TEST(OcCycles, EpochCycleCountAndPages) {
  TimingRange range;
  for (long double t : {2450010.2L, 2450000.1L, 2450107.3L}) AddToRange(range, t);
  EXPECT_EQ(range.Epoch, 2450000.1L);  // the earliest, whatever the order
  EXPECT_EQ(range.Latest, 2450107.3L);
  int32_t cycles = 0;
  ASSERT_TRUE(CycleCountFor(range, 5.366L, cycles));
  EXPECT_EQ(cycles, 20);  // Trunc(107.2 / 5.366) + 1
  EXPECT_EQ(OcPageCountFor(cycles), 1);
  ASSERT_TRUE(CycleCountFor(range, 1.0L, cycles));
  EXPECT_EQ(cycles, 108);
  // 108 / 30 + 1 in whole numbers.
  EXPECT_EQ(OcPageCountFor(cycles), 4);
  EXPECT_EQ(OcPageCountFor(30), 2);  // 30 cycles reach the first cycle of page 2

  TimingRange single;
  AddToRange(single, 2450000.1L);
  ASSERT_TRUE(CycleCountFor(single, 5.366L, cycles));
  // A lone timing spans 0 days, and Trunc(0) + 1 is 1.
  EXPECT_EQ(cycles, 1);
  EXPECT_EQ(OcPageCountFor(cycles), 1);

  // A period of 0 or below, or one so short the count leaves 32 bits.
  EXPECT_FALSE(CycleCountFor(range, 0, cycles));
  EXPECT_FALSE(CycleCountFor(range, -5.366L, cycles));
  // The quotient is about 2147483647, the largest int32_t, and the added 1 takes the count past
  // it.
  EXPECT_FALSE(CycleCountFor(range, 107.2L / 2147483647.0L, cycles));
  ASSERT_TRUE(CycleCountFor(range, 1e-5L, cycles));
  // 107.2 / 1e-5 gives about 10.7 million cycles, or some 357,000 pages.
  EXPECT_EQ(OcPageCountFor(cycles), cycles / 30 + 1);  // more pages than 16 bits hold
  EXPECT_GT(OcPageCountFor(cycles), 32767);
}

TEST(OcCycles, NearestCycleWithHalvesToEvenAndTheSignOfOMinusC) {
  const long double epoch = 2450000, period = 4;
  struct Case {
    long double t;
    int64_t nearest;
    long double days;
  } cases[] = {
      {2450000, 0, 0},       {2450041, 10, 1},   // a late timing: O-C positive
      {2450039, 10, -1},     {2450010, 2, 2},    // 2.5 cycles: to the even 2
      {2450014, 4, -2},      {2449990, -2, -2},  // 3.5 goes up to 4; -2.5 to -2
  };
  for (const Case& c : cases) {
    const OcCycle oc = OcCycleOf(c.t, epoch, period);
    EXPECT_EQ(oc.Nearest, c.nearest) << astro_test::Number(c.t);
    // For 2450014, cycle 4 falls at 2450000 + 4 * 4 = 2450016, so O-C is -2. The tolerance can be
    // 0 because whole numbers of this size are exact in long double.
    ExpectNear("O-C at " + astro_test::Number(c.t), oc.Days, c.days, 0);
  }
}

}  // namespace
