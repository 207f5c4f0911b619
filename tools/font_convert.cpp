// Converts a bitmap font in the X11 PCF format (gzip-compressed, as Debian
// ships them) into a C++ source file of code-page-437 glyph rows, one byte a
// row with bit 7 the leftmost pixel. Run at build time.
//
//   font_convert text     FONT.pcf.gz OUT.cpp   8 x 16 glyphs, font encoded in code page 437
//   font_convert graphics FONT.pcf.gz OUT.cpp   8 x 8 glyphs, font encoded in Unicode or Latin-1
//
// The text font must hold every printable code-page-437 glyph. The graphics font
// supplies what it has; the glyphs it lacks are marked as absent so that the
// hand-drawn ones take their place.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

// PCF table types and format bits.
constexpr uint32_t kProperties = 1u << 0;
constexpr uint32_t kAccelerators = 1u << 1;
constexpr uint32_t kMetrics = 1u << 2;
constexpr uint32_t kBitmaps = 1u << 3;
constexpr uint32_t kBdfEncodings = 1u << 5;
constexpr uint32_t kBdfAccelerators = 1u << 8;
constexpr uint32_t kCompressedMetrics = 0x100;
constexpr uint32_t kByteMsbFirst = 1u << 2;
constexpr uint32_t kBitMsbFirst = 1u << 3;

struct Metric {
  int left = 0, right = 0, width = 0, ascent = 0, descent = 0;
};

struct Font {
  int ascent = 0, descent = 0;
  std::vector<Metric> metrics;
  std::vector<std::vector<uint8_t>> bitmaps;  // raw rows as stored
  uint32_t bitmap_format = 0;
  std::vector<int> glyph_of_code;  // indexed by encoding code, -1 when absent
  std::string registry;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "font_convert: %s\n", message.c_str());
  std::exit(1);
}

bool ReadGzip(const char* path, std::vector<uint8_t>& out) {
  gzFile file = gzopen(path, "rb");
  if (!file) return false;
  uint8_t buffer[65536];
  int got = 0;
  while ((got = gzread(file, buffer, sizeof buffer)) > 0) out.insert(out.end(), buffer, buffer + got);
  bool ok = got == 0;
  gzclose(file);
  return ok;
}

// A bounds-checked reader of one table; every read past the end fails.
struct Reader {
  const std::vector<uint8_t>& data;
  size_t pos;
  size_t end;
  bool msb = false;

  uint32_t Unsigned(int bytes) {
    if (pos + bytes > end) Fail("font file truncated");
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) {
      uint32_t byte = data[pos + (msb ? i : bytes - 1 - i)];
      value = (value << 8) | byte;
    }
    pos += bytes;
    return value;
  }
  int32_t Int32() { return static_cast<int32_t>(Unsigned(4)); }
  int Int16() { return static_cast<int16_t>(Unsigned(2)); }
  int Byte() { return static_cast<int>(Unsigned(1)); }
  // The format word of a table is always stored least significant byte first.
  uint32_t Format() {
    msb = false;
    uint32_t format = Unsigned(4);
    msb = (format & kByteMsbFirst) != 0;
    return format;
  }
};

struct TableEntry {
  uint32_t type, format, size, offset;
};

Font Parse(const std::vector<uint8_t>& data) {
  if (data.size() < 8 || std::memcmp(data.data(), "\1fcp", 4) != 0) Fail("not a PCF font");
  Reader header{data, 4, data.size()};
  uint32_t count = header.Unsigned(4);
  if (count > 64) Fail("implausible table count");
  std::vector<TableEntry> tables;
  for (uint32_t i = 0; i < count; ++i) {
    TableEntry t{header.Unsigned(4), header.Unsigned(4), header.Unsigned(4), header.Unsigned(4)};
    // A table's stated size may run past the end of the file (the last one
    // is often padded); reads are checked against the real end instead.
    if (t.offset > data.size()) Fail("table outside the file");
    t.size = static_cast<uint32_t>(std::min<size_t>(t.size, data.size() - t.offset));
    tables.push_back(t);
  }
  auto find = [&](uint32_t type) -> const TableEntry* {
    for (const auto& t : tables)
      if (t.type == type) return &t;
    return nullptr;
  };
  auto reader = [&](const TableEntry& t) { return Reader{data, t.offset, size_t{t.offset} + t.size}; };

  Font font;
  if (const TableEntry* t = find(kProperties)) {
    Reader r = reader(*t);
    r.Format();
    int32_t n = r.Int32();
    if (n < 0 || n > 10000) Fail("bad property count");
    struct Prop { int32_t name; int string; int32_t value; };
    std::vector<Prop> props;
    for (int32_t i = 0; i < n; ++i) {
      Prop p{};
      p.name = r.Int32();
      p.string = r.Byte();
      p.value = r.Int32();
      props.push_back(p);
    }
    if (n & 3) r.pos += 4 - (n & 3);
    int32_t string_size = r.Int32();
    size_t strings = r.pos;
    if (string_size < 0 || strings + string_size > r.end) Fail("bad property strings");
    auto text = [&](int32_t offset) {
      std::string s;
      for (size_t i = strings + offset; offset >= 0 && i < strings + string_size && data[i]; ++i) s += char(data[i]);
      return s;
    };
    for (const auto& p : props)
      if (p.string && text(p.name) == "CHARSET_REGISTRY") font.registry = text(p.value);
  }

  const TableEntry* accel = find(kBdfAccelerators);
  if (!accel) accel = find(kAccelerators);
  if (!accel) Fail("no accelerator table");
  {
    Reader r = reader(*accel);
    r.Format();
    r.pos += 8;  // eight one-byte flags
    font.ascent = r.Int32();
    font.descent = r.Int32();
  }

  const TableEntry* metrics = find(kMetrics);
  if (!metrics) Fail("no metrics table");
  {
    Reader r = reader(*metrics);
    uint32_t format = r.Format();
    bool compressed = (format & kCompressedMetrics) != 0;
    int n = compressed ? r.Int16() : r.Int32();
    if (n < 0 || n > 70000) Fail("bad glyph count");
    for (int i = 0; i < n; ++i) {
      Metric m;
      if (compressed) {
        m.left = r.Byte() - 0x80;
        m.right = r.Byte() - 0x80;
        m.width = r.Byte() - 0x80;
        m.ascent = r.Byte() - 0x80;
        m.descent = r.Byte() - 0x80;
      } else {
        m.left = r.Int16();
        m.right = r.Int16();
        m.width = r.Int16();
        m.ascent = r.Int16();
        m.descent = r.Int16();
        r.Int16();  // attributes
      }
      font.metrics.push_back(m);
    }
  }

  const TableEntry* bitmaps = find(kBitmaps);
  if (!bitmaps) Fail("no bitmap table");
  {
    Reader r = reader(*bitmaps);
    font.bitmap_format = r.Format();
    int32_t n = r.Int32();
    if (n != static_cast<int32_t>(font.metrics.size())) Fail("bitmap and metric counts differ");
    std::vector<int32_t> offsets;
    for (int32_t i = 0; i < n; ++i) offsets.push_back(r.Int32());
    int32_t sizes[4];
    for (auto& s : sizes) s = r.Int32();
    int32_t size = sizes[font.bitmap_format & 3];
    size_t base = r.pos;
    if (size < 0 || base + size > r.end) Fail("bitmap data outside its table");
    int pad = 1 << (font.bitmap_format & 3);
    for (int32_t i = 0; i < n; ++i) {
      const Metric& m = font.metrics[i];
      int row_bytes = ((m.right - m.left + 7) / 8 + pad - 1) / pad * pad;
      int rows = m.ascent + m.descent;
      if (row_bytes < 0 || rows < 0 || offsets[i] < 0 ||
          static_cast<int64_t>(offsets[i]) + int64_t{row_bytes} * rows > size)
        Fail("glyph bitmap outside the data");
      font.bitmaps.emplace_back(data.begin() + base + offsets[i],
                                data.begin() + base + offsets[i] + row_bytes * rows);
    }
  }

  const TableEntry* encodings = find(kBdfEncodings);
  if (!encodings) Fail("no encoding table");
  {
    Reader r = reader(*encodings);
    r.Format();
    int min2 = r.Int16(), max2 = r.Int16(), min1 = r.Int16(), max1 = r.Int16();
    r.Int16();  // default character
    if (min2 < 0 || max2 > 255 || min1 < 0 || max1 > 255 || min2 > max2 || min1 > max1)
      Fail("bad encoding ranges");
    font.glyph_of_code.assign(65536, -1);
    for (int b1 = min1; b1 <= max1; ++b1)
      for (int b2 = min2; b2 <= max2; ++b2) {
        int glyph = static_cast<int>(r.Unsigned(2));
        if (glyph != 0xFFFF && glyph < static_cast<int>(font.metrics.size()))
          font.glyph_of_code[b1 * 256 + b2] = glyph;
      }
  }
  return font;
}

bool Pixel(const Font& font, int glyph, int x, int y) {
  const Metric& m = font.metrics[glyph];
  int pad = 1 << (font.bitmap_format & 3);
  int unit = 1 << ((font.bitmap_format >> 4) & 3);
  int row_bytes = ((m.right - m.left + 7) / 8 + pad - 1) / pad * pad;
  int index = x / 8;
  // Bytes are stored in scan units; with the least significant byte first
  // each unit's bytes are reversed.
  if (!(font.bitmap_format & kByteMsbFirst) && unit > 1) index = index / unit * unit + (unit - 1 - index % unit);
  uint8_t byte = font.bitmaps[glyph][y * row_bytes + index];
  int bit = x % 8;
  return (font.bitmap_format & kBitMsbFirst) ? (byte & (0x80 >> bit)) : (byte & (1 << bit));
}

// The glyph's rows in a cell of 8 x height with the baseline at the font's
// ascent; pixels outside the cell are dropped.
std::vector<uint8_t> CellRows(const Font& font, int glyph, int height) {
  std::vector<uint8_t> rows(height, 0);
  const Metric& m = font.metrics[glyph];
  for (int y = 0; y < m.ascent + m.descent; ++y) {
    int cell_y = font.ascent - m.ascent + y;
    if (cell_y < 0 || cell_y >= height) continue;
    for (int x = 0; x < m.right - m.left; ++x) {
      int cell_x = m.left + x;
      if (cell_x < 0 || cell_x >= 8 || !Pixel(font, glyph, x, y)) continue;
      rows[cell_y] |= static_cast<uint8_t>(0x80 >> cell_x);
    }
  }
  return rows;
}

void WriteRows(FILE* out, const std::vector<uint8_t>& rows, int ch) {
  std::fprintf(out, "   ");
  for (uint8_t row : rows) std::fprintf(out, " 0x%02X,", row);
  std::fprintf(out, "  // %d\n", ch);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: font_convert text|graphics FONT.pcf.gz OUT.cpp");
  std::string mode = argv[1];
  if (mode != "text" && mode != "graphics") Fail("mode must be text or graphics");
  std::vector<uint8_t> data;
  if (!ReadGzip(argv[2], data)) Fail(std::string("cannot read ") + argv[2]);
  Font font = Parse(data);
  int height = mode == "text" ? 16 : 8;
  if (font.ascent + font.descent != height)
    Fail(std::string(argv[2]) + ": cell height is not " + std::to_string(height));

  FILE* out = std::fopen(argv[3], "w");
  if (!out) Fail(std::string("cannot write ") + argv[3]);
  std::fprintf(out, "// Generated at build time by tools/font_convert from %s. Do not edit.\n", argv[2]);
  std::fprintf(out, "// Derived font data: its licence is in platform/fonts/README.txt.\n");
  std::fprintf(out, "#include \"platform/font_data.h\"\n\nnamespace platform::font_data {\n\n");
  if (mode == "text") {
    std::fprintf(out, "const uint8_t kTextRows[256][16] = {\n");
    for (int ch = 0; ch < 256; ++ch) {
      int glyph = font.glyph_of_code[ch];
      // Terminus leaves out a few control-code pictures; those are marked
      // absent and drawn from the 8 x 8 glyphs. Printable codes must be there.
      if (glyph < 0 && ch >= 32) Fail("the text font lacks code " + std::to_string(ch));
      WriteRows(out, glyph < 0 ? std::vector<uint8_t>(16, 0) : CellRows(font, glyph, 16), ch);
    }
    std::fprintf(out, "};\n\nconst bool kTextPresent[256] = {\n");
    for (int ch = 0; ch < 256; ++ch)
      std::fprintf(out, "%s%s", font.glyph_of_code[ch] < 0 ? "false," : "true,", ch % 16 == 15 ? "\n" : " ");
    std::fprintf(out, "};\n");
  } else {
    char32_t last_code_point = font.registry == "ISO646.1991" ? 0x7F
                               : font.registry == "ISO8859"   ? 0xFF
                               : font.registry == "ISO10646"  ? 0xFFFF
                                                              : 0;
    if (last_code_point == 0)
      Fail("the graphics font must be encoded in ASCII, Latin-1 or Unicode, not " + font.registry);
    std::vector<int> glyphs(256, -1);
    for (int ch = 1; ch < 256; ++ch) {
      char32_t code_point = platform::Cp437ToUnicode(static_cast<uint8_t>(ch));
      if (code_point <= last_code_point) glyphs[ch] = font.glyph_of_code[code_point];
    }
    std::fprintf(out, "const uint8_t kGraphicsRows[256][8] = {\n");
    for (int ch = 0; ch < 256; ++ch)
      WriteRows(out, glyphs[ch] < 0 ? std::vector<uint8_t>(8, 0) : CellRows(font, glyphs[ch], 8), ch);
    std::fprintf(out, "};\n\nconst bool kGraphicsPresent[256] = {\n");
    for (int ch = 0; ch < 256; ++ch)
      std::fprintf(out, "%s%s", glyphs[ch] < 0 ? "false," : "true,", ch % 16 == 15 ? "\n" : " ");
    std::fprintf(out, "};\n");
  }
  std::fprintf(out, "\n}  // namespace platform::font_data\n");
  bool ok = std::fclose(out) == 0;
  if (!ok) Fail(std::string("cannot write ") + argv[3]);
  return 0;
}
