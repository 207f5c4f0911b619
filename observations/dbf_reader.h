// Reads the observations of StarQuery's star and interval from a dBASE III
// table of the observing section's three fixed layouts into the store.
#pragma once

void ReadDbfFile();
