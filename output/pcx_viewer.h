// Shows a 16-colour, four-plane PCX file on the graphics screen.
#pragma once
#include <string_view>

// Display mode 9 (640 x 480, 16 colours) is the only one. Decodes the file
// from the top-left corner and returns true, or draws one message in
// colour 12 at (200, 200) and returns false. The caller has started the
// graphics screen and leaves it after the user's next key.
bool ShowPcxFile(int display_mode, std::string_view file_name);
