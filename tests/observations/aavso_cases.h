// A table of AAVSO lines and what the parser must make of each, run through
// a fresh parser record per case.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "observations/aavso_fields.h"

struct AavsoCase {
  const char* what;
  std::vector<std::string> before;  // lines read first (header, parameters, earlier lines)
  std::string line;
  const char* star;
  const char* band;
  AavsoVerdict verdict;
  long double jd = 0;  // the rest when the verdict is Observation
  long double magnitude = 0;
  const char* observer = "";
  char mark = ' ';
};

constexpr AavsoVerdict kObs = AavsoVerdict::Observation;
constexpr AavsoVerdict kNot = AavsoVerdict::NotSelected;
constexpr AavsoVerdict kBad = AavsoVerdict::Unreadable;
constexpr AavsoVerdict kFailed = AavsoVerdict::FailedValidation;

// The lines before are read with the case's star, every band and every time;
// the line itself with the case's band and the interval [jd_start, jd_end].
template <typename Parser, typename Parse>
void CheckAavsoCases(const std::vector<AavsoCase>& cases, Parse parse, long double jd_start,
                     long double jd_end) {
  for (const AavsoCase& c : cases) {
    SCOPED_TRACE(c.what);
    Parser parser;
    const AavsoSelection everything = MakeAavsoSelection(c.star, "", -1e30L, 1e30L);
    ObservationFields fields;
    for (const std::string& line : c.before) parse(line, parser, everything, fields);
    const AavsoVerdict got =
        parse(c.line, parser, MakeAavsoSelection(c.star, c.band, jd_start, jd_end), fields);
    ASSERT_EQ(static_cast<int>(got), static_cast<int>(c.verdict));
    if (c.verdict != kObs) continue;
    EXPECT_EQ(fields.ObsJD, c.jd);
    EXPECT_EQ(fields.Magnitude, c.magnitude);
    EXPECT_EQ(std::string(fields.Observer), c.observer);
    EXPECT_EQ(fields.Mark, c.mark);
  }
}
