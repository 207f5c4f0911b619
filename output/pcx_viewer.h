// Shows a 16-colour, four-plane PCX file on the graphics screen.
#pragma once
#include <string_view>

// Display mode 9 (640 x 480, 16 colours) is the only one there is. Decodes
// the file onto the screen from the top-left corner, in the screen's own
// colours (the file's palette is not applied), and returns true; or draws
// one message at (200, 200) and returns false: "FILE READ ERROR !" (colour
// 12) for a file that cannot be read, "This is NOT a valid PCX image file!"
// (colour 12) for one that is no PCX file or no 1-bit, four-plane image,
// "Sorry, I can't view a 256 colour PCX image..." (colour 15), and for a
// file that ends before its image does (a header only, a cut-off copy)
// "This PCX image is incomplete: the file ends early!" (colour 12) over
// the part it holds. The caller
// has started the graphics screen and leaves it after the user's next key.
bool ShowPcxFile(int display_mode, std::string_view file_name);
