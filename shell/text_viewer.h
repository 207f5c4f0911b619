// The full-screen, read-only text viewer: the whole file (up to its first
// 2000 lines) is read into memory, then paged with the cursor keys until ESC.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr size_t kViewerMaxLines = 2000;
constexpr size_t kViewerLineChars = 80;

// What the viewer holds of a file: its lines as shown (cut to 80 characters,
// tabs expanded, unprintable bytes as a placeholder) and the header text.
struct ViewerText {
  std::vector<std::string> Lines;
  std::string Header;
};

// Reads the file as the viewer shows it. Nothing is written.
ViewerText ReadViewerText(std::string_view file_name, std::string_view title);

// Shows the file; the frame attribute colours rows 1, 2 and 25, the text
// attribute rows 3 to 24. Leaves the screen showing the last page.
void ViewTextFile(std::string_view file_name, uint8_t frame_attr, uint8_t text_attr, std::string_view title);
