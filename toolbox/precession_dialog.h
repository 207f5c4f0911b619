// Carries a star's position with its proper motion from one epoch to another.
#pragma once

void PrecessionDialog();
