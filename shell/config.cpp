// The settings record and its seven-line file MERIDAN.CFG. Loading is
// lenient: every field that cannot be read from the file keeps its default,
// so a damaged file never stops the program. A file that cannot be read at
// all is never written over by any writer (the exit, F10, the toolbox's
// copy): it may hold settings worth more than the defaults. A save that was
// cut short (a kill between writing the temporary and putting it in place)
// is finished at the next start.
#include "shell/config.h"

#include <string_view>
#include <vector>

#include "core/ascii.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "platform/binary_file.h"
#include "platform/files.h"
#include "platform/text_file.h"
#include "platform/text_screen.h"
#include "shell/console.h"

ConfigRecord ProgramConfig = {};

namespace {

constexpr size_t kConfigLines = 7;

static struct {
  bool unreadable;               // the file exists but could not be read
  std::string refused_pcx_name;  // a next PCX name the file held that could not be used
  bool recovered;                // ProgramConfig came from an interrupted save at this start
  bool recovery_pending;         // ... and could not be written back yet
} state = {};

// The blank-separated words of a line.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    size_t end = at;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t') ++end;
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// Each Take* sets the field from word `index` of the line when it is there
// and valid, and leaves the field as it was otherwise.
// Reals outside [lowest, highest] count as damaged: a time zone of 1E300
// would otherwise run the menu's clock line over the bottom of the screen.
void TakeReal(const std::vector<std::string_view>& words, size_t index, long double lowest,
              long double highest, long double& field) {
  long double value;
  if (index < words.size() && ParseReal(words[index], value) && value >= lowest && value <= highest)
    field = value;
}


template <typename Field>
void TakeInteger(const std::vector<std::string_view>& words, size_t index, int64_t highest, Field& field) {
  int64_t value;
  if (index < words.size() && ParseInteger(words[index], value) && value >= 0 && value <= highest)
    field = static_cast<Field>(value);
}

void TakeFlags(std::string_view line, ConfigRecord& config) {
  char* flags[] = {&config.PlotNegative, &config.AlwaysHeliocentric, &config.PcxColour,
                   &config.AutoMagLimits, &config.WindowsFullScreen};
  for (size_t i = 0; i < 5 && i < line.size(); ++i) {
    const unsigned char ch = static_cast<unsigned char>(line[i]);
    if (ch >= 32 && ch != 127) *flags[i] = static_cast<char>(ch);
  }
}

// A text field as the file holds it. A control character would break the
// file's lines (a line feed in a Unix file name makes an eighth line), so a
// text holding one is written as an empty field, which loads as the
// default: the text itself cannot be kept.
std::string FileField(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return {};
  return text;
}


// The settings from the file's lines (missing lines read as empty); a next
// PCX name that is no plain .PCX name goes to `refused`, 1.PCX serving.
void ParseSettingsLines(std::vector<std::string> lines, ConfigRecord& config, std::string& refused) {
  config = ConfigRecord{};
  refused.clear();
  lines.resize(kConfigLines);
  const auto line1 = Words(lines[0]);
  TakeInteger(line1, 0, 255, config.PrinterPort);
  TakeInteger(line1, 1, 255, config.PrinterType);
  const auto line2 = Words(lines[1]);
  TakeReal(line2, 0, -kTimeZoneLimitHours, kTimeZoneLimitHours, config.TimeZone);
  // The setup screen takes latitudes as typed, up to 255 degrees and 255
  // minutes, and the pole itself is saved a hair beyond pi/2: the file must
  // load back whatever the program saved, so latitude has longitude's range.
  TakeReal(line2, 1, -2 * kPi, 2 * kPi, config.Latitude);
  TakeReal(line2, 2, -2 * kPi, 2 * kPi, config.Longitude);
  TakeFlags(lines[2], config);
  const auto line4 = Words(lines[3]);
  TakeReal(line4, 0, kChartScaleLowest, kChartScaleHighest, config.VsnetChartScale);  // a scale, never 0 or negative
  TakeInteger(line4, 1, 255, config.ChartLabelLimit);
  TakeInteger(Words(lines[4]), 0, 65535, config.XmsKb);
  // An empty name would leave the PCX save without a file name; a name
  // with a directory part, or another extension, would let F10 write over
  // a file of the user's (a file that lost a line has the data file here).
  if (IsPlainPcxName(lines[5]))
    config.NextPcxName = lines[5];
  else
    refused = lines[5];
  // A name stored in the drive form of earlier versions ("C:\OBS\SS.TXT")
  // is taken as the host path it denotes, and saved so from now on.
  config.LastDataFile = lines[6];
  if (config.LastDataFile.find('\\') != std::string::npos ||
      (config.LastDataFile.size() >= 2 && config.LastDataFile[1] == ':'))
    config.LastDataFile = platform::FullPath(config.LastDataFile);
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

bool ReadSettingsFile(ConfigRecord& config, std::string& refused) {
  config = ConfigRecord{};
  refused.clear();
  platform::TextFile file;
  if (!platform::OpenTextFile(file, kSettingsFileName)) return false;
  std::vector<std::string> lines;
  std::string_view line;
  while (lines.size() < kConfigLines && platform::ReadTextLine(file, line)) lines.emplace_back(line);
  const bool read_whole = file.io_error == 0;
  platform::CloseTextFile(file);
  if (!read_whole) return false;
  ParseSettingsLines(std::move(lines), config, refused);
  return true;
}

// The whole of a small file; false when it cannot be read.
bool ReadSmallFile(std::string_view name, std::string& text) {
  constexpr int64_t kLargest = 1 << 20;  // far beyond any settings file
  platform::BinaryFile file;
  if (!platform::OpenBinaryFile(file, name, platform::FileMode::Read)) return false;
  const int64_t size = platform::BinaryFileSize(file);
  if (size < 0 || size > kLargest) return false;
  text.assign(static_cast<size_t>(size), '\0');
  return platform::ReadBlock(file, text.data(), text.size()) == size;
}

// A settings file that is empty or not whole settings, with the complete
// temporary of a save that was cut short beside it: the newest such
// temporary becomes ProgramConfig and is written in place of the file.
void RecoverInterruptedSave() {
  if (platform::KindOf(kSettingsFileName) != platform::EntryKind::Regular) return;
  std::string text;
  if (ReadSmallFile(kSettingsFileName, text) && CompleteSettingsText(text)) return;
  const std::vector<std::string> left = platform::LeftTemporaries(IsSettingsTarget);  // oldest first
  for (auto it = left.rbegin(); it != left.rend(); ++it) {
    if (!ReadSmallFile(*it, text) || !CompleteSettingsText(text)) continue;
    ParseSettingsLines(SplitLines(text), ProgramConfig, state.refused_pcx_name);
    state.unreadable = false;
    state.recovery_pending = !SaveConfig();
    state.recovered = true;
    if (!state.recovery_pending)
      for (const std::string& name : left) platform::EraseFile(name);
    return;
  }
}

}  // namespace

bool IsSettingsTarget(std::string_view target) { return AsciiUpper(std::string(target)) == kSettingsFileName; }

bool IsPlainPcxName(std::string_view name) {
  if (name.size() <= 4 || !AsciiEndsWith(name, ".PCX")) return false;
  for (const char c : name) {
    const unsigned char ch = static_cast<unsigned char>(c);
    if (ch < 32 || ch == 127 || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?') return false;
  }
  return true;
}

bool CompleteSettingsText(std::string_view text) {
  if (text.empty() || text.back() != '\n') return false;
  const std::vector<std::string> lines = SplitLines(text);
  if (lines.size() < kConfigLines) return false;
  int64_t whole;
  long double real;
  const auto integers = [&](const std::string& line, size_t count) {
    const auto words = Words(line);
    for (size_t i = 0; i < count; ++i)
      if (i >= words.size() || !ParseInteger(words[i], whole)) return false;
    return true;
  };
  const auto line2 = Words(lines[1]), line4 = Words(lines[3]);
  if (line2.size() < 3 || line4.size() < 2) return false;
  for (const auto& word : line2)
    if (!ParseReal(word, real)) return false;
  return integers(lines[0], 2) && lines[2].size() >= 5 && ParseReal(line4[0], real) &&
         ParseInteger(line4[1], whole) && integers(lines[4], 1);
}

bool SettingsRecoveryPending() { return state.recovery_pending; }

void SetDefaultConfig() {
  ProgramConfig = ConfigRecord{};
  state.unreadable = false;
  state.refused_pcx_name.clear();
}

bool LoadConfigInto(ConfigRecord& config) {
  std::string refused;
  const bool read = ReadSettingsFile(config, refused);
  if (!read && FileExists(kSettingsFileName)) state.unreadable = true;
  return read;
}

void LoadConfig() {
  state.unreadable = !ReadSettingsFile(ProgramConfig, state.refused_pcx_name) && FileExists(kSettingsFileName);
}

bool ConfigUnreadable() { return state.unreadable; }

void TogglePlotNegative() { ProgramConfig.PlotNegative = ProgramConfig.PlotNegative == 'N' ? 'Y' : 'N'; }
bool PlotsNegatives() { return ProgramConfig.PlotNegative == 'Y'; }

void SetLastDataFile(const std::string& name) { ProgramConfig.LastDataFile = name; }

bool ShareNextPcxName(ConfigRecord& copy, bool (*use)(ConfigRecord&)) {
  copy.NextPcxName = ProgramConfig.NextPcxName;
  const bool result = use == nullptr || use(copy);
  ProgramConfig.NextPcxName = copy.NextPcxName;
  return result;
}

std::string ConfigFileText(const ConfigRecord& config) {
  std::string text;
  text += IntText(config.PrinterPort) + "  " + IntText(config.PrinterType) + "\r\n";
  text += ExpText(config.TimeZone) + "  " + ExpText(config.Latitude) + "  " + ExpText(config.Longitude) + "\r\n";
  text += config.PlotNegative;
  text += config.AlwaysHeliocentric;
  text += config.PcxColour;
  text += config.AutoMagLimits;
  text += config.WindowsFullScreen;
  text += "\r\n";
  text += ExpText(config.VsnetChartScale) + "  " + IntText(config.ChartLabelLimit) + "\r\n";
  text += IntText(config.XmsKb) + "\r\n";
  text += FileField(config.NextPcxName) + "\r\n";
  text += FileField(config.LastDataFile) + "\r\n";
  return text;
}

bool SaveConfigFrom(const ConfigRecord& config) {
  if (state.unreadable) return false;
  if (!platform::ReplaceFileContents(kSettingsFileName, ConfigFileText(config))) return false;
  // The file now holds a name that serves, and settings saved by this run.
  state.refused_pcx_name.clear();
  state.recovered = false;
  return true;
}

bool SaveConfig() {
  if (!SaveConfigFrom(ProgramConfig)) return false;
  state.recovery_pending = false;
  return true;
}

void StartupSettings() {
  if (FileExists(kSettingsFileName)) {
    LoadConfig();
  } else {
    SetDefaultConfig();
  }
  RecoverInterruptedSave();
}

namespace {

// A notice on row 22 from column 11, white, with a light red tail.
void Notice(const std::string& text, const std::string& tail = {}) {
  platform::GotoXY(11, 22);
  platform::TextColor(Colour::White);
  platform::Write(text);
  if (tail.empty()) return;
  platform::TextColor(Colour::LightRed);
  platform::Write(tail);
}

// What stands under the settings file's name when it is no regular file.
std::string WhatIsThere() {
  std::string what;
  switch (platform::KindOf(kSettingsFileName)) {
    case platform::EntryKind::Directory: what = "a directory"; break;
    case platform::EntryKind::NamedPipe: what = "a named pipe"; break;
    case platform::EntryKind::Device: what = "a device"; break;
    case platform::EntryKind::Socket: what = "a socket"; break;
    case platform::EntryKind::Missing: return {};
    case platform::EntryKind::Regular:
    case platform::EntryKind::Other: what = "no regular file"; break;
  }
  return platform::LinkTarget(kSettingsFileName).empty() ? what : "a link to " + what;
}

// A name for a notice, cut to `most` characters.
std::string Cut(const std::string& text, size_t most) {
  return text.size() <= most ? text : text.substr(0, most - 3) + "...";
}

}  // namespace

void SettingsLine() {
  const std::string name = kSettingsFileName;
  if (FileExists(kSettingsFileName)) {
    platform::GotoXY(1, 25);
    platform::ClrEol();
    platform::TextColor(Colour::Blue);
    std::string left = "Next PCX filename = " + ProgramConfig.NextPcxName +
                       (ProgramConfig.PcxColour == 'C' ? " (colour)" : " (monochrome)");
    // Writing into column 80 of the last row would scroll the whole screen.
    if (left.size() > 79) left.resize(79);
    platform::Write(left);
    platform::GotoXY(45, 25);
    platform::Write("Negative obs will ");
    if (ProgramConfig.PlotNegative != 'Y') platform::Write("not ");
    platform::Write("be displayed.");
    if (state.unreadable) {
      Notice(name + " cannot be read; using DEFAULT values...", " (kept unchanged)");
    } else if (state.recovered) {
      Notice(name + " was cut short; restored from its interrupted save",
             state.recovery_pending ? " (not yet written)" : "");
    } else if (!state.refused_pcx_name.empty()) {
      Notice("Next PCX name " + Cut(state.refused_pcx_name, 16) + " in " + name + " refused; using 1.PCX");
    }
    return;
  }
  const std::string what = WhatIsThere();
  SetDefaultConfig();
  if (!what.empty()) {
    // Nothing can be saved under the name; the exit save says so again.
    Notice(name + " is " + what + ": DEFAULT values,", " not saved");
  } else if (SaveConfig()) {
    Notice(name + " not found; using DEFAULT values...");
  } else {
    Notice(name + " not found; using DEFAULT values...", " (cannot be written)");
  }
}
