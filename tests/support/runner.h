// Runs build/meridan-headless as a user would: in a fresh temporary
// directory holding the given files, with a key script, and reads back what
// it wrote (screen dumps, PNG shots, files).
#pragma once
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace runner {

inline std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& contents) {
  std::ofstream file(path, std::ios::binary);
  file << contents;
}

inline bool Exists(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0;
}

// A new empty directory under the system's temporary directory.
inline std::string MakeTempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/meridan-e2e-XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (::mkdtemp(buffer.data()) == nullptr) return {};
  return buffer.data();
}

// A fresh temporary directory, removed with everything in it when the
// value goes out of scope.
struct TempDir {
  std::string path = MakeTempDir();
  TempDir() = default;
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

struct Result {
  int exit_code = -1;
  std::string dir;      // the run's current directory; dumps are written here too
  std::string stderr_text;
  std::shared_ptr<const TempDir> owned_dir;  // a directory made for the run, removed with the result
};

using Files = std::vector<std::pair<std::string, std::string>>;  // name, contents

// MERIDAN.CFG as the program writes it with every setting at its default.
inline const std::string kDefaultSettingsFile =
    "1  24\r\n"
    " 9.50000000000000E+0000  -6.09410000000000E-0001  -2.41728000000000E+0000\r\n"
    "YNCYY\r\n"
    " 2.00000000000000E-0002  25\r\n"
    "0\r\n"
    "1.PCX\r\n"
    "\r\n";

// Runs the script in `dir` (made fresh when empty, and then removed when the
// result and its copies are gone) with the files written into it first.
// Names in files may contain '/' for subdirectories, which are created.
inline Result RunScriptIn(std::string dir, const std::string& script, const Files& files = {},
                          const std::string& clock = "2000-01-01T12:00:00") {
  Result result;
  if (dir.empty()) {
    result.owned_dir = std::make_shared<const TempDir>();
    dir = result.owned_dir->path;
  }
  result.dir = dir;
  for (const auto& [name, contents] : files) {
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
      ::mkdir((dir + "/" + name.substr(0, slash)).c_str(), 0755);
    WriteFile(dir + "/" + name, contents);
  }
  WriteFile(dir + "/script.txt", script);
  const std::string command = "cd '" + dir + "' && '" MERIDAN_HEADLESS_BIN "' --clock " + clock +
                              " script.txt 2> stderr.txt > stdout.txt";
  const int status = std::system(command.c_str());
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.stderr_text = ReadFile(dir + "/stderr.txt");
  return result;
}

inline Result RunScript(const std::string& script, const Files& files = {},
                        const std::string& clock = "2000-01-01T12:00:00") {
  return RunScriptIn("", script, files, clock);
}

inline std::vector<std::string> ReadLines(const std::string& path) {
  std::vector<std::string> lines;
  std::istringstream stream(ReadFile(path));
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The 25 rows of a SCREEN dump, UTF-8, 80 characters each.
inline std::vector<std::string> ScreenText(const Result& run, const std::string& name) {
  return ReadLines(run.dir + "/" + name + ".txt");
}

// The 25 rows of attributes of a SCREEN dump, 160 hexadecimal digits each.
inline std::vector<std::string> ScreenAttr(const Result& run, const std::string& name) {
  return ReadLines(run.dir + "/" + name + ".attr");
}

// The attribute of one cell (1-based column and row) of a SCREEN dump.
inline int AttrAt(const std::vector<std::string>& attr_rows, int column, int row) {
  if (row < 1 || row > static_cast<int>(attr_rows.size())) return -1;
  const std::string& line = attr_rows[row - 1];
  if (column < 1 || static_cast<size_t>(column * 2) > line.size()) return -1;
  return std::stoi(line.substr((column - 1) * 2, 2), nullptr, 16);
}

// Characters from column `from` (1-based) of an ASCII-only row, `count` of them.
inline std::string Columns(const std::string& row, int from, int count) {
  if (from < 1 || static_cast<size_t>(from - 1) > row.size()) return {};
  return row.substr(from - 1, count);
}

struct PaletteImage {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;  // one colour number a pixel, row by row
  int At(int x, int y) const {
    return (x < 0 || y < 0 || x >= width || y >= height) ? -1 : pixels[static_cast<size_t>(y) * width + x];
  }
};

namespace detail {
inline uint32_t Be32(const std::string& s, size_t at) {
  return (uint32_t(uint8_t(s[at])) << 24) | (uint32_t(uint8_t(s[at + 1])) << 16) |
         (uint32_t(uint8_t(s[at + 2])) << 8) | uint32_t(uint8_t(s[at + 3]));
}

// Inflates a zlib stream of stored (uncompressed) deflate blocks, the form
// the headless runner writes. False on anything else.
inline bool InflateStored(const std::string& z, std::string& out) {
  if (z.size() < 6) return false;
  size_t at = 2;  // zlib header
  for (;;) {
    if (at + 5 > z.size()) return false;
    const uint8_t header = uint8_t(z[at]);
    if ((header & 0x06) != 0) return false;  // not a stored block
    const size_t len = uint8_t(z[at + 1]) | (size_t(uint8_t(z[at + 2])) << 8);
    at += 5;
    if (at + len > z.size()) return false;
    out.append(z, at, len);
    at += len;
    if (header & 1) return true;
  }
}
}  // namespace detail

// Reads an 8-bit palette PNG written by the runner's SHOT.
inline bool ReadPalettePng(const std::string& path, PaletteImage& image) {
  const std::string png = ReadFile(path);
  if (png.size() < 8 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
  std::string idat;
  int bit_depth = 0, colour_type = -1;
  for (size_t at = 8; at + 12 <= png.size();) {
    const uint32_t len = detail::Be32(png, at);
    const std::string type = png.substr(at + 4, 4);
    if (at + 12 + len > png.size()) return false;
    if (type == "IHDR") {
      image.width = int(detail::Be32(png, at + 8));
      image.height = int(detail::Be32(png, at + 12));
      bit_depth = uint8_t(png[at + 16]);
      colour_type = uint8_t(png[at + 17]);
    } else if (type == "IDAT") {
      idat.append(png, at + 8, len);
    }
    at += 12 + len;
  }
  if (bit_depth != 8 || colour_type != 3) return false;
  std::string raw;
  if (!detail::InflateStored(idat, raw)) return false;
  const size_t stride = size_t(image.width) + 1;
  if (raw.size() != stride * size_t(image.height)) return false;
  image.pixels.resize(size_t(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    if (raw[y * stride] != 0) return false;  // filter type None only
    for (int x = 0; x < image.width; ++x) image.pixels[size_t(y) * image.width + x] = uint8_t(raw[y * stride + 1 + x]);
  }
  return true;
}

// RunScript with more of the runner's arguments: `options` before the
// script ("--zone 1"), `after` behind it (the FILE argument), each passed to
// the shell as written.
inline Result RunScriptWith(const std::string& options, const std::string& script, const std::string& after,
                            const Files& files = {}) {
  Result result;
  result.owned_dir = std::make_shared<const TempDir>();
  result.dir = result.owned_dir->path;
  for (const auto& [name, contents] : files) WriteFile(result.dir + "/" + name, contents);
  WriteFile(result.dir + "/script.txt", script);
  const std::string command = "cd '" + result.dir + "' && '" MERIDAN_HEADLESS_BIN "' --clock 2000-01-01T12:00:00 " +
                              options + " script.txt " + after + " 2> stderr.txt > stdout.txt";
  const int status = std::system(command.c_str());
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.stderr_text = ReadFile(result.dir + "/stderr.txt");
  return result;
}

}  // namespace runner
