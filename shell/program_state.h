// State the whole program shares: the observation-state flags and the
// header texts.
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
