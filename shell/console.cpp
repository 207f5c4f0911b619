// The console conventions shared by every text screen: keys with their
// pending scan code, pauses and beeps, the line editor and the prompts built
// on it, the progress bar and a few file helpers.
#include "shell/console.h"

#include <cmath>
#include <vector>

#include "core/ascii.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/program.h"
#include "platform/tone.h"

namespace {

constexpr size_t kMaxLineChars = 126;
constexpr uint8_t kCtrlA = 1, kCtrlD = 4, kCtrlF = 6, kCtrlS = 19;

struct CellPos {
  int column, row;
};

static struct {
  bool scan_pending;
  uint8_t pending_scan;
  std::string previous_line;  // what CTRL-D and CTRL-F bring back
  std::string number_rest;    // rest of a line kept for the next number prompt
  int rows_scrolled;          // scrolls caused by the last ReadLine
  bool escape_leaves;         // ESC on an empty line ends ReadLine ...
  bool left_by_escape;        // ... and sets this
} state = {};

bool Printable(uint8_t ch) { return ch >= 32 && ch != 127; }

// Echoes one character and remembers where it went, so it can be erased
// again; a wrap at the window's last row scrolls every remembered row up.
void EchoChar(uint8_t ch, std::vector<CellPos>& positions) {
  const CellPos at{platform::WhereX(), platform::WhereY()};
  positions.push_back(at);
  platform::Write(std::string_view(reinterpret_cast<const char*>(&ch), 1));
  if (platform::WhereY() == at.row && platform::WhereX() <= at.column) {
    for (CellPos& p : positions) --p.row;
    ++state.rows_scrolled;
  }
}

// Erases the last echoed character and leaves the cursor in its place. The
// entry is the last thing on its row, so clearing to the row's end is safe
// and, unlike writing a blank, never scrolls.
void EraseLastChar(std::vector<CellPos>& positions) {
  const CellPos at = positions.back();
  positions.pop_back();
  platform::GotoXY(at.column, at.row);
  platform::ClrEol();
}

void AppendChar(std::string& line, uint8_t ch, std::vector<CellPos>& positions) {
  if (line.size() >= kMaxLineChars) return;
  line.push_back(static_cast<char>(ch));
  EchoChar(ch, positions);
}

// Splits off the first blank-separated word of text; the rest stays in text.
std::string TakeWord(std::string& text) {
  size_t start = text.find_first_not_of(' ');
  if (start == std::string::npos) {
    text.clear();
    return {};
  }
  size_t end = text.find(' ', start);
  if (end == std::string::npos) end = text.size();
  std::string word = text.substr(start, end - start);
  text.erase(0, end);
  return word;
}

bool OnlyBlanks(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Reads one number word for a number prompt. Writes the prompt, takes the
// word from the rest of an earlier line or from new lines (skipping empty
// ones) and hands it to `accept`. A word that is refused gives the error
// beep; the entry is erased and the prompt written again at its place.
// False only when the line was left by ESC (escape_leaves).
template <typename Accept>
bool ReadNumberWord(std::string_view prompt, bool keep_rest, Accept accept) {
  int prompt_column = platform::WhereX();
  int prompt_row = platform::WhereY();
  for (;;) {
    platform::Write(prompt);
    bool read_a_line = false;
    while (OnlyBlanks(state.number_rest)) {
      state.number_rest = ReadLine();
      if (state.left_by_escape) return false;
      prompt_row -= state.rows_scrolled;
      read_a_line = true;
    }
    const std::string word = TakeWord(state.number_rest);
    if (!keep_rest) state.number_rest.clear();
    if (accept(word)) return true;

    state.number_rest.clear();
    ErrorBeep();
    // Clear from the prompt to the row above the cursor (the rows the entry
    // used), or just the prompt's row when the word came from an earlier line.
    const int last_row = read_a_line ? platform::WhereY() - 1 : prompt_row;
    if (prompt_row < 1) prompt_row = 1, prompt_column = 1;  // scrolled out of sight
    for (int row = last_row; row > prompt_row; --row) {
      platform::GotoXY(1, row);
      platform::ClrEol();
    }
    platform::GotoXY(prompt_column, prompt_row);
    platform::ClrEol();
  }
}

}  // namespace

void Pause(uint32_t tenths) { platform::WaitTenths(tenths); }

uint8_t ReadKey() {
  if (state.scan_pending) {
    state.scan_pending = false;
    return state.pending_scan;
  }
  const platform::Key key = platform::TakeKey();
  if (key.ch == 0) {
    state.scan_pending = true;
    state.pending_scan = key.scan;
  }
  return key.ch;
}

platform::Key ReadFullKey() {
  if (state.scan_pending) {
    state.scan_pending = false;
    return {0, state.pending_scan};
  }
  return platform::TakeKey();
}

bool KeyPressed() {
  // Work that polls for a key (Esc stopping a print) reaches no wait point:
  // the window's keys come in here.
  platform::KeepAlive();
  return state.scan_pending || platform::KeyWaiting();
}

uint8_t PeekKey() { return platform::PeekKeyChar(); }

void FlushKeyboard() {
  state.scan_pending = false;
  platform::ClearKeys();
}

void HideCursor() { platform::SetCursorVisible(false); }
void ShowCursor() { platform::SetCursorVisible(true); }

void ErrorBeep() {
  platform::ToneStart(500);
  Pause(1);
  platform::ToneStop();
}

void ShowRefusal(int column, int row, std::string_view message, uint32_t tenths) {
  platform::GotoXY(column, row);
  platform::TextBackground(Colour::Black);
  platform::TextColor(Colour::LightRed);
  HideCursor();
  platform::WriteLn(message);
  ErrorBeep();
  Pause(tenths);
}

std::string ReadLine() {
  std::string line;
  std::vector<CellPos> positions;
  state.rows_scrolled = 0;
  state.left_by_escape = false;
  for (;;) {
    const uint8_t ch = ReadKey();
    if (ch == 0) {
      ReadKey();  // an extended key: its scan code is taken and ignored
      continue;
    }
    if (ch == kEnter) break;
    if (ch == kBackspace || ch == kCtrlS) {
      if (!line.empty()) {
        line.pop_back();
        EraseLastChar(positions);
      }
    } else if (ch == kEsc && line.empty() && state.escape_leaves) {
      state.left_by_escape = true;
      break;
    } else if (ch == kEsc || ch == kCtrlA) {
      while (!line.empty()) {
        line.pop_back();
        EraseLastChar(positions);
      }
    } else if (ch == kCtrlD) {
      if (line.size() < state.previous_line.size())
        AppendChar(line, static_cast<uint8_t>(state.previous_line[line.size()]), positions);
    } else if (ch == kCtrlF) {
      while (line.size() < state.previous_line.size() && line.size() < kMaxLineChars)
        AppendChar(line, static_cast<uint8_t>(state.previous_line[line.size()]), positions);
    } else if (Printable(ch)) {
      AppendChar(line, ch, positions);
    }
  }
  const int row_before = platform::WhereY();
  platform::WriteLn();
  if (platform::WhereY() == row_before) ++state.rows_scrolled;
  state.previous_line = line;
  return line;
}

bool EntryCancelled() {
  const uint8_t next = PeekKey();
  return next == kEsc || next == kEnter;
}

std::string PromptLine(std::string_view prompt) {
  state.number_rest.clear();
  platform::Write(prompt);
  platform::TextColor(Colour::Yellow);
  std::string line = ReadLine();
  if (EntryCancelled()) return {};
  return line;
}

uint8_t PromptChoice(std::string_view prompt) {
  state.number_rest.clear();
  platform::Write(prompt);
  const std::string line = ReadLine();
  if (line.empty()) return kEnter;
  const uint8_t ch = static_cast<uint8_t>(line[0]);
  return AsciiUpper(ch);
}

long double PromptReal(std::string_view prompt, bool keep_rest) {
  long double value = 0;
  ReadNumberWord(prompt, keep_rest, [&](const std::string& word) {
    return ParseReal(word, value) && std::isfinite(value);
  });
  return value;
}

bool PromptRealOrEscape(std::string_view prompt, long double& value) {
  struct EscapeLeaves {
    EscapeLeaves() { state.escape_leaves = true; }
    ~EscapeLeaves() { state.escape_leaves = false; }
  } scope;
  state.number_rest.clear();
  long double read = 0;
  const bool got = ReadNumberWord(prompt, false, [&](const std::string& word) {
    return ParseReal(word, read) && std::isfinite(read);
  });
  if (got) value = read;
  return got;
}

long double PromptRealIn(std::string_view prompt, long double lowest, long double highest, bool keep_rest) {
  long double value = 0;
  ReadNumberWord(prompt, keep_rest, [&](const std::string& word) {
    return ParseReal(word, value) && value >= lowest && value <= highest;
  });
  return value;
}

long double PromptJulianDay(std::string_view prompt, bool keep_rest) {
  return PromptRealIn(prompt, -kJulianDayLimit, kJulianDayLimit, keep_rest);
}

long double PromptMagnitude(std::string_view prompt, bool keep_rest) {
  return PromptRealIn(prompt, -kMagnitudeLimit, kMagnitudeLimit, keep_rest);
}

int64_t PromptInteger(std::string_view prompt, int64_t lowest, int64_t highest, bool keep_rest) {
  int64_t value = 0;
  ReadNumberWord(prompt, keep_rest, [&](const std::string& word) {
    return ParseInteger(word, value) && value >= lowest && value <= highest;
  });
  return value;
}

bool FileExists(std::string_view name) {
  if (name.empty() || platform::HasWildcards(name)) return false;
  return platform::IsRegularFile(name);
}

std::string InstalledFile(const std::string& name) {
  if (FileExists(name)) return name;
  const std::string directory = platform::ProgramDirectory();
  if (!directory.empty() && FileExists(directory + name)) return directory + name;
  return {};
}

char CurrentDriveLetter() { return platform::CurrentDriveLetter(); }

void ShowProgress(int column, int row, int width, int32_t done, int32_t total) {
  if (width < 0) width = 0;
  const int cells = width + 1;
  // An empty file is read completely at once: shown as finished.
  int64_t percent = 100;
  int64_t filled = cells;
  if (total != 0) {
    percent = RoundHalfEven(static_cast<long double>(done) * 100.0L / total);
    filled = RoundHalfEven(static_cast<long double>(done) * cells / total);
  }
  std::string bar;
  bar.reserve(static_cast<size_t>(cells));
  for (int k = 0; k < cells; ++k) bar.push_back(static_cast<char>(k < filled ? kFullBlock : kLightShade));
  platform::GotoXY(column, row);
  platform::Write(bar);
  // The percentage in black, which stands out on the grey of every screen
  // that shows the bar; the caller's colour comes back after it.
  const uint8_t attr = platform::TextAttr();
  platform::TextColor(Colour::Black);
  platform::Write(IntText(percent, 2) + "%");
  platform::SetTextAttr(attr);
}

namespace {
int32_t Clamp32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}
}  // namespace

int32_t TextFilePos(platform::TextFile& file) { return Clamp32(platform::TextFilePosition(file)); }
int32_t TextFileSize(platform::TextFile& file) { return Clamp32(platform::TextFileBytes(file)); }

void ReleaseTimeSlice() { platform::ReleaseTimeSlice(); }
