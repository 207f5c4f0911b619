// Reads the observations of StarQuery's star and interval from a text file
// in the VSOLJ format (name, compact date, magnitude, observer) into the store.
#pragma once

void ReadTxtFile();
