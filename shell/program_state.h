// State the whole program shares: the observation-state flags, the header
// texts and the last main-menu key.
#pragma once
#include <cstdint>
#include <string>

struct ObservationFlags {
  bool HaveObservations = false;
  bool HaveMagnitudes = false;
  bool AnalysisInMemory = false;
  bool ReadSucceeded = false;
};
extern ObservationFlags Flags;

struct TitleTexts {
  std::string Title;    // program name and version
  std::string Second;   // second header line
  std::string Credit;   // credit line
};
extern TitleTexts TitleText;

extern uint8_t MenuKey;

void ClearObservationFlags();
void BuildTitleText();
