// The number texts and the number-reading rule.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "core/number_text.h"

namespace {

// The width is a minimum: a short number gets blanks on the left and a long one keeps all its
// digits. The most negative int64_t has no positive counterpart, so a formatter that simply
// negated the value first would overflow on it.
TEST(IntText, RightAlignsAndWidens) {
  struct Case {
    int64_t value;
    int width;
    const char* want;
  };
  const Case cases[] = {
      {5, 3, "  5"},
      {-12, 2, "-12"},  // wider than the field: not cut
      {0, 0, "0"},
      {1234567, 4, "1234567"},
      {std::numeric_limits<int64_t>::min(), 1, "-9223372036854775808"},
  };
  for (const Case& c : cases) EXPECT_EQ(IntText(c.value, c.width), c.want) << c.value << " width " << c.width;
}

// The rounding looks at the stored binary value, not at the decimal literal. 0.125 is stored
// exactly, so it is a true half and goes to 0.13, while 0.145 is stored slightly low and goes to
// 0.14.
TEST(RealText, RoundsHalvesAwayFromZeroOnTheExactValue) {
  struct Case {
    long double value;
    int width;
    int decimals;
    const char* want;
  };
  const Case cases[] = {
      {3.14159L, 8, 3, "   3.142"},
      {0.125L, 5, 2, " 0.13"},  // exact half: away from zero (printf gives 0.12)
      {-0.125L, 5, 2, "-0.13"},
      {2.5L, 1, 0, "3"},
      {-2.5L, 1, 0, "-3"},
      {0.375L, 0, 2, "0.38"},
      {0.145L, 4, 2, "0.14"},  // the binary value lies just below the half
      {0.135L, 4, 2, "0.14"},  // and this one just above
      {1.005L, 4, 2, "1.00"},
      {9.995L, 5, 2, " 9.99"},  // the binary value lies below the half
      {9.999L, 4, 2, "10.00"},  // carry into a new digit
      {999.96L, 5, 1, "1000.0"},
      {123456.7L, 3, 1, "123456.7"},
      {-0.001L, 6, 2, "  0.00"},  // rounds to zero: no minus sign
      {1e20L, 0, 0, "100000000000000000000"},
      {2451545.123456789L, 14, 5, " 2451545.12346"},
      {1e-30L, 6, 3, " 0.000"},
      {4.76837158203125e-7L, 0, 20, "0.00000047683715820313"},  // 2^-21: exact half at 20 decimals
      {4.76837158203125e-7L, 0, 19, "0.0000004768371582031"},
      {0.125L, 0, 22, "0.1250000000000000000000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RealText(c.value, c.width, c.decimals), c.want)
        << static_cast<double>(c.value) << " width " << c.width << " decimals " << c.decimals;
}

// Up to 19 decimals the text is computed in integers; beyond, from printf's
// exact digits. Rounding a 40-decimal text by hand must agree with both.
TEST(RealText, IntegerAndPrintfPathsAgree) {
  // The fixed seed draws the same cases in every run of a build. The shift-and-xor steps turn zero
  // only into zero, so the seed must not be zero, and no later state is zero either.
  uint64_t seed = 88172645463325252ull;
  auto next = [&seed] {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  for (int k = 0; k < 20000; ++k) {
    // A 64-bit integer scaled by 2^-84 to 2^-21 gives magnitudes below 2^43, with the lowest
    // possible bit worth 2^-84.
    const long double magnitude = std::ldexp(static_cast<long double>(next()), static_cast<int>(next() % 64) - 84);
    const long double value = (next() & 1) ? -magnitude : magnitude;
    // 0 to 12 decimals keeps the text under test on the integer path, while the 40 decimals below
    // take the printf path.
    const int decimals = static_cast<int>(next() % 13);
    // The 40-decimal text is itself rounded, but that cannot push a value just under a half up to
    // it. A multiple of 2^-84 that is not a half at 12 decimals or fewer misses it by at least 1 /
    // (2^84 * 5^12), about 2e-34, far more than the 40th decimal.
    std::string long_text = RealText(value, 0, 40);
    const bool negative = long_text[0] == '-';
    // Without the sign, the digits can be rounded in magnitude, which makes halves go away from
    // zero for both signs.
    if (negative) long_text.erase(0, 1);
    const size_t point = long_text.find('.');
    // With no decimals the cut falls before the point, since RealText then writes no point: 2.5
    // becomes "3", not "3.".
    std::string want = long_text.substr(0, decimals > 0 ? point + 1 + static_cast<size_t>(decimals) : point);
    // The first dropped digit alone decides: 5 or more means at least half. The index also holds
    // for 0 decimals, where it is the digit right after the point.
    if (long_text[point + 1 + static_cast<size_t>(decimals)] >= '5') {
      size_t i = want.size();
      // The carry runs from the last digit to the left, turning each 9 into 0 until a digit can
      // take the 1. "9.99" becomes "0.00" here and needs a new leading 1.
      while (i-- > 0) {
        if (want[i] == '.') continue;
        if (want[i] != '9') {
          ++want[i];
          break;
        }
        want[i] = '0';
      }
      // If every digit was a 9, the loop ends by its condition, whose decrement wraps i from 0 to
      // the largest size_t. After a break, i is a real index and nothing is inserted.
      if (i == static_cast<size_t>(-1)) want.insert(0, 1, '1');
    }
    // The sign returns last, and only if a nonzero digit is left, so -0.001 at 2 decimals must
    // read "0.00".
    if (negative && want.find_first_not_of("0.") != std::string::npos) want.insert(0, 1, '-');
    ASSERT_EQ(RealText(value, 0, decimals), want) << "value " << long_text << " decimals " << decimals;
  }
}

// The text has at least `least` decimals and more only where the value needs them: 5.366 is padded
// to 5.36600 and 0.1366065 takes seven. At `most` the rest is rounded off, as in 0.136602812289,
// which ends at 0.13660281.
TEST(ExactRealText, FewestDecimalsThatWriteTheValue) {
  struct Case {
    long double value;
    int least, most;
    const char* want;
  } cases[] = {
      {0.1366065L, 5, 8, "0.1366065"}, {5.366L, 5, 8, "5.36600"},      {0.005L, 2, 4, "0.005"},
      {0.1L, 2, 4, "0.10"},            {0.136602812289L, 4, 8, "0.13660281"}, {-0.25L, 1, 3, "-0.25"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExactRealText(c.value, c.least, c.most), c.want) << static_cast<double>(c.value);
}

// The 15 digits are one before the point and 14 after it. 1000000000000005 has 16, so its final 5
// is an exact half and raises the last digit kept.
TEST(ExpText, FifteenDigitsHalfUpInMagnitude) {
  struct Case {
    long double value;
    const char* want;
  };
  const Case cases[] = {
      {9.5L, " 9.50000000000000E+0000"},
      {-0.60941L, "-6.09410000000000E-0001"},
      {0.0L, " 0.00000000000000E+0000"},
      {-0.0L, " 0.00000000000000E+0000"},
      {1000000000000005.0L, " 1.00000000000001E+0015"},  // exact half in the 16th digit
      {-1000000000000005.0L, "-1.00000000000001E+0015"},
      {1000000000000004.5L, " 1.00000000000000E+0015"},
      {9999999999999995.0L, " 1.00000000000000E+0016"},  // carry into the exponent
      {-2.41728L, "-2.41728000000000E+0000"},
      {1e-300L, " 1.00000000000000E-0300"},
      {12345.0L, " 1.23450000000000E+0004"},
  };
  for (const Case& c : cases) {
    const std::string got = ExpText(c.value);
    EXPECT_EQ(got, c.want) << static_cast<double>(c.value);
    // The width is fixed: sign or blank, one digit, the point, 14 decimals, E, the exponent's sign
    // and four exponent digits make 23 characters.
    EXPECT_EQ(got.size(), 23u) << got;
  }
}

// Positive values start with a blank, so this relies on ParseReal skipping leading blanks.
// Rounding to 15 digits changes a value by at most 5 parts in 10^15, hence a relative tolerance of
// 1e-14 and not equality.
TEST(ExpText, ReadsBackThroughParseReal) {
  const long double values[] = {9.5L, -0.60941L, 2.41728L, 1.0L / 3.0L, 6.02214076e23L, -1.5e-7L};
  for (long double value : values) {
    long double back = 0;
    ASSERT_TRUE(ParseReal(ExpText(value), back)) << ExpText(value);
    EXPECT_NEAR(static_cast<double>(back / value), 1.0, 1e-14) << ExpText(value);
  }
}

// Blanks may lead but not trail. Words such as nan and inf and the hexadecimal 0x10, which strtold
// would take, are refused, and so is a number too large for the type.
TEST(ParseReal, WholeFieldMustBeTheNumber) {
  struct Case {
    const char* text;
    bool ok;
    long double want;
  };
  const Case cases[] = {
      {"9.5", true, 9.5L},   {"  -0.5", true, -0.5L},  {"1E3", true, 1000.0L}, {"2.5e-3", true, 0.0025L},
      {".5", true, 0.5L},    {"5.", true, 5.0L},       {"+7", true, 7.0L},     {"\t3", true, 3.0L},
      {"9.5 ", false, 0},    {"9.5x", false, 0},       {"", false, 0},         {"   ", false, 0},
      {"nan", false, 0},     {"inf", false, 0},        {"1e", false, 0},       {"e5", false, 0},
      {"-", false, 0},       {".", false, 0},          {"1e99999", false, 0},  {"0x10", false, 0},
      {"1,5", false, 0},     {"--1", false, 0},        {"1 2", false, 0},
  };
  for (const Case& c : cases) {
    // A value that no case expects, so that a write to the output on failure shows up below.
    long double value = -12345;
    EXPECT_EQ(ParseReal(c.text, value), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.want) << '"' << c.text << '"';
    } else {
      EXPECT_EQ(value, -12345) << "value changed on failure for \"" << c.text << '"';
    }
  }
}

// The literals are long double, so equality fails if the reader passes through double and loses
// the low bits.
TEST(ParseReal, ReadsTheNearestExtendedValue) {
  long double value = 0;
  ASSERT_TRUE(ParseReal("2451545.00559", value));
  EXPECT_EQ(value, 2451545.00559L);
  ASSERT_TRUE(ParseReal("0.005775518310185185", value));
  EXPECT_EQ(value, 0.005775518310185185L);
}

TEST(ParseReal, PlainDecimalsReadExactlyAsTheCLibraryReadsThem) {
  // Short fields take a path of their own; it must give the same bits.
  const char* const texts[] = {
      "0",          "-0",         "13.8",        "-13.8",       "2450000.5000", "  2450000.75",
      "0.0512",     "9.85",       "1385",        "000123.4500", "0.1",          "0.3",
      "2451545.00559", "9999999999999999999", "99999999999999999999", "1.0000000000000000001",
      "0.000000000000000000000000001", "0.0000000000000000000000000001", "1234567890.123456789",
      "18446744073709551615", "5.", ".5",
  };
  // The texts sit around the limits of a 64-bit significand: 18446744073709551615 is 2^64 - 1, and
  // twenty nines no longer fit. 10^27 is the last power of ten held exactly, because 5^27 is below
  // 2^64 and 5^28 is not.
  for (const char* text : texts) {
    long double value = 0;
    ASSERT_TRUE(ParseReal(text, value)) << text;
    const long double want = std::strtold(text, nullptr);
    // An x87 extended value fills 10 bytes, and the rest of the object is padding that may differ.
    // Comparing bytes also tells -0 from 0, which == does not.
    EXPECT_EQ(std::memcmp(&value, &want, 10), 0)
        << '"' << text << "\" got " << static_cast<double>(value) << " want "
        << static_cast<double>(want);
  }
}

// One sign at most, then digits to the end of the text. Twenty nines exceed the int64_t range and
// must fail instead of wrapping.
TEST(ParseInteger, SignAndDigitsOnly) {
  struct Case {
    const char* text;
    bool ok;
    int64_t want;
  };
  const Case cases[] = {
      {"42", true, 42},         {" -7", true, -7},   {"+3", true, 3},     {"0", true, 0},
      {"4.0", false, 0},        {"4 ", false, 0},    {"", false, 0},      {"--1", false, 0},
      {"+-1", false, 0},        {"-+1", false, 0},   {"1e3", false, 0},   {"-", false, 0},
      {"99999999999999999999", false, 0},
  };
  for (const Case& c : cases) {
    int64_t value = -99;
    EXPECT_EQ(ParseInteger(c.text, value), c.ok) << '"' << c.text << '"';
    if (c.ok) {
      EXPECT_EQ(value, c.want) << '"' << c.text << '"';
    }
  }
}

TEST(ParseLeadingReal, TakesTheFirstWord) {
  long double value = 0;
  std::string_view rest;
  ASSERT_TRUE(ParseLeadingReal("  1.5 2.5", value, rest));
  EXPECT_EQ(value, 1.5L);
  EXPECT_EQ(rest, " 2.5");
  // The same view serves as input and output, which lets a caller walk along a line word by word.
  // The rest keeps its leading blank, and the next call skips it.
  ASSERT_TRUE(ParseLeadingReal(rest, value, rest));
  EXPECT_EQ(value, 2.5L);
  EXPECT_EQ(rest, "");
  EXPECT_FALSE(ParseLeadingReal("abc 1", value, rest));
  // The first word must be a number as a whole; the valid start "1.5" is not enough.
  EXPECT_FALSE(ParseLeadingReal("1.5x 2", value, rest));
  EXPECT_FALSE(ParseLeadingReal("   ", value, rest));
}

TEST(Arithmetic, TruncIntFracAndRoundHalfEven) {
  EXPECT_EQ(Trunc(-2.7L), -2);
  EXPECT_EQ(Trunc(2.9999L), 2);
  EXPECT_EQ(Trunc(1e20L), std::numeric_limits<int32_t>::max());  // saturates
  EXPECT_EQ(Trunc(-1e20L), std::numeric_limits<int32_t>::min());
  // Just below a whole number by less than a double can tell.
  EXPECT_EQ(Trunc(20.0L - 0x1p-59L), 19);
  // 2^-59 is the spacing of extended values just below 20, so this is the nearest neighbour of
  // -20. Rounded to double it would become -20 itself.
  EXPECT_EQ(Trunc(-20.0L + 0x1p-59L), -19);
  EXPECT_EQ(Trunc(2147483647.0L - 0x1p-32L), 2147483646);
  EXPECT_EQ(Trunc(-2147483647.0L - 0x1p-32L), -2147483647);
  EXPECT_EQ(Int(-2.7L), -2.0L);
  // The same value, sign of zero included, as the C library's trunc.
  for (const long double x : {0.0L, -0.0L, 0.5L, -0.5L, 2.5L, -2.5L, 3.5L, 0.49999999999999999L,
                              1.0L - 0x1p-64L, -1.0L + 0x1p-64L, 2451545.9999999999L,
                              0x1p62L + 0.5L, -0x1p62L - 0.5L, 0x1p63L - 1, 0x1p63L, -0x1p64L,
                              1e30L, -1e4000L, HUGE_VALL, -HUGE_VALL}) {
    const long double want = std::trunc(x);
    EXPECT_EQ(Int(x), want) << static_cast<double>(x);
    // == treats 0.0 and -0.0 as equal, so the sign needs its own check: -0.5 must give -0.0.
    EXPECT_EQ(std::signbit(Int(x)), std::signbit(want)) << static_cast<double>(x);
  }
  // NaN is unequal even to itself and so cannot go through the comparison above.
  EXPECT_TRUE(std::isnan(Int(NAN)));
  EXPECT_EQ(Int(2451545.9L), 2451545.0L);
  EXPECT_EQ(Frac(-2.75L), -0.75L);
  EXPECT_EQ(Frac(3.25L), 0.25L);
  struct Case {
    long double x;
    int64_t want;
  };
  // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, unlike RealText, which writes 2.5 as
  // 3.
  const Case cases[] = {{2.5L, 2}, {3.5L, 4}, {-2.5L, -2}, {-3.5L, -4}, {2.6L, 3}, {-2.4L, -2}, {0.5L, 0}};
  for (const Case& c : cases) EXPECT_EQ(RoundHalfEven(c.x), c.want) << static_cast<double>(c.x);
}

}  // namespace
