// Carries a star's position with its proper motion from one epoch to another.
#pragma once

#include <string>

#include "astro/precession.h"

void PrecessionDialog();

// The position as the dialog shows it, for example
// "02h46m11.34s +49\xF8" "20'54.55\"" (\xF8 the code-page-437 degree sign):
// seconds rounded to hundredths, so that they never show as 60.00.
std::string PrecessedPositionText(const EquatorialPosition& position);
