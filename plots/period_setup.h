// The two period searches as the main menu starts them (F6 PDM, F7 DFT):
// the setup dialog, the centring of the observations in memory (the
// store's CentreObservations), the computation with its progress bar into
// the result file, and then the spectrum screen.
#pragma once
#include <cstdint>

void PdmScreen();
void DftScreen();

// Replaces the host's free-disk report (tests); nullptr restores it.
void SetFreeDiskProbe(uint64_t (*probe)());
