// The number texts and the number-reading rule shared by every module.
//
// Fixed-point and exponent texts are rounded on the exact value, halves
// going away from zero. Fixed point up to 19 decimals is computed exactly in
// 128-bit integers; otherwise printf is asked for as many digits as the
// binary value has, so it never rounds itself, and the digit string is
// rounded here.
#include "core/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kMantissaBits = std::numeric_limits<long double>::digits;  // 64

std::string PadLeft(std::string text, int width) {
  if (width > 0 && static_cast<int>(text.size()) < width)
    text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
  return text;
}

std::string NonFiniteText(long double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Inf" : "Inf";
}

// printf into a std::string of the needed size.
std::string Printed(const char* format, int precision, long double value) {
  char small[256];
  const int length = std::snprintf(small, sizeof small, format, precision, value);
  if (length < 0) return {};
  if (static_cast<size_t>(length) < sizeof small) return std::string(small, static_cast<size_t>(length));
  std::string big(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(big.data(), big.size(), format, precision, value);
  big.resize(static_cast<size_t>(length));
  return big;
}

// Adds one unit in the last place of a string of decimal digits (and an
// optional '.'); returns true when the carry runs out of the front.
bool IncrementDigits(std::string& digits) {
  for (size_t k = digits.size(); k-- > 0;) {
    if (digits[k] == '.') continue;
    if (digits[k] != '9') {
      ++digits[k];
      return false;
    }
    digits[k] = '0';
  }
  return true;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view SkipBlanks(std::string_view text) {
  size_t k = 0;
  while (k < text.size() && IsBlank(text[k])) ++k;
  return text.substr(k);
}

// True when the whole of `text` is a number in the usual notation: optional
// sign, digits with an optional point, at least one digit, and an optional
// exponent with its own digits.
bool IsRealNotation(std::string_view text) {
  size_t k = 0;
  if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
  bool mantissa_digit = false;
  while (k < text.size() && IsDigit(text[k])) ++k, mantissa_digit = true;
  if (k < text.size() && text[k] == '.') {
    ++k;
    while (k < text.size() && IsDigit(text[k])) ++k, mantissa_digit = true;
  }
  if (!mantissa_digit) return false;
  if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
    ++k;
    if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
    bool exponent_digit = false;
    while (k < text.size() && IsDigit(text[k])) ++k, exponent_digit = true;
    if (!exponent_digit) return false;
  }
  return k == text.size();
}

__extension__ typedef unsigned __int128 Uint128;

// The digits of |value| rounded to `decimals` decimals, halves away from
// zero, without the decimal point, computed exactly in integers: |value| is
// m * 2^-shift with a 64-bit m, so |value| * 10^decimals = m * 10^decimals
// * 2^-shift. Returns false when the value is outside the range this covers
// (at least 2^63, or below 2^-63, or more than 19 decimals).
bool ScaledDigits(long double magnitude, int decimals, std::string& digits) {
  if (decimals > 19) return false;
  int exponent = 0;
  const long double fraction = std::frexp(magnitude, &exponent);  // [0.5, 1)
  const int shift = 64 - exponent;
  if (shift < 1 || shift > 127) return false;
  const uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
  uint64_t power = 1;
  for (int k = 0; k < decimals; ++k) power *= 10;
  const Uint128 product = static_cast<Uint128>(mantissa) * power;
  Uint128 rounded = product >> shift;
  const Uint128 remainder = product & ((static_cast<Uint128>(1) << shift) - 1);
  if (remainder >= (static_cast<Uint128>(1) << (shift - 1))) ++rounded;
  // Decimal digits, 19 at a time so that most of the work is 64-bit.
  constexpr uint64_t kTenPow19 = 10000000000000000000ull;
  char buffer[48];
  char* end = buffer + sizeof buffer;
  char* start = end;
  while (rounded >= kTenPow19) {
    uint64_t low = static_cast<uint64_t>(rounded % kTenPow19);
    rounded /= kTenPow19;
    for (int k = 0; k < 19; ++k, low /= 10) *--start = static_cast<char>('0' + low % 10);
  }
  uint64_t high = static_cast<uint64_t>(rounded);
  do {
    *--start = static_cast<char>('0' + high % 10);
    high /= 10;
  } while (high != 0);
  const int length = static_cast<int>(end - start);
  digits.assign(static_cast<size_t>(std::max(length, decimals + 1) - length), '0');
  digits.append(start, end);
  if (decimals > 0) digits.insert(digits.size() - static_cast<size_t>(decimals), 1, '.');
  return true;
}

}  // namespace

std::string IntText(int64_t value, int width) {
  char buffer[24];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  const size_t length = static_cast<size_t>(end - buffer);
  const size_t padding = width > 0 && static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
  std::string text(padding, ' ');
  text.append(buffer, length);
  return text;
}

std::string ExactRealText(long double value, int least, int most) {
  int decimals = least;
  for (long double scaled = value * std::pow(10.0L, least); decimals < most; ++decimals, scaled *= 10)
    if (std::fabs(scaled - std::round(scaled)) <= 1e-6L) break;
  return RealText(value, 0, decimals);
}

std::string RealText(long double value, int width, int decimals) {
  if (!std::isfinite(value)) return PadLeft(NonFiniteText(value), width);
  if (decimals < 0) decimals = 0;
  const bool negative = std::signbit(value);
  const long double magnitude = std::fabs(value);
  // Below 0.4 units of the last decimal the value rounds to zero whatever
  // its remaining digits; this also keeps tiny values from needing
  // thousands of digits.
  std::string digits;
  long double unit_scale = 1;  // 10^decimals (powl is slow for some arguments)
  for (int k = 0; k < decimals && std::isfinite(unit_scale); ++k) unit_scale *= 10;
  if (magnitude == 0 || magnitude * unit_scale < 0.4L) {
    digits = "0";
    if (decimals > 0) {
      digits += '.';
      digits.append(static_cast<size_t>(decimals), '0');
    }
  } else if (!ScaledDigits(magnitude, decimals, digits)) {
    // A value whose lowest mantissa bit is 2^-k has exactly k fraction digits.
    const int fraction_bits = kMantissaBits - 1 - std::ilogb(magnitude);
    const int precision = std::max(decimals + 1, fraction_bits + 1);
    digits = Printed("%.*Lf", precision, magnitude);
    const size_t point = digits.find('.');
    const size_t cut = point + 1 + static_cast<size_t>(decimals);
    const bool round_up = digits[cut] >= '5';
    digits.resize(decimals > 0 ? cut : point);
    if (round_up && IncrementDigits(digits)) digits.insert(0, 1, '1');
  }
  // A value that rounds to zero is written without a minus sign.
  const bool all_zero = digits.find_first_not_of("0.") == std::string::npos;
  if (negative && !all_zero) digits.insert(0, 1, '-');
  return PadLeft(std::move(digits), width);
}

std::string ExpText(long double value) {
  if (!std::isfinite(value)) return PadLeft(NonFiniteText(value), 23);
  if (value == 0) return " 0.00000000000000E+0000";
  const bool negative = std::signbit(value);
  const long double magnitude = std::fabs(value);
  // m * 2^-k has at most 20 + k significant decimal digits (m < 2^64).
  const int fraction_bits = kMantissaBits - 1 - std::ilogb(magnitude);
  const int precision = fraction_bits > 0 ? 20 + fraction_bits : 24 + std::ilogb(magnitude) / 3;
  const std::string exact = Printed("%.*Le", precision, magnitude);
  const size_t e_pos = exact.find('e');
  int exponent = std::atoi(exact.c_str() + e_pos + 1);
  // exact is "d.ddd...e+X": keep 1 + 14 digits, round on the 16th.
  std::string mantissa = exact.substr(0, 16);
  if (exact[16] >= '5' && IncrementDigits(mantissa)) {
    mantissa = "1.00000000000000";
    ++exponent;
  }
  std::string text(1, negative ? '-' : ' ');
  text += mantissa;
  text += 'E';
  text += exponent < 0 ? '-' : '+';
  const std::string exponent_digits = IntText(std::abs(exponent));
  if (exponent_digits.size() < 4) text.append(4 - exponent_digits.size(), '0');
  text += exponent_digits;
  return text;
}

// Powers of ten up to 10^27, all exact in 80 bits (5^27 < 2^64).
constexpr std::array<long double, 28> kExactPowersOfTen = [] {
  std::array<long double, 28> powers = {};
  long double power = 1;
  for (long double& entry : powers) {
    entry = power;
    power *= 10;
  }
  return powers;
}();

// A plain decimal ([sign] digits [. digits], checked by IsRealNotation) of
// at most 19 significant digits and 27 decimals, read without strtold: the
// digits as an integer and the power of ten are both exact, so the one
// division gives the nearest extended value, as strtold does. False for
// anything else (an exponent, more digits), which strtold then reads.
bool ParsePlainDecimal(std::string_view text, long double& value) {
  size_t k = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) k = 1;
  uint64_t digits = 0;
  int significant = 0, decimals = 0;
  bool point = false;
  for (; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '.') {
      point = true;
      continue;
    }
    if (!IsDigit(c)) return false;
    if (point) ++decimals;
    if (digits == 0 && c == '0') continue;  // a leading zero
    if (++significant > 19) return false;
    digits = digits * 10 + static_cast<uint64_t>(c - '0');
  }
  if (decimals >= static_cast<int>(kExactPowersOfTen.size())) return false;
  const long double magnitude = static_cast<long double>(digits) / kExactPowersOfTen[decimals];
  value = negative ? -magnitude : magnitude;
  return true;
}

bool ParseReal(std::string_view text, long double& value) {
  text = SkipBlanks(text);
  if (!IsRealNotation(text)) return false;
  if (ParsePlainDecimal(text, value)) return true;
  char small[128];
  std::string big;
  const char* start = small;
  if (text.size() < sizeof small) {
    text.copy(small, text.size());
    small[text.size()] = '\0';
  } else {
    big = std::string(text);
    start = big.c_str();
  }
  const long double result = std::strtold(start, nullptr);
  if (!std::isfinite(result)) return false;
  value = result;
  return true;
}

bool ParseInteger(std::string_view text, int64_t& value) {
  text = SkipBlanks(text);
  // Optional sign, then digits only.
  const bool plus = !text.empty() && text[0] == '+';
  if (plus) text.remove_prefix(1);
  const size_t first_digit = !plus && !text.empty() && text[0] == '-' ? 1 : 0;
  if (text.size() <= first_digit) return false;
  for (size_t k = first_digit; k < text.size(); ++k)
    if (!IsDigit(text[k])) return false;
  int64_t result = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), result);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  value = result;
  return true;
}

bool ParseLeadingReal(std::string_view text, long double& value, std::string_view& rest) {
  text = SkipBlanks(text);
  size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  if (!ParseReal(text.substr(0, end), value)) return false;
  rest = text.substr(end);
  return true;
}

int32_t Trunc(long double x) {
  // Saturates outside the 32-bit range instead of overflowing.
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0L) return std::numeric_limits<int32_t>::max();
  if (x <= -2147483648.0L) return std::numeric_limits<int32_t>::min();
  // Converted through double, which needs no switch of the x87 rounding
  // mode (a direct conversion costs two control-word loads); rounding to
  // double can land one past the integer part, which the exact comparison
  // mends.
  int32_t whole = static_cast<int32_t>(static_cast<double>(x));
  if (x >= 0 && static_cast<long double>(whole) > x) --whole;
  if (x < 0 && static_cast<long double>(whole) < x) ++whole;
  return whole;
}

long double Frac(long double x) { return x - Int(x); }

int64_t RoundHalfEven(long double x) {
  if (std::isnan(x)) return 0;
  // nearbyint in the default rounding mode sends halves to the even neighbour.
  const long double rounded = std::nearbyint(x);
  if (rounded >= 9223372036854775807.0L) return std::numeric_limits<int64_t>::max();
  if (rounded <= -9223372036854775808.0L) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(rounded);
}
