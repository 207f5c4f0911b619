// The file pick list. Each pass lists the directory D for the pattern P,
// sorts the entries, draws the framed box and lets the user move a bar over
// it; choosing a directory starts another pass there.
#include "shell/pick_list.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/ascii.h"
#include "core/constants.h"
#include "platform/files.h"
#include "platform/text_screen.h"
#include "shell/console.h"

namespace {

constexpr size_t kMaxEntries = 255;
constexpr uint8_t kBarAttr = 111;    // white on brown
constexpr uint8_t kShadowAttr = 7;   // black background
constexpr int kBoxColumns = 16;      // frame, 14 inner columns, frame
constexpr int kShadowColumns = 2;
constexpr int kEntryColumns = 13;    // what an entry shows; the bar adds a blank before it
constexpr int kTitleColumns = 13;    // from the frame's 4th column to its last
constexpr int kNameColumns = 8;
constexpr int kExtensionColumns = 4;  // the point and three characters

constexpr unsigned char kHorizontal = 196, kVertical = 179;

struct Box {
  int left, top, bottom;
  bool shadow;
  uint8_t frame_attr, file_attr, dir_attr;
};

bool IsDirectoryEntry(const std::string& entry) { return !entry.empty() && entry.back() == '/'; }

bool HasControlCharacter(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  return false;
}

// Control characters in a host name would move the cursor when written.
std::string Printable(std::string_view text) {
  std::string shown(text);
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return shown;
}

std::string WithSlash(std::string path) {
  if (path.empty() || path.back() != '/') path += '/';
  return path;
}

// Splits the pattern into the directory D (full, ending in "/") and the file
// pattern P. A name that is a directory, or ends in a separator, lists that
// directory with "*.*".
void SplitPattern(std::string_view pattern, std::string& dir, std::string& file_pattern) {
  const bool ends_in_separator =
      !pattern.empty() && (pattern.back() == '\\' || pattern.back() == '/');
  const std::string full = platform::FullPath(pattern);
  if (ends_in_separator || platform::IsDirectory(full)) {
    dir = WithSlash(full);
    file_pattern = "*.*";
    return;
  }
  const size_t cut = full.find_last_of('/');
  dir = full.substr(0, cut + 1);
  file_pattern = full.substr(cut + 1);
  if (file_pattern.empty()) file_pattern = "*.*";
}

// The entries of one pass: the files of D matching P and the subdirectories
// of D (with "..\" below the root), each directory with "\" appended, in
// ascending order of character codes. At most kMaxEntries: every directory
// is kept first, so the way up and down is never lost, then the files in
// order. False when D cannot be listed.
bool BuildList(const std::string& dir, const std::string& file_pattern,
               std::vector<std::string>& entries) {
  entries.clear();
  if (!platform::IsDirectory(dir)) return false;
  std::vector<std::string> files, dirs;
  for (const platform::DirEntry& found : platform::FindFiles(dir + file_pattern, false))
    if (!found.directory) files.push_back(found.name);
  const std::vector<platform::DirEntry> everything = platform::FindFiles(dir + "*.*", true);
  // Every directory below the root holds at least "..": a search that finds
  // nothing at all could not read the directory (no permission to list it).
  if (everything.empty()) return false;
  for (const platform::DirEntry& found : everything)
    if (found.directory && found.name != ".") dirs.push_back(found.name + "/");
  std::sort(files.begin(), files.end());
  std::sort(dirs.begin(), dirs.end());
  if (dirs.size() > kMaxEntries) dirs.resize(kMaxEntries);
  if (files.size() > kMaxEntries - dirs.size()) files.resize(kMaxEntries - dirs.size());
  entries = std::move(dirs);
  entries.insert(entries.end(), files.begin(), files.end());
  // std::string compares by unsigned character codes, the bubble sort's order.
  std::stable_sort(entries.begin(), entries.end());
  return true;
}

// The shown forms of a pass's entries; entries whose shortened forms would
// coincide are told apart by a number.
std::vector<std::string> ShownEntries(const std::vector<std::string>& entries) {
  std::vector<std::string> shown;
  std::map<std::string, std::vector<size_t>> same;
  for (size_t k = 0; k < entries.size(); ++k) {
    shown.push_back(PickEntryText(entries[k]));
    same[shown.back()].push_back(k);
  }
  for (const auto& [text, group] : same) {
    if (group.size() < 2) continue;
    int tag = 0;
    for (size_t k : group)
      if (PickEntryText(entries[k]).find('~') != std::string::npos || entries[k].size() > kEntryColumns)
        shown[k] = PickEntryText(entries[k], ++tag);
  }
  return shown;
}

void PutText(int column, int row, uint8_t attr, std::string_view text) {
  platform::SetTextAttr(attr);
  platform::GotoXY(column, row);
  platform::Write(text);
}

void FillRect(int left, int top, int right, int bottom, uint8_t attr) {
  const std::string blanks(static_cast<size_t>(right - left + 1), ' ');
  for (int row = top; row <= bottom; ++row) PutText(left, row, attr, blanks);
}

// The top border's title: the directory D as the host writes it, without
// its closing slash ("/" for the root); one too long for the title shows
// ".../" and its own name, cut with "~" to end at the frame's edge.
std::string DirectoryTitle(const std::string& dir) {
  std::string path = dir;
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.size() <= kTitleColumns) return Printable(path);
  const std::string prefix = ".../";
  std::string rest = path.substr(path.find_last_of('/') + 1);
  const size_t room = kTitleColumns - prefix.size();
  if (rest.size() > room) rest = rest.substr(0, room - 1) + "~";
  return Printable(prefix + rest);
}

std::string Bar(const std::vector<std::string>& shown, size_t index) {
  std::string bar = " ";
  if (index < shown.size()) bar += shown[index];
  bar.resize(kEntryColumns + 1, ' ');
  return bar;
}

uint8_t EntryAttr(const Box& box, const std::vector<std::string>& entries, size_t index) {
  return index < entries.size() && IsDirectoryEntry(entries[index]) ? box.dir_attr : box.file_attr;
}

// Writes the list rows first_row..last_row from entry `first`.
void DrawListArea(const Box& box, const std::vector<std::string>& entries,
                  const std::vector<std::string>& shown, size_t first, int first_row, int last_row) {
  FillRect(box.left + 1, first_row, box.left + kEntryColumns + 1, last_row, box.file_attr);
  for (int row = first_row; row <= last_row; ++row) {
    const size_t index = first + static_cast<size_t>(row - first_row);
    if (index >= entries.size()) break;
    PutText(box.left + 2, row, EntryAttr(box, entries, index), shown[index]);
  }
}

// Draws the frame for `count` entries and returns its last row L.
int DrawFrame(const Box& box, size_t count, const std::string& dir) {
  const bool fits = count <= static_cast<size_t>(box.bottom - box.top);
  // An empty list keeps one blank row, on which the bar stands.
  const int last = fits ? box.top + static_cast<int>(std::max<size_t>(count, 1)) + 1 : box.bottom;
  if (box.shadow)
    FillRect(box.left + 1, box.top + 1, box.left + kBoxColumns + 1, last + 1, kShadowAttr);
  const std::string inner_line(kBoxColumns - 2, static_cast<char>(kHorizontal));
  const std::string border = std::string(1, static_cast<char>(kFullBlock)) + inner_line +
                             std::string(1, static_cast<char>(kFullBlock));
  const std::string side = std::string(1, static_cast<char>(kVertical)) +
                           std::string(kBoxColumns - 2, ' ') +
                           std::string(1, static_cast<char>(kVertical));
  PutText(box.left, box.top, box.frame_attr, border);
  PutText(box.left + 3, box.top, box.frame_attr, DirectoryTitle(dir));
  for (int row = box.top + 1; row < last; ++row) PutText(box.left, row, box.frame_attr, side);
  PutText(box.left, last, box.frame_attr, fits ? border : "Use up/down keys");
  return last;
}

// A name holding a control character (Unix allows a line feed in a name)
// is shown with '?' in its place but cannot be chosen: it could not be
// typed, shown or kept in the settings file as it is. The refusal stands on
// row 24, below the box, which gets its old contents back afterwards.
void RefuseName() {
  constexpr int kRow = 24;
  constexpr uint8_t kRefusalAttr = 0x0C;  // light red on black
  platform::Cell saved[platform::kTextColumns];
  for (int column = 1; column <= platform::kTextColumns; ++column) saved[column - 1] = platform::CellAt(column, kRow);
  PutText(1, kRow, kRefusalAttr, " This name holds a control character and cannot be used. ");
  ErrorBeep();
  Pause(15);
  for (int column = 1; column <= platform::kTextColumns; ++column) {
    const platform::Cell cell = saved[column - 1];
    PutText(column, kRow, cell.attr, std::string_view(reinterpret_cast<const char*>(&cell.ch), 1));
  }
}

enum class Move { None, Down, Up, Enter, Escape };

Move ReadMove() {
  const platform::Key full = ReadFullKey();
  const uint8_t key = full.ch;
  if (key == 0) {
    if (full.scan == KeyCode::Down) return Move::Down;
    if (full.scan == KeyCode::Up) return Move::Up;
    return Move::None;
  }
  if (key == kEnter) return Move::Enter;
  if (key == kEsc) return Move::Escape;
  return Move::None;
}

// Lets the user choose an entry, the bar first on entry `start` (the list
// drawn so that it shows it); returns its index, or entries.size() for ESC
// (and for Enter on an empty list).
size_t ChooseEntry(const Box& box, const std::vector<std::string>& entries,
                   const std::vector<std::string>& shown, int first_row, int last_row, size_t start) {
  size_t index = start < entries.size() ? start : 0;  // the current entry, 0-based
  const size_t rows = static_cast<size_t>(last_row - first_row + 1);
  int row = first_row + static_cast<int>(index < rows ? index : rows - 1);
  if (index >= rows) DrawListArea(box, entries, shown, index + 1 - rows, first_row, last_row);
  for (;;) {
    PutText(box.left + 1, row, kBarAttr, Bar(shown, index));
    const Move move = ReadMove();
    PutText(box.left + 1, row, EntryAttr(box, entries, index), Bar(shown, index));
    if (move == Move::Enter) return index < entries.size() ? index : entries.size();
    if (move == Move::Escape) return entries.size();
    if (move == Move::Down && index + 1 < entries.size()) {
      ++index;
      if (row < last_row) {
        ++row;
      } else {
        DrawListArea(box, entries, shown, index - static_cast<size_t>(last_row - first_row),
                     first_row, last_row);
      }
    } else if (move == Move::Up && index > 0) {
      --index;
      if (row > first_row) {
        --row;
      } else {
        DrawListArea(box, entries, shown, index, first_row, last_row);
      }
    }
  }
}

}  // namespace

std::string PickEntryText(std::string_view entry, int tag) {
  const std::string suffix = tag > 0 ? "~" + std::to_string(tag) : "~";
  if (!entry.empty() && entry.back() == '/') {
    if (entry.size() <= kEntryColumns && tag == 0) return Printable(entry);
    const std::string_view name = entry.substr(0, entry.size() - 1);
    const size_t keep = std::min(name.size(), kEntryColumns - 1 - suffix.size());
    return Printable(std::string(name.substr(0, keep)) + suffix + entry.back());
  }
  const size_t dot = entry.rfind('.');
  const bool has_extension = dot != std::string_view::npos && dot > 0;
  std::string name(has_extension ? entry.substr(0, dot) : entry);
  std::string extension(has_extension ? entry.substr(dot) : std::string_view{});
  if (extension.size() > kExtensionColumns) extension = extension.substr(0, kExtensionColumns - 1) + "~";
  if (name.size() > kNameColumns || tag > 0)
    name = name.substr(0, std::min(name.size(), kNameColumns - suffix.size())) + suffix;
  name.resize(kNameColumns, ' ');
  return Printable(name + extension);
}

std::string PickFile(std::string_view pattern, uint8_t frame_attr, uint8_t file_attr,
                     uint8_t dir_attr, int left, int top, int rows, bool shadow) {
  if (rows <= 0) rows = 1;
  Box box{left, top, top + rows + 2, shadow, frame_attr, file_attr, dir_attr};
  const int below = shadow ? 2 : 0;
  if (box.bottom + below > 24) box.bottom = 24 - below;
  const int right = left + kBoxColumns - 1 + (shadow ? kShadowColumns : 0);
  if (box.bottom - box.top < 2 || left < 1 || top < 1 || right > platform::kTextColumns) return {};

  const int saved_column = platform::WhereX(), saved_row = platform::WhereY();
  const uint8_t saved_attr = platform::TextAttr();

  std::string dir, file_pattern;
  SplitPattern(pattern, dir, file_pattern);
  // A pattern that names a file: the bar starts on it.
  std::string start_on = platform::HasWildcards(file_pattern) ? std::string() : AsciiUpper(file_pattern);
  std::string result;
  std::vector<std::string> entries;
  for (bool another_pass = true; another_pass;) {
    another_pass = false;
    if (!BuildList(dir, file_pattern, entries)) {
      result.clear();
      break;
    }
    const std::vector<std::string> shown = ShownEntries(entries);
    const int last = DrawFrame(box, entries.size(), dir);
    const int first_row = box.top + 1, last_row = last - 1;
    DrawListArea(box, entries, shown, 0, first_row, last_row);
    size_t start = 0;
    for (size_t k = 0; k < entries.size() && !start_on.empty(); ++k)
      if (!IsDirectoryEntry(entries[k]) && AsciiUpper(entries[k]) == start_on) start = k;
    start_on.clear();  // later passes start at the top
    const size_t chosen = ChooseEntry(box, entries, shown, first_row, last_row, start);
    if (chosen >= entries.size()) {
      result = dir;
    } else if (HasControlCharacter(entries[chosen])) {
      RefuseName();
      another_pass = true;  // the same directory again
    } else if (IsDirectoryEntry(entries[chosen])) {
      dir = WithSlash(platform::FullPath(dir + entries[chosen]));
      another_pass = true;
    } else {
      result = platform::FullPath(dir + entries[chosen]);
    }
    entries.clear();
    // A list of exactly bottom - top entries reaches one row below `bottom`.
    const int last_drawn = std::max(box.bottom + below, last + (shadow ? 1 : 0));
    FillRect(box.left, box.top, right, last_drawn, saved_attr);
  }

  platform::SetTextAttr(saved_attr);
  platform::GotoXY(saved_column, saved_row);
  return result;
}

std::string PickFileAtDialogPlace(std::string_view pattern) {
  return PickFile(pattern, PickListPlace::FrameAttr, PickListPlace::FileAttr, PickListPlace::DirAttr,
                  PickListPlace::Left, PickListPlace::Top, PickListPlace::Rows, PickListPlace::Shadow);
}
