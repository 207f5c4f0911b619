// The window's keys in the PC convention, and typed characters in code page 437.
#include "platform/sdl_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Key;
using platform::sdl::HostKey;
using platform::sdl::KeyPress;
using platform::sdl::PcKeyFor;

// One row of the key table. The wanted key is compared only when gives_key is true, so rows that
// expect none leave it empty.
struct KeyCase {
  const char* name;
  KeyPress press;
  bool gives_key;
  // Keys with a character code are written {code, 0}, the others {0, scan code}.
  Key want;
};

// The fields are the key, its letter, then the shift, ctrl and alt flags. A letter of 0 marks a
// key that is not a letter.
KeyPress Plain(HostKey key) { return KeyPress{key, 0, false, false, false}; }
KeyPress Shift(HostKey key) { return KeyPress{key, 0, true, false, false}; }
KeyPress Ctrl(HostKey key) { return KeyPress{key, 0, false, true, false}; }
KeyPress Alt(HostKey key) { return KeyPress{key, 0, false, false, true}; }
KeyPress Letter(char letter, bool shift, bool ctrl, bool alt) {
  // Letters have no HostKey of their own: they come as Other with the letter in lower case, and
  // Shift is told by its flag alone, as in the row for Ctrl-Shift-Z.
  return KeyPress{HostKey::Other, letter, shift, ctrl, alt};
}

// F1 is 59 plain, 84 with Shift, 94 with Ctrl and 104 with Alt, and the following function keys
// count on from there. Ctrl with a letter gives its place in the alphabet, so Ctrl-S is 19. A
// letter alone or with Shift must give no key here, because it also arrives as text and would
// otherwise be entered twice.
TEST(SdlKeys, KeysGiveTheirPcCodes) {
  const KeyCase cases[] = {
      {"F1", Plain(HostKey::F1), true, {0, 59}},
      {"F2", Plain(HostKey::F2), true, {0, 60}},
      {"F10", Plain(HostKey::F10), true, {0, 68}},
      {"Shift-F1", Shift(HostKey::F1), true, {0, 84}},
      {"Ctrl-F1", Ctrl(HostKey::F1), true, {0, 94}},
      {"Ctrl-F2", Ctrl(HostKey::F2), true, {0, 95}},
      {"Alt-F1", Alt(HostKey::F1), true, {0, 104}},
      {"Alt-X", Letter('x', false, false, true), true, {0, 45}},
      {"Alt-Shift-X", Letter('x', true, false, true), true, {0, 45}},
      {"Alt-Q", Letter('q', false, false, true), true, {0, 16}},
      {"Ctrl-A", Letter('a', false, true, false), true, {1, 0}},
      {"Ctrl-D", Letter('d', false, true, false), true, {4, 0}},
      {"Ctrl-F", Letter('f', false, true, false), true, {6, 0}},
      {"Ctrl-S", Letter('s', false, true, false), true, {19, 0}},
      {"Ctrl-Shift-Z", Letter('z', true, true, false), true, {26, 0}},
      {"Ctrl-Alt-A", Letter('a', false, true, true), false, {}},
      {"plain a (arrives as text)", Letter('a', false, false, false), false, {}},
      {"Shift-A (arrives as text)", Letter('a', true, false, false), false, {}},
      {"a digit (arrives as text)", Plain(HostKey::Other), false, {}},
      {"Esc", Plain(HostKey::Escape), true, {27, 0}},
      {"Enter", Plain(HostKey::Enter), true, {13, 0}},
      {"Backspace", Plain(HostKey::Backspace), true, {8, 0}},
      {"Tab", Plain(HostKey::Tab), true, {9, 0}},
      {"Shift-Tab", Shift(HostKey::Tab), true, {0, 15}},
      {"Home", Plain(HostKey::Home), true, {0, 71}},
      {"Up", Plain(HostKey::Up), true, {0, 72}},
      {"PgUp", Plain(HostKey::PageUp), true, {0, 73}},
      {"Left", Plain(HostKey::Left), true, {0, 75}},
      {"Right", Plain(HostKey::Right), true, {0, 77}},
      {"End", Plain(HostKey::End), true, {0, 79}},
      {"Down", Plain(HostKey::Down), true, {0, 80}},
      {"PgDn", Plain(HostKey::PageDown), true, {0, 81}},
      {"Ins", Plain(HostKey::Insert), true, {0, 82}},
      {"Del", Plain(HostKey::Delete), true, {0, 83}},
      {"Shift-Up", Shift(HostKey::Up), true, {0, 72}},
      {"Ctrl-Left", Ctrl(HostKey::Left), true, {0, 115}},
      {"Ctrl-Right", Ctrl(HostKey::Right), true, {0, 116}},
      {"Alt-Left (no PC code)", Alt(HostKey::Left), false, {}},
  };
  for (const KeyCase& c : cases) {
    const std::optional<Key> got = PcKeyFor(c.press);
    // Fatal, so the first row that disagrees ends the test; past this point got is empty only
    // where the table expects no key.
    ASSERT_EQ(got.has_value(), c.gives_key) << c.name;
    if (!got) continue;
    EXPECT_EQ(got->ch, c.want.ch) << c.name;
    EXPECT_EQ(got->scan, c.want.scan) << c.name;
  }
}

// The result is the code page 437 number and not the Unicode one: é is U+00E9, or 233, but must
// give 130. A result of 0 means that the character cannot be typed.
TEST(SdlKeys, TypedCharactersMapToCodePage437AndNeverToControlCodes) {
  const struct {
    char32_t typed;
    uint8_t want;
  } cases[] = {
      {U'a', 97},   {U'Z', 90},   {U' ', 32},  {U'~', 126},
      {U'é', 130},  {U'ü', 129},  {U'°', 248}, {U'±', 241},
      {U'€', 0},    // not in the set
      {U'☺', 0},    // drawn for code 1, but typing it must not be Ctrl-A
      {U'♪', 0},    // drawn for code 13, must not be Enter
      {U'⌂', 0},    // drawn for code 127
  };
  for (const auto& c : cases)
    EXPECT_EQ(platform::sdl::TypedCharCode(c.typed), c.want) << "U+" << std::hex << static_cast<uint32_t>(c.typed);
}

// The sequence cut short in the second check has two bytes left, and each gives its own mark.
TEST(SdlKeys, DecodesUtf8AndMarksBrokenSequences) {
  using platform::sdl::DecodeUtf8;
  // The string holds characters of one, two, three and four bytes, so each length of sequence is
  // decoded once.
  EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"),
            (std::vector<char32_t>{U'a', U'é', U'€', U'\U0001F600'}));
  // A sequence cut off at the end, a lead byte without its continuation and
  // a stray continuation byte each give U+FFFD; decoding goes on after them.
  EXPECT_EQ(DecodeUtf8("\xE2\x82"), (std::vector<char32_t>{0xFFFD, 0xFFFD}));
  // The byte after the broken lead must not be swallowed with it, or the bracket would be lost.
  EXPECT_EQ(DecodeUtf8("\xC3("), (std::vector<char32_t>{0xFFFD, U'('}));
  EXPECT_EQ(DecodeUtf8("\x80x"), (std::vector<char32_t>{0xFFFD, U'x'}));
  EXPECT_TRUE(DecodeUtf8("").empty());
}

}  // namespace
