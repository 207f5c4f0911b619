// Facts several modules share: the circle constant, the unit roundoffs, the code-page-437
// characters the screens draw with, and the names of the program's own files.
#pragma once
#include <cstdint>

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kTwoPi = 2 * kPi;
// The unit roundoffs of double and of the 80-bit extended real: half an ulp
// of 1, 2^-53 and 2^-64.
constexpr long double kDoubleRoundoff = 0x1p-53L;
constexpr long double kExtendedRoundoff = 0x1p-64L;

// The Julian Days the program takes, typed or read from its own files:
// -1E8 ... 1E8. Every real date lies far inside.
constexpr long double kJulianDayLimit = 1e8L;
// The lightcurve's earliest page starts at this whole JD: nothing before it
// can be drawn.
constexpr int32_t kFirstPageOrigin = 2000000;

// Code page 437 characters.
constexpr uint8_t kFullBlock = 219;
constexpr uint8_t kLightShade = 176;
constexpr char kDoubleLine = static_cast<char>(205);  // a double horizontal line

// The program's files in the current directory.
constexpr const char* kSettingsFileName = "MERIDAN.CFG";
constexpr const char* kTimingsFileName = "MERIDAN.$00";  // the lightcurve's timings
constexpr const char* kDftFileName = "MERIDAN.$01";      // the DFT's power spectrum
constexpr const char* kPdmFileName = "MERIDAN.$02";      // the PDM's theta spectrum
constexpr const char* kScratchFileName = "MERIDAN.$03";
constexpr const char* kSwapFileName = "MERIDAN.$$$";
