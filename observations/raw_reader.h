// Reads the observations of StarQuery's star and interval from an AAVSO RAW
// file (fixed columns, times as Julian Days) into the store.
#pragma once

void ReadRawFile();
