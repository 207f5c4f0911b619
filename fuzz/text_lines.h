// The lines of a text as the readers' scanner gives them: a UTF-8
// byte-order mark at the start passed over, lines ending at LF, CR LF or a
// CR that no LF follows, the text ending at a 1Ah mark.
#pragma once
#include <string_view>

namespace fuzz {

inline std::string_view TextOf(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  return bytes.substr(0, bytes.find('\x1A'));
}

// Takes the next line off `rest` (without its line end); false when none is left.
inline bool NextTextLine(std::string_view& rest, std::string_view& line) {
  if (rest.empty()) return false;
  const size_t end = rest.find_first_of("\r\n");
  line = rest.substr(0, end);
  if (end == std::string_view::npos) {
    rest = {};
  } else {
    const bool pair = rest[end] == '\r' && end + 1 < rest.size() && rest[end + 1] == '\n';
    rest.remove_prefix(end + (pair ? 2 : 1));
  }
  return true;
}

}  // namespace fuzz
