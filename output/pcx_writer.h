// Writing the graphics screen as a PCX file: 640 x 480 pixels, 16 colours in
// four bit planes, run-length encoded.
#pragma once
#include <string_view>

// Writes the whole screen to the named file, replacing it, with the
// monochrome palette for mode 'M' and the screen's colours for any other
// mode. The screen is only read, one row at a time. 0 when the file is
// written, else the error code of what failed; a failed write leaves no
// partial file under the name (a file there before stays as it was).
int WritePcxScreen(std::string_view name, char mode);
