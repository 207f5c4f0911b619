// The PC character set, code page 437, and Unicode.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The Unicode code point of a code-page-437 byte, with the graphic forms of
// the control codes (1 is a smiling face, 7 a bullet ...); 0 maps to a blank.
char32_t Cp437ToUnicode(uint8_t byte);
// The code-page-437 byte of a code point, or 0 when the set has none.
uint8_t UnicodeToCp437(char32_t code_point);

std::string Cp437ToUtf8(std::string_view bytes);
// Decodes UTF-8 into code-page-437 bytes; characters the set lacks become '?'.
std::string Utf8ToCp437(std::string_view text);

}  // namespace platform
