// The text forms of numbers used on every screen and in every file the
// program writes, and the one rule for reading a number from text.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

// An integer right-aligned in `width` characters; a wider number widens the field.
std::string IntText(int64_t value, int width = 0);

// Fixed point with `decimals` decimals, right-aligned in `width` characters.
// A value exactly halfway between two results rounds away from zero.
std::string RealText(long double value, int width, int decimals);

// Fixed point with the fewest decimals from `least` up to `most` that write
// the value exactly (0.1366065 with 7, 5.366 with `least`); `most` when none
// does. A typed or fitted period then reads as it is.
std::string ExactRealText(long double value, int least, int most);

// The 23-character exponent form of the program's own files: a blank or
// "-", one digit, ".", 14 digits, "E", the exponent's sign and 4 digits, for
// example " 9.50000000000000E+0000". The mantissa is the nearest 15-digit
// value; a half in the 16th digit goes up in magnitude.
std::string ExpText(long double value);

// Reads a number from a whole field: leading blanks are skipped and the rest
// must be the number, in any usual notation ("9.5", "-0.5", "1E3", "2.5e-3").
// A trailing blank or letter makes it "not a number". Returns false then.
bool ParseReal(std::string_view text, long double& value);
bool ParseInteger(std::string_view text, int64_t& value);

// Reads a number from the start of text after leading blanks, stopping at
// the first blank; `rest` receives what follows. False when the first word
// is not a number. Used where several numbers share one line.
bool ParseLeadingReal(std::string_view text, long double& value, std::string_view& rest);

// The arithmetic notation of the program: Trunc is the integer part toward
// zero as a signed integer, Int the same held as a real, Frac = x - Int(x).
int32_t Trunc(long double x);
inline long double Int(long double x) {
  // Rounded to a whole number by adding and taking away 2^63, where an
  // 80-bit real has no fraction bits left, then moved toward zero: no switch
  // of the x87 rounding mode is needed (std::trunc switches it twice).
  constexpr long double kNoFraction = 0x1p63L;
  if (!(std::fabs(x) < kNoFraction)) return x;  // whole already, or not a number
  long double whole;
  if (x >= 0) {
    whole = (x + kNoFraction) - kNoFraction;
    if (whole > x) whole -= 1;
  } else {
    whole = (x - kNoFraction) + kNoFraction;
    if (whole < x) whole += 1;
  }
  return std::copysign(whole, x);  // -0.5 gives -0, as trunc does
}
long double Frac(long double x);
// Nearest integer, halves to the even neighbour.
int64_t RoundHalfEven(long double x);
