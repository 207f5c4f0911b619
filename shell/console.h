// The console conventions every text screen shares: colour roles, key
// codes, key reading, pauses and beeps, the prompts with their line editor,
// the progress bar, and a few small file operations. Screens write with the
// text-screen operations of platform/text_screen.h (GotoXY, Write, ...).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "core/constants.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"
#include "platform/text_file.h"
#include "platform/text_screen.h"

// Colour numbers of the standard palette in the roles the program gives them.
namespace Colour {
constexpr int Black = 0, Blue = 1, Green = 2, Red = 4, LightGrey = 7, LightBlue = 9,
              LightGreen = 10, LightCyan = 11, LightRed = 12, LightMagenta = 13, Yellow = 14, White = 15;
}

// The key codes (platform/key_codes.h) by the names the screens use.
namespace KeyCode = platform::KeyCode;
constexpr uint8_t kEsc = platform::CharCode::Esc, kEnter = platform::CharCode::Enter,
                  kBackspace = platform::CharCode::Backspace;

// Waits the given tenths of a second; keys typed meanwhile stay waiting.
void Pause(uint32_t tenths);

// The next key, waiting for one if none is waiting. An extended key is read
// as 0 followed, at the next call, by its scan code.
uint8_t ReadKey();
// The next key whole, its character code and scan code together (an
// extended key has character code 0), waiting for one if none is waiting.
platform::Key ReadFullKey();
// A key or a pending scan code is waiting. Keys typed in the window come in
// here too (platform::KeepAlive), so work may poll for Esc; a quit request
// throws QuitSignal here as at every wait.
bool KeyPressed();
uint8_t PeekKey();  // character code of the next waiting key, 0 when none
void FlushKeyboard();

void HideCursor();
void ShowCursor();
void ErrorBeep();  // 500 Hz for 1 tenth

// Black background, light red text, cursor hidden, the message and a line
// end at (column, row), the error beep, then a pause of `tenths`.
void ShowRefusal(int column, int row, std::string_view message, uint32_t tenths);

// The line editor: reads one line (at most 126 characters), echoing in the
// current colours. The cursor ends at the start of the next row.
std::string ReadLine();

// After a line has been read: true when the next waiting key is ESC or
// Enter (the key stays waiting), meaning the entry is discarded.
bool EntryCancelled();

// Writes the prompt in the current colours, switches to yellow, reads a line
// and applies EntryCancelled: the text, or "" when nothing was entered.
std::string PromptLine(std::string_view prompt);

// Writes the prompt, reads a line and returns its first character upper-
// cased; an empty line gives 13 (Enter).
uint8_t PromptChoice(std::string_view prompt);

// Writes the prompt and reads a number, skipping blanks and empty lines
// before it. With keep_rest the rest of the line stays for the next number
// prompt, so several numbers may be typed on one line; otherwise it is
// discarded. Text that is not a number, or an integer outside
// [lowest, highest], is refused with the error beep and asked again.
long double PromptReal(std::string_view prompt, bool keep_rest = false);
// PromptReal with a way back: ESC on an empty entry (the first ESC erases
// what was typed, as in every entry) leaves the prompt. False then, with
// `value` unchanged.
bool PromptRealOrEscape(std::string_view prompt, long double& value);
int64_t PromptInteger(std::string_view prompt, int64_t lowest, int64_t highest,
                      bool keep_rest = false);
// PromptReal that also refuses a number outside [lowest, highest].
long double PromptRealIn(std::string_view prompt, long double lowest, long double highest,
                         bool keep_rest = false);

// Every prompt for a Julian Day or a magnitude takes only these: every real
// date lies far inside the first (kJulianDayLimit, core/constants.h), every
// estimate inside the second, and a number beyond them (1E4000 is finite in
// 80 bits) would not fit any field that shows it.
constexpr long double kMagnitudeLimit = 100.0L; // -100 ... 100
long double PromptJulianDay(std::string_view prompt, bool keep_rest = false);
long double PromptMagnitude(std::string_view prompt, bool keep_rest = false);

// True for an existing file that is no directory; wildcards and "" are false.
bool FileExists(std::string_view name);
// A file the program ships (the help text, the eclipse diagram): the name in
// the current directory when it is there, else the file beside the program;
// "" when neither has it.
std::string InstalledFile(const std::string& name);
char CurrentDriveLetter();

// The progress bar at (column, row): width + 1 cells in the current colours,
// done / total of them (rounded, halves to even) full blocks and the rest
// light shades, so that all are full at the end; then, in black, the
// percentage as an integer of width 2 and "%".
void ShowProgress(int column, int row, int width, int32_t done, int32_t total);

int32_t TextFilePos(platform::TextFile& file);
int32_t TextFileSize(platform::TextFile& file);

void ReleaseTimeSlice();
