// State the whole program shares: the observation-state flags, the header
// texts and the last main-menu key.
#include "shell/program_state.h"

#include <cstddef>

ObservationFlags Flags = {};
TitleTexts TitleText = {};
uint8_t MenuKey = 0;

namespace {

// The header texts are kept scrambled, not as plain text: each is a length
// byte followed by the characters, character i (from 1) stored as its code
// plus i plus kScrambleOffset, modulo 256. The title begins with a blank
// because the start line puts it straight after the word "Starting".
constexpr uint8_t kScrambleOffset = 0x35;

constexpr uint8_t kStoredTitle[] = {
    0x0D, 0x56, 0x84, 0x9D, 0xAB, 0xA3, 0x9F, 0x9D, 0xAB, 0x5E, 0x6F, 0x6E,
    0x7A, 0x72,
};
constexpr uint8_t kStoredSecond[] = {
    0x2F, 0x8C, 0x98, 0xAA, 0xA2, 0x9B, 0x9D, 0xA8, 0xA2, 0x6B, 0xB2, 0xB4,
    0xA2, 0xB4, 0x63, 0xB0, 0xAE, 0xAD, 0xAF, 0xBC, 0xAC, 0xBF, 0xBD, 0xC2,
    0xB2, 0xC1, 0x7B, 0x70, 0xC5, 0xBB, 0xC0, 0xBD, 0xC3, 0xBD, 0xCA, 0x78,
    0xBA, 0xC8, 0xBF, 0x7C, 0xCD, 0xC3, 0xD1, 0xC9, 0xD0, 0xC6, 0xD6, 0x92,
};
constexpr uint8_t kStoredCredit[] = {
    0x41, 0x7C, 0xA6, 0xAA, 0x59, 0x9B, 0xA8, 0x9D, 0xB1, 0xA3, 0xB4, 0xB2,
    0x61, 0xB1, 0xA5, 0xB7, 0xAA, 0xB8, 0xBD, 0xAD, 0xBB, 0xBD, 0x6B, 0xBB,
    0xB3, 0x6E, 0xC5, 0xB1, 0xC3, 0xBB, 0xB4, 0xB6, 0xC1, 0xBB, 0x77, 0xCB,
    0xCD, 0xBB, 0xCD, 0xCF, 0x98, 0x7E, 0xC5, 0xD2, 0xC6, 0xC7, 0x83, 0xD8,
    0xD4, 0x86, 0xDC, 0xDB, 0xCE, 0x8A, 0xCC, 0xDA, 0xD1, 0x8E, 0xE3, 0xDF,
    0x91, 0xE5, 0xDB, 0xD5, 0xE7, 0xDB,
};
static_assert(sizeof kStoredTitle == 1 + 13 && kStoredTitle[0] == 13);
static_assert(sizeof kStoredSecond == 1 + 47 && kStoredSecond[0] == 47);
static_assert(sizeof kStoredCredit == 1 + 65 && kStoredCredit[0] == 65);

std::string Unscramble(const uint8_t* stored) {
  std::string text;
  const size_t length = stored[0];
  for (size_t i = 1; i <= length; ++i)
    text.push_back(static_cast<char>(static_cast<uint8_t>(stored[i] - i - kScrambleOffset)));
  return text;
}

}  // namespace

void ClearObservationFlags() { Flags = ObservationFlags{}; }

void StartReadingFlags() {
  Flags = ObservationFlags{};
  Flags.ReadSucceeded = true;
}

void MarkObservationAccepted() { Flags.HaveObservations = true; }
void MarkMagnitudeAccepted() { Flags.HaveMagnitudes = true; }
void MarkAnalysisInMemory() { Flags.AnalysisInMemory = true; }
void MarkReadFailed() { Flags.ReadSucceeded = false; }

void BuildTitleText() {
  TitleText.Title = Unscramble(kStoredTitle);
  TitleText.Second = Unscramble(kStoredSecond);
  TitleText.Credit = Unscramble(kStoredCredit);
}

void SetMenuKey(uint8_t key) { MenuKey = key; }
