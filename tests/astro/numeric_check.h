// A numeric check in the manner of ERFA's vvd: names the case, the value
// wanted, the value got and the tolerance, and fails when they differ by more.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace astro_test {

inline std::string Number(long double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.12Lf", x);
  return buffer;
}

inline void ExpectNear(const std::string& what, long double got, long double want, long double tolerance) {
  EXPECT_TRUE(std::fabs(got - want) <= tolerance)
      << what << ": want " << Number(want) << " got " << Number(got) << " (tolerance " << Number(tolerance) << ")";
}

}  // namespace astro_test
