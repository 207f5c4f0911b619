// The phase plot: the observations in memory folded on a trial period, every
// observation against its phase in the upper panel (a page of the cycle at a
// time, magnified by 10 and 100), the mean lightcurve of 20 phase bins over
// the whole cycle in the lower one.
#pragma once
#include <cstdint>

#include "platform/keyboard.h"

// Julian Day of phase zero; entered afresh at every visit.
extern long double PhaseEpoch;

// Folds the observations in memory on AssumedPeriod from PhaseEpoch for a
// visit and sets the page and scale state. False, with nothing kept, when
// the period cannot fold them (0, or so small a quotient is not finite).
bool EnterPhasePlot();
// Gives back what the visit folded.
void LeavePhasePlot();
// Draws the whole page over what is on the screen.
void DrawPhasePage();
// Acts on one key; false for ESC.
bool PhasePlotKey(platform::Key key);
int32_t PhasePage();
int16_t PhasePageCount();

// F4 on the main menu: the epoch and period prompts, then the screen until ESC.
void PhasePlotScreen();
