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

// The flags are written only through these.
void ClearObservationFlags();
// A reading starts: no observation, no magnitude, nothing centred, and the
// file taken as readable until its reader says otherwise.
void StartReadingFlags();
void MarkObservationAccepted();  // HaveObservations
void MarkMagnitudeAccepted();    // HaveMagnitudes
void MarkAnalysisInMemory();     // the period setup centred the store
void MarkReadFailed();           // the file is not in a layout its reader takes
void BuildTitleText();

// The last main-menu key (a function key's scan code, or an ordinary key's
// upper-cased character); the About screen reads its own keys into it too.
extern uint8_t MenuKey;
void SetMenuKey(uint8_t key);
