// The file and directory pick list: a small framed list of the files that
// match a pattern and of the subdirectories beside them. The user walks it
// with Up and Down, descends into a directory or goes up with "..\" by
// pressing Enter on it, and picks a file with Enter.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The place and colours every dialog gives the pick list.
namespace PickListPlace {
constexpr int Left = 35, Top = 9, Rows = 10;
constexpr bool Shadow = true;
constexpr uint8_t FrameAttr = 12;  // light red on black
constexpr uint8_t FileAttr = 62;   // yellow on cyan
constexpr uint8_t DirAttr = 49;    // blue on cyan
}  // namespace PickListPlace

// Shows the pick list for `pattern` (a file name, a name with wildcards or a
// directory) in a box at (left, top) with `rows` + 1 list rows, and returns:
//   - the full DOS path of the chosen file;
//   - the directory shown last, ending in "\", when the user pressed ESC;
//   - "" when the box does not fit the screen or the directory cannot be listed.
// The caller's cursor position and colours are as before on return; the
// box's area is cleared in the caller's colours. Pre: the caller's text
// window is the whole screen.
std::string PickFile(std::string_view pattern, uint8_t frame_attr, uint8_t file_attr,
                     uint8_t dir_attr, int left, int top, int rows, bool shadow);

// PickFile at the place and in the colours above.
std::string PickFileAtDialogPlace(std::string_view pattern);

// The 13 columns an entry shows: "README  .TXT" for README.TXT, a directory
// as "DATA\". A name longer than the 8 + 3 form is shortened with "~" (the
// name part to 7 characters and "~", the extension to 2 and "~", a directory
// name to 11 and "~\"); `tag` (1, 2, ...) numbers entries whose shortened
// forms would coincide, as "~1", "~2" at the end of the name part, 0 for none.
std::string PickEntryText(std::string_view entry, int tag = 0);
