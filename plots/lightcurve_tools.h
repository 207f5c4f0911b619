// The lightcurve's analysis tools: the identification cursor and its
// moves, ignoring an observation, picking observations around a maximum or
// minimum, the least-squares parabola through them, and the timings file.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/extremum_fit.h"
#include "core/constants.h"
#include "observations/store.h"
#include "plots/page_geometry.h"

// "= JD 2450101.3125  13.80 v  KTS"
std::string IdentificationText(const ObsRecord& record);

// The index of the selected observation; with none selected the first one
// becomes selected. Pre: the store holds an observation.
size_t SelectedIndex();

// Entry to the screen: the pick list is emptied and no fit is made yet.
// The pick list has no fixed size: it takes what memory allows.
void ResetLightcurveTools();
int PickCount();  // the next slot to fill, 1 when empty
const PickSlot* PickedSlots();  // slot 1 first

// The identification of the selected observation, drawn in the page pass.
void DrawIdentification(const LightcurveView& view, const ObsRecord& record);

// The keys F1 to F4, F6, CTRL-F1, CTRL-F3 and the arrows; other scan codes
// do nothing.
void LightcurveToolKey(LightcurveView& view, uint8_t scan);
