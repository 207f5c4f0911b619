// Star and band comparison, field splitting and magnitudes of AAVSO files.
#include "observations/aavso_fields.h"

#include <bit>
#include <cstring>

#include "core/ascii.h"
#include "core/number_text.h"
#include "observations/store.h"

namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Where the quoted field that opens at text[0] closes: the index of its
// closing quote, or npos when it is never closed.
size_t ClosingQuote(std::string_view text) {
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\\' && i + 1 < text.size() && text[i + 1] == '"') {
      ++i;
    } else if (c == '"') {
      if (i + 1 < text.size() && text[i + 1] == '"') {
        ++i;
      } else {
        return i;
      }
    }
  }
  return std::string_view::npos;
}

// The high bit of each of the eight bytes at `p` that equals `delimiter`
// (the lowest address in the lowest byte of a little-endian word).
uint64_t DelimiterBytes(const char* p, char delimiter) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  const uint64_t x = word ^ (0x0101010101010101ULL * static_cast<uint8_t>(delimiter));
  // A byte of x is zero exactly where the delimiter is: its high bit set below.
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

}  // namespace

// The upper-case text with runs of blanks as one blank and none at the ends.
std::string StarKey(std::string_view text) {
  text = TrimField(text);
  std::string key;
  key.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsBlank(text[i])) {
      if (!key.empty() && key.back() == ' ') continue;
      key.push_back(' ');
    } else {
      key.push_back(AsciiUpper(text[i]));
    }
  }
  return key;
}

AavsoSelection MakeAavsoSelection(std::string_view star, std::string_view band,
                                  long double jd_start, long double jd_end) {
  return {StarKey(star), BandKey(band), jd_start, jd_end};
}

std::string_view TrimField(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool SameStar(std::string_view field, std::string_view star_key) {
  field = TrimField(field);
  size_t k = 0;
  size_t i = 0;
  while (i < field.size()) {
    if (k >= star_key.size()) return false;
    if (IsBlank(field[i])) {
      while (IsBlank(field[i])) ++i;  // the field ends in a non-blank
      if (star_key[k] != ' ') return false;
    } else {
      if (AsciiUpper(field[i]) != star_key[k]) return false;
      ++i;
    }
    ++k;
  }
  return k == star_key.size();
}

std::string BandKey(std::string_view band) {
  std::string key;
  for (const char c : band)
    if (!IsBlank(c)) key.push_back(AsciiUpper(c));
  if (key == "VIS" || key == "VIS." || key == "VISUAL") key = "VIS";
  return key;
}

bool SameBand(std::string_view field, std::string_view band_key) { return BandKey(field) == band_key; }

namespace {

// The fields at runs of blanks and tabs; quotes are ordinary characters.
void SplitAtBlankRuns(std::string_view line, AavsoFields& fields) {
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i == line.size()) break;
    const size_t first = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    if (fields.count < kMaxFields) fields.span[fields.count] = {line.data() + first, i - first};
    ++fields.count;
  }
}

// The field `index` of a line split as `fields` was: walked to from the
// last kept one.
std::string_view FieldBeyondKept(const AavsoFields& fields, size_t index) {
  // From the last kept field, or from the one found last when it lies before.
  const bool onwards = fields.found_index >= kMaxFields && fields.found_index <= index;
  const AavsoFields::Span& last = onwards ? fields.found : fields.span[kMaxFields - 1];
  if (onwards && fields.found_index == index) return std::string_view(last.data, last.size);
  const char* const end = fields.line.data() + fields.line.size();
  const char* from = last.data + last.size;  // at the delimiter after that field
  size_t at = onwards ? fields.found_index : kMaxFields - 1;
  while (at < index && from < end) {
    ++from;  // past the delimiter
    if (fields.delimiter == kBlankRuns) {
      while (from < end && IsBlank(*from)) ++from;
    }
    const char* stop = from;
    if (fields.delimiter == kBlankRuns) {
      while (stop < end && !IsBlank(*stop)) ++stop;
    } else {
      if (fields.quoting && stop < end && *stop == '"') {
        const size_t close = ClosingQuote(std::string_view(stop, static_cast<size_t>(end - stop)));
        if (close != std::string_view::npos) stop += close + 1;
      }
      while (stop < end && *stop != fields.delimiter) ++stop;
    }
    ++at;
    if (at == index) {
      fields.found_index = at;
      fields.found = {from, static_cast<size_t>(stop - from)};
      return std::string_view(from, static_cast<size_t>(stop - from));
    }
    from = stop;
  }
  return {};
}

}  // namespace

std::string_view AavsoFields::BeyondKept(size_t index) const { return FieldBeyondKept(*this, index); }

void SplitFields(std::string_view line, char delimiter, bool quoting, AavsoFields& fields) {
  fields.count = 0;
  fields.found_index = 0;
  fields.line = line;
  fields.delimiter = delimiter;
  fields.quoting = quoting;
  if (delimiter == kBlankRuns) return SplitAtBlankRuns(line, fields);
  const char* const end = line.data() + line.size();
  const char* start = line.data();
  const bool any_quote = quoting && std::memchr(start, '"', line.size()) != nullptr;
  if (!any_quote) {
    // The common line: one pass over its bytes, eight at a time.
    size_t count = 0;
    const auto cut = [&](const char* at) {
      if (count < kMaxFields) fields.span[count] = {start, static_cast<size_t>(at - start)};
      ++count;
      start = at + 1;
    };
    const char* p = line.data();
    for (; end - p >= 8; p += 8) {
      uint64_t bits = DelimiterBytes(p, delimiter);
      while (bits != 0) {
        cut(p + (__builtin_ctzll(bits) >> 3));
        bits &= bits - 1;
      }
    }
    for (; p < end; ++p)
      if (*p == delimiter) cut(p);
    if (count < kMaxFields) fields.span[count] = {start, static_cast<size_t>(end - start)};
    fields.count = count + 1;
    return;
  }
  for (;;) {
    const char* stop = nullptr;
    if (any_quote && start < end && *start == '"') {
      const size_t close = ClosingQuote(std::string_view(start, static_cast<size_t>(end - start)));
      // Past the closing quote the field runs on to the next delimiter; a
      // quote that never closes is an ordinary character.
      const char* from = close == std::string_view::npos ? start + 1 : start + close + 1;
      stop = static_cast<const char*>(std::memchr(from, delimiter, static_cast<size_t>(end - from)));
    } else {
      stop = static_cast<const char*>(std::memchr(start, delimiter, static_cast<size_t>(end - start)));
    }
    const char* const field_end = stop == nullptr ? end : stop;
    if (fields.count < kMaxFields)
      fields.span[fields.count] = {start, static_cast<size_t>(field_end - start)};
    ++fields.count;
    if (stop == nullptr) return;
    start = stop + 1;
  }
}

std::string_view Unquote(std::string_view field, char* buffer, size_t buffer_size) {
  if (field.empty() || field[0] != '"') return field;
  const size_t close = ClosingQuote(field);
  if (close == std::string_view::npos) return field;
  size_t length = 0;
  const auto put = [&](char c) {
    if (length < buffer_size) buffer[length++] = c;
  };
  for (size_t i = 1; i < close; ++i) {
    const char c = field[i];
    if ((c == '\\' || c == '"') && field[i + 1] == '"') {
      put('"');
      ++i;
    } else {
      put(c);
    }
  }
  for (size_t i = close + 1; i < field.size(); ++i) put(field[i]);
  return std::string_view(buffer, length);
}

std::string_view FieldValue(std::string_view field, char* buffer, size_t buffer_size) {
  field = TrimField(field);
  if (!field.empty() && field[0] == '"') field = TrimField(Unquote(field, buffer, buffer_size));
  return field;
}

long double AavsoMagnitude(std::string_view field) {
  char buffer[64];
  field = FieldValue(field, buffer, sizeof buffer);
  const bool fainter = !field.empty() && field[0] == '<';
  if (fainter) field = TrimField(field.substr(1));
  long double value = 0;
  if (!ParseReal(field, value)) return NoMagnitude;
  if (value >= NoMagnitude || value <= -NoMagnitude) return NoMagnitude;
  if (fainter) return value <= 5 ? NoMagnitude : -value;
  return value < -5 ? NoMagnitude : value;
}
