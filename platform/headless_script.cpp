// Parsing of the headless runner's key scripts.
#include "platform/headless_script.h"

#include <charconv>

#include "platform/cp437.h"
#include "platform/key_codes.h"

namespace platform::headless {
namespace {

// Turns script text into a list of Directive records, stopping at the first bad line. ParseScript
// cuts the text into lines, skips blank lines and comments, and hands each other line to
// ParseDirective, which picks a case by its first word and falls back on the key table through
// KeyByName. ParseDirective words an error without its place; ParseScript puts the line number in
// front. The only data the functions share is the constant key table.
struct NamedKey {
  const char* name;
  Key key;
};

constexpr Key Extended(uint8_t scan) { return {0, scan}; }
constexpr Key Ordinary(uint8_t ch) { return {ch, 0}; }

// A name must not contain a blank, since ParseDirective cuts the word at the first one, nor equal
// a directive word, since those are tested first.
constexpr NamedKey kKeyNames[] = {
    {"F1", Extended(KeyCode::F1)},
    {"F2", Extended(KeyCode::F2)},
    {"F3", Extended(KeyCode::F3)},
    {"F4", Extended(KeyCode::F4)},
    {"F5", Extended(KeyCode::F5)},
    {"F6", Extended(KeyCode::F6)},
    {"F7", Extended(KeyCode::F7)},
    {"F8", Extended(KeyCode::F8)},
    {"F9", Extended(KeyCode::F9)},
    {"F10", Extended(KeyCode::F10)},
    {"CTRL-F1", Extended(KeyCode::CtrlF1)},
    {"CTRL-F2", Extended(KeyCode::CtrlF2)},
    {"CTRL-F3", Extended(KeyCode::CtrlF3)},
    {"ALT-X", Extended(KeyCode::AltX)},
    {"ESC", Ordinary(CharCode::Esc)},
    {"ENTER", Ordinary(CharCode::Enter)},
    {"BACKSPACE", Ordinary(CharCode::Backspace)},
    {"UP", Extended(KeyCode::Up)},
    {"DOWN", Extended(KeyCode::Down)},
    {"LEFT", Extended(KeyCode::Left)},
    {"RIGHT", Extended(KeyCode::Right)},
    {"CTRL-LEFT", Extended(KeyCode::CtrlLeft)},
    {"CTRL-RIGHT", Extended(KeyCode::CtrlRight)},
    {"HOME", Extended(KeyCode::Home)},
    {"END", Extended(KeyCode::End)},
    {"PGUP", Extended(KeyCode::PageUp)},
    {"PGDN", Extended(KeyCode::PageDown)},
    {"INS", Extended(KeyCode::Ins)},
    {"DEL", Extended(KeyCode::Del)},
    {"CTRL-A", Ordinary(CharCode::CtrlA)},
    {"CTRL-D", Ordinary(CharCode::CtrlD)},
    {"CTRL-F", Ordinary(CharCode::CtrlF)},
    {"CTRL-S", Ordinary(CharCode::CtrlS)},
};

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

std::vector<Key> TypedKeys(std::string_view text) {
  std::vector<Key> keys;
  // Converting first makes "é", two bytes in UTF-8, a single key with code 130; the cast keeps
  // such codes positive where char is signed.
  for (const char c : Utf8ToCp437(text)) keys.push_back(Key{static_cast<uint8_t>(c), 0});
  return keys;
}

bool ParseDirective(std::string_view line, Directive& d, std::string& error) {
  const size_t blank = line.find(' ');
  const std::string_view word = line.substr(0, blank);
  // Without the npos test, blank + 1 would wrap to 0 and a lone word would become its own
  // argument. Only one blank separates, so "TYPE  a" with two types a blank and then the a.
  const std::string_view rest = blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
  if (word == "AHEAD") {
    if (!ParseDirective(TrimRight(rest), d, error)) return false;
    // The inner directive has already been parsed into d, so its kind can be checked here: "AHEAD
    // WAIT 5" parses and is then refused.
    if (d.kind != Directive::Keys) {
      error = "AHEAD takes a key, TYPE or LINE directive";
      return false;
    }
    d.ahead = true;
    return true;
  }
  if (word == "TYPE" || word == "LINE") {
    d.kind = Directive::Keys;
    d.keys = TypedKeys(rest);
    // A bare LINE therefore gives just Enter, while a bare TYPE gives no keys at all.
    if (word == "LINE") d.keys.push_back(Key{13, 0});
    return true;
  }
  if (word == "SCREEN" || word == "SHOT") {
    const std::string_view name = TrimRight(rest);
    // The runner appends the name to the output directory, so a slash would lead into another one.
    if (name.empty() || name.find('/') != std::string_view::npos || name == "." || name == "..") {
      error = std::string(word) + " needs a plain file name";
      return false;
    }
    d.kind = word == "SCREEN" ? Directive::Screen : Directive::Shot;
    d.name = std::string(name);
    return true;
  }
  if (word == "WAIT") {
    const std::string_view number = TrimRight(rest);
    uint32_t tenths = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), tenths);
    // The whole text must be digits: "5s" stops short of the end, "-1" does not parse as unsigned,
    // and 4294967296 is out of range.
    if (number.empty() || result.ec != std::errc() || result.ptr != number.data() + number.size()) {
      error = "WAIT needs a whole number of tenths";
      return false;
    }
    d.kind = Directive::Wait;
    d.tenths = tenths;
    return true;
  }
  if (word == "DROP") {
    const std::string_view path = TrimRight(rest);
    if (path.empty()) {
      error = "DROP needs the path of the dropped file";
      return false;
    }
    d.kind = Directive::Drop;
    d.name = std::string(path);
    return true;
  }
  if (word == "QUIT" && rest.empty()) {
    d.kind = Directive::Quit;
    return true;
  }
  Key key;
  // Also reached by a directive word with a wrong argument, such as "QUIT now", which ends as
  // unknown.
  if (rest.empty() && KeyByName(word, key)) {
    d.kind = Directive::Keys;
    d.keys = {key};
    return true;
  }
  error = "unknown directive \"" + std::string(line) + "\"";
  return false;
}

}  // namespace

bool KeyByName(std::string_view name, Key& key) {
  for (const NamedKey& named : kKeyNames) {
    if (name == named.name) {
      key = named.key;
      return true;
    }
  }
  return false;
}

bool ParseScript(std::string_view script, std::vector<Directive>& directives, std::string& error) {
  directives.clear();
  int number = 0;
  size_t start = 0;
  while (start < script.size()) {
    size_t end = script.find('\n', start);
    if (end == std::string_view::npos) end = script.size();
    std::string_view line = script.substr(start, end - start);
    // For a last line without a line feed this lands one past the size, which ends the loop.
    start = end + 1;
    // Counted before blank lines and comments are skipped, so messages give the line's true
    // position in the script.
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // TYPE and LINE keep trailing blanks (they are typed); other lines are trimmed.
    const bool typed = line.rfind("TYPE ", 0) == 0 || line.rfind("LINE ", 0) == 0 ||
                       line.rfind("AHEAD TYPE ", 0) == 0 || line.rfind("AHEAD LINE ", 0) == 0;
    if (!typed) line = TrimRight(line);
    if (line.empty() || line[0] == '#') continue;
    Directive d;
    d.line = number;
    // On failure the directives of the earlier lines stay in the list, so a caller must discard
    // them.
    if (!ParseDirective(line, d, error)) {
      error = "script line " + std::to_string(number) + ": " + error;
      return false;
    }
    directives.push_back(std::move(d));
  }
  return true;
}

}  // namespace platform::headless
