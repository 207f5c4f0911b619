// How the window's keyboard becomes PC keys. The window back end names the
// key that went down (HostKey) with its modifiers; this table turns it into
// the PC's code: an ordinary key as its character code, an extended key as
// character 0 with its scan code. Printable characters do not pass through
// here: they come from the window's text input, so keyboard layouts and
// dead keys work, and TypedCharCode maps them to code page 437.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/key_codes.h"
#include "platform/keyboard.h"

namespace platform::sdl {

enum class HostKey : uint8_t {
  Other,  // a key with no PC code of its own here (letters, digits, punctuation)
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Home, Up, PageUp, Left, Right, End, Down, PageDown, Insert, Delete,
  Escape, Enter, Backspace, Tab,
};

struct KeyPress {
  HostKey key = HostKey::Other;
  char letter = 0;  // 'a' to 'z' when the key is a letter, else 0
  bool shift = false, ctrl = false, alt = false;
};

// Scan codes of the extended keys: plain, with Shift, with Ctrl, with Alt
// (0 where the PC gives none).
struct ExtendedCodes {
  HostKey key;
  int plain, shift, ctrl, alt;
};

constexpr ExtendedCodes kExtendedKeys[] = {
    {HostKey::F1, KeyCode::F1, KeyCode::ShiftF1, KeyCode::CtrlF1, KeyCode::AltF1},
    {HostKey::F2, KeyCode::F2, KeyCode::ShiftF1 + 1, KeyCode::CtrlF1 + 1, KeyCode::AltF1 + 1},
    {HostKey::F3, KeyCode::F3, KeyCode::ShiftF1 + 2, KeyCode::CtrlF1 + 2, KeyCode::AltF1 + 2},
    {HostKey::F4, KeyCode::F4, KeyCode::ShiftF1 + 3, KeyCode::CtrlF1 + 3, KeyCode::AltF1 + 3},
    {HostKey::F5, KeyCode::F5, KeyCode::ShiftF1 + 4, KeyCode::CtrlF1 + 4, KeyCode::AltF1 + 4},
    {HostKey::F6, KeyCode::F6, KeyCode::ShiftF1 + 5, KeyCode::CtrlF1 + 5, KeyCode::AltF1 + 5},
    {HostKey::F7, KeyCode::F7, KeyCode::ShiftF1 + 6, KeyCode::CtrlF1 + 6, KeyCode::AltF1 + 6},
    {HostKey::F8, KeyCode::F8, KeyCode::ShiftF1 + 7, KeyCode::CtrlF1 + 7, KeyCode::AltF1 + 7},
    {HostKey::F9, KeyCode::F9, KeyCode::ShiftF1 + 8, KeyCode::CtrlF1 + 8, KeyCode::AltF1 + 8},
    {HostKey::F10, KeyCode::F10, KeyCode::ShiftF1 + 9, KeyCode::CtrlF1 + 9, KeyCode::AltF1 + 9},
    {HostKey::F11, KeyCode::F11, KeyCode::ShiftF11, KeyCode::CtrlF11, KeyCode::AltF11},
    {HostKey::F12, KeyCode::F12, KeyCode::ShiftF12, KeyCode::CtrlF12, KeyCode::AltF12},
    {HostKey::Home, KeyCode::Home, KeyCode::Home, KeyCode::CtrlHome, 0},
    {HostKey::Up, KeyCode::Up, KeyCode::Up, KeyCode::CtrlUp, 0},
    {HostKey::PageUp, KeyCode::PageUp, KeyCode::PageUp, KeyCode::CtrlPageUp, 0},
    {HostKey::Left, KeyCode::Left, KeyCode::Left, KeyCode::CtrlLeft, 0},
    {HostKey::Right, KeyCode::Right, KeyCode::Right, KeyCode::CtrlRight, 0},
    {HostKey::End, KeyCode::End, KeyCode::End, KeyCode::CtrlEnd, 0},
    {HostKey::Down, KeyCode::Down, KeyCode::Down, KeyCode::CtrlDown, 0},
    {HostKey::PageDown, KeyCode::PageDown, KeyCode::PageDown, KeyCode::CtrlPageDown, 0},
    {HostKey::Insert, KeyCode::Ins, KeyCode::Ins, KeyCode::CtrlIns, 0},
    {HostKey::Delete, KeyCode::Del, KeyCode::Del, KeyCode::CtrlDel, 0},
};
static_assert(sizeof kExtendedKeys / sizeof kExtendedKeys[0] == 22);

// The PC key for a key that went down, or nothing when the key has no code
// of its own (a plain letter or digit, whose character arrives as text).
inline std::optional<Key> PcKeyFor(const KeyPress& press) {
  const auto ordinary = [](uint8_t ch) { return std::optional<Key>(Key{ch, 0}); };
  const auto extended = [](int scan) {
    return scan == 0 ? std::optional<Key>() : std::optional<Key>(Key{0, static_cast<uint8_t>(scan)});
  };
  if (press.letter >= 'a' && press.letter <= 'z') {
    if (press.ctrl && press.alt) return std::nullopt;
    if (press.ctrl) return ordinary(static_cast<uint8_t>(press.letter - 'a' + 1));  // Ctrl-A = 1 ... Ctrl-Z = 26
    if (press.alt) return extended(kLetterScanCodes[press.letter - 'a']);
    return std::nullopt;
  }
  switch (press.key) {
    case HostKey::Other: return std::nullopt;
    case HostKey::Escape: return ordinary(CharCode::Esc);
    case HostKey::Enter: return ordinary(press.ctrl ? CharCode::CtrlEnter : CharCode::Enter);
    case HostKey::Backspace: return ordinary(press.ctrl ? CharCode::CtrlBackspace : CharCode::Backspace);
    case HostKey::Tab: return press.shift ? extended(KeyCode::ShiftTab) : ordinary(CharCode::Tab);
    default: break;
  }
  for (const ExtendedCodes& codes : kExtendedKeys) {
    if (codes.key != press.key) continue;
    if (press.alt) return extended(codes.alt);
    if (press.ctrl) return extended(codes.ctrl);
    return extended(press.shift ? codes.shift : codes.plain);
  }
  return std::nullopt;
}

// The code-page-437 code of a typed character, or 0 when it has none or
// would read as a control key (the set draws control codes as symbols such
// as the smiling face, but typing one must not act as Ctrl-A).
inline uint8_t TypedCharCode(char32_t code_point) {
  const uint8_t code = UnicodeToCp437(code_point);
  return code < 32 || code == 127 ? 0 : code;
}

// The code points of UTF-8 text; a malformed sequence gives U+FFFD.
inline std::vector<char32_t> DecodeUtf8(std::string_view text) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra + 1 > text.size()) {  // a bad lead byte or a cut sequence
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) ok = false;
      code = (code << 6) | (next & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(code);
    i += 1 + extra;
  }
  return out;
}

}  // namespace platform::sdl
