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
// (the standard PC keyboard codes; 0 where the PC gives none).
struct ExtendedCodes {
  HostKey key;
  uint8_t plain, shift, ctrl, alt;
};

constexpr ExtendedCodes kExtendedKeys[] = {
    {HostKey::F1, 59, 84, 94, 104},
    {HostKey::F2, 60, 85, 95, 105},
    {HostKey::F3, 61, 86, 96, 106},
    {HostKey::F4, 62, 87, 97, 107},
    {HostKey::F5, 63, 88, 98, 108},
    {HostKey::F6, 64, 89, 99, 109},
    {HostKey::F7, 65, 90, 100, 110},
    {HostKey::F8, 66, 91, 101, 111},
    {HostKey::F9, 67, 92, 102, 112},
    {HostKey::F10, 68, 93, 103, 113},
    {HostKey::F11, 133, 135, 137, 139},
    {HostKey::F12, 134, 136, 138, 140},
    {HostKey::Home, 71, 71, 119, 0},
    {HostKey::Up, 72, 72, 141, 0},
    {HostKey::PageUp, 73, 73, 132, 0},
    {HostKey::Left, 75, 75, 115, 0},
    {HostKey::Right, 77, 77, 116, 0},
    {HostKey::End, 79, 79, 117, 0},
    {HostKey::Down, 80, 80, 145, 0},
    {HostKey::PageDown, 81, 81, 118, 0},
    {HostKey::Insert, 82, 82, 146, 0},
    {HostKey::Delete, 83, 83, 147, 0},
};
static_assert(sizeof kExtendedKeys / sizeof kExtendedKeys[0] == 22);

// Scan codes of the letter keys 'a' to 'z', which Alt with a letter gives.
constexpr uint8_t kLetterScanCodes[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23,  // a b c d e f g h i
    36, 37, 38, 50, 49, 24, 25, 16, 19,  // j k l m n o p q r
    31, 20, 22, 47, 17, 45, 21, 44,      // s t u v w x y z
};

// The PC key for a key that went down, or nothing when the key has no code
// of its own (a plain letter or digit, whose character arrives as text).
inline std::optional<Key> PcKeyFor(const KeyPress& press) {
  const auto ordinary = [](uint8_t ch) { return std::optional<Key>(Key{ch, 0}); };
  const auto extended = [](uint8_t scan) {
    return scan == 0 ? std::optional<Key>() : std::optional<Key>(Key{0, scan});
  };
  if (press.letter >= 'a' && press.letter <= 'z') {
    if (press.ctrl && press.alt) return std::nullopt;
    if (press.ctrl) return ordinary(static_cast<uint8_t>(press.letter - 'a' + 1));  // Ctrl-A = 1 ... Ctrl-Z = 26
    if (press.alt) return extended(kLetterScanCodes[press.letter - 'a']);
    return std::nullopt;
  }
  switch (press.key) {
    case HostKey::Other: return std::nullopt;
    case HostKey::Escape: return ordinary(27);
    case HostKey::Enter: return ordinary(press.ctrl ? 10 : 13);
    case HostKey::Backspace: return ordinary(press.ctrl ? 127 : 8);
    case HostKey::Tab: return press.shift ? extended(15) : ordinary(9);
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
