// The text viewer. A file of any content may be named: a line longer than
// the read buffer is cut, a tab moves to the next multiple of eight columns,
// and a byte with no visible glyph in code page 437 (control codes, DEL, the
// blank-looking 255) is shown as a small square, so the page never sends a
// control code to the console.
#include "shell/text_viewer.h"

#include "core/constants.h"
#include "core/number_text.h"
#include "platform/binary_file.h"
#include "platform/text_file.h"
#include "platform/text_screen.h"
#include "shell/console.h"

namespace {

constexpr size_t kReadChars = 255;  // what is taken of each line before it is cut
constexpr int kFirstTextRow = 3, kLastTextRow = 24;
constexpr int kPageRows = kLastTextRow - kFirstTextRow + 1;  // 22
constexpr int kPageStep = kPageRows - 1;                     // 21
constexpr int kCountColumn = 65;
constexpr uint8_t kHorizontalLine = 196;
constexpr uint8_t kPlaceholder = 254;
constexpr int kTabWidth = 8;

constexpr const char* kKeyLine =
    "     movement keys = Up/Down, PageUp/PageDown, Home, End.        ESC = exit.  ";

struct PageKey {
  uint8_t scan;
  int step;       // added to Top
  bool absolute;  // Top becomes `step`, or the line count - 21 for End
};
constexpr PageKey kPageKeys[] = {
    {KeyCode::Up, -1, false},
    {KeyCode::Down, +1, false},
    {KeyCode::PageUp, -kPageStep, false},
    {KeyCode::PageDown, +kPageStep, false},
    {KeyCode::Home, 1, true},
    {KeyCode::End, 0, true},
    {KeyCode::F10, 0, false},
};

static struct {
  ViewerText text;
  int top;
} state = {};

std::string ShownLine(std::string_view raw) {
  std::string shown;
  for (size_t i = 0; i < raw.size() && i < kReadChars && shown.size() < kViewerLineChars; ++i) {
    const uint8_t ch = static_cast<uint8_t>(raw[i]);
    if (ch == '\t') {
      do shown.push_back(' ');
      while (shown.size() % kTabWidth != 0 && shown.size() < kViewerLineChars);
    } else if (ch < 32 || ch == 127 || ch == 255) {
      shown.push_back(static_cast<char>(kPlaceholder));
    } else {
      shown.push_back(static_cast<char>(ch));
    }
  }
  return shown;
}

// The name without its directories.
std::string_view BareName(std::string_view name) {
  const size_t cut = name.find_last_of("\\/:");
  return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

int LineCount() { return static_cast<int>(state.text.Lines.size()); }

void BringTopIntoRange() {
  if (state.top > LineCount() - kPageStep) state.top = LineCount() - kPageStep;
  if (state.top < 1) state.top = 1;
}

// Writes text that ends in the last column of the last row. Writing there
// moves the cursor past the screen's end, which scrolls it; so the text is
// written one row higher in a window of its own columns and moved down.
void WriteToBottomRight(int column, std::string_view text, uint8_t attr, uint8_t row_above_attr) {
  std::string saved;
  for (int c = column; c <= platform::kTextColumns; ++c) saved.push_back(static_cast<char>(platform::CellAt(c, 24).ch));
  platform::Window(column, 24, platform::kTextColumns, 25);
  platform::SetTextAttr(attr);
  platform::Write(text);  // fills row 24 of the window; the cursor goes to row 25
  platform::GotoXY(1, 1);
  platform::SetTextAttr(row_above_attr);
  platform::InsLine();  // the text moves down to row 25
  platform::GotoXY(1, 1);
  platform::Write(saved);
  platform::Window(1, 1, platform::kTextColumns, platform::kTextRows);
}

void DrawFrame(uint8_t frame_attr) {
  platform::SetTextAttr(frame_attr);
  platform::ClrScr();
  const std::string block(1, static_cast<char>(kFullBlock));
  platform::GotoXY(1, 1);
  platform::Write(block + kKeyLine + block);
  platform::Write(block + std::string(78, static_cast<char>(kHorizontalLine)) + block);
  platform::GotoXY(2, 25);
  // The line count at column 65 covers the rest; nothing may reach column 80.
  platform::Write(std::string_view(state.text.Header).substr(0, platform::kTextColumns - 2));
}

void DrawPage(uint8_t frame_attr, uint8_t text_attr) {
  BringTopIntoRange();
  platform::SetTextAttr(text_attr);
  for (int row = kFirstTextRow; row <= kLastTextRow; ++row) {
    platform::GotoXY(1, row);
    platform::ClrEol();
    const int line = state.top + (row - kFirstTextRow);
    if (line <= LineCount()) platform::Write(state.text.Lines[static_cast<size_t>(line - 1)]);
  }
  const int last = state.top + kPageRows > LineCount() ? LineCount() : state.top + kPageStep;
  const std::string count = "lines " + IntText(state.top) + ".." + IntText(last);
  platform::GotoXY(kCountColumn, 25);
  platform::SetTextAttr(frame_attr);
  platform::ClrEol();
  if (kCountColumn + static_cast<int>(count.size()) - 1 >= platform::kTextColumns)
    WriteToBottomRight(kCountColumn, count.substr(0, platform::kTextColumns - kCountColumn + 1), frame_attr,
                       text_attr);
  else
    platform::Write(count);
}

const PageKey* FindPageKey(uint8_t scan) {
  for (const PageKey& key : kPageKeys)
    if (key.scan == scan) return &key;
  return nullptr;
}

void Apply(const PageKey& key) {
  if (!key.absolute)
    state.top += key.step;
  else
    state.top = key.scan == KeyCode::End ? LineCount() - kPageStep : key.step;
}

}  // namespace

ViewerText ReadViewerText(std::string_view file_name, std::string_view title) {
  ViewerText text;
  const std::string lead = std::string(title) + ":  " + std::string(BareName(file_name));
  platform::TextFile file;
  if (!platform::OpenTextFile(file, file_name)) {
    text.Header = lead + " - cannot be read (" + platform::ErrorText(file.io_error) + ")";
    return text;
  }
  std::string_view line;
  bool cut_short = false;
  while (platform::ReadTextLine(file, line)) {
    if (text.Lines.size() == kViewerMaxLines) {
      cut_short = true;
      break;
    }
    text.Lines.push_back(ShownLine(line));
  }
  const int error = file.io_error;
  platform::CloseTextFile(file);
  const std::string count = IntText(static_cast<int64_t>(text.Lines.size()));
  if (error != 0 && !cut_short)
    text.Header = lead + " - read error after " + count + " lines (" + platform::ErrorText(error) + ")";
  else if (text.Lines.empty())
    text.Header = lead + " - {empty}";
  else if (cut_short)
    text.Header = lead + " - the first " + count + " lines only.";
  else
    text.Header = lead + " - " + count + " lines.";
  return text;
}

void ViewTextFile(std::string_view file_name, uint8_t frame_attr, uint8_t text_attr, std::string_view title) {
  HideCursor();
  state.text = ReadViewerText(file_name, title);
  DrawFrame(frame_attr);
  state.top = 1;
  // After an extended key outside the table every key is passed over, and
  // nothing redrawn, until ESC or a key of the table arrives.
  bool passing_over = false;
  for (;;) {
    if (!passing_over) DrawPage(frame_attr, text_attr);
    const platform::Key key = ReadFullKey();
    if (key.ch == kEsc) break;
    if (key.ch != 0) continue;  // an ordinary key only draws the page again
    const PageKey* page_key = FindPageKey(key.scan);
    passing_over = page_key == nullptr;
    if (page_key != nullptr) Apply(*page_key);
  }
  state.text = ViewerText{};  // the lines are given back
}
