// The settings record and its seven-line file MERIDAN.CFG. Loading is
// lenient: every field that cannot be read from the file keeps its default,
// so a damaged file never stops the program. A file that cannot be read at
// all is never written over at exit: it may hold settings worth more than
// the defaults.
#include "shell/config.h"

#include <string_view>
#include <vector>

#include "core/constants.h"
#include "core/number_text.h"
#include "platform/files.h"
#include "platform/text_file.h"
#include "platform/text_screen.h"
#include "shell/console.h"

ConfigRecord ProgramConfig = {};

namespace {

constexpr size_t kConfigLines = 7;

static struct {
  bool unreadable;  // ProgramConfig's file exists but could not be read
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

}  // namespace

void SetDefaultConfig() {
  ProgramConfig = ConfigRecord{};
  state.unreadable = false;
}

bool LoadConfigInto(ConfigRecord& config) {
  config = ConfigRecord{};
  platform::TextFile file;
  if (!platform::OpenTextFile(file, kConfigFileName)) return false;
  std::vector<std::string> lines;
  std::string_view line;
  while (lines.size() < kConfigLines && platform::ReadTextLine(file, line)) lines.emplace_back(line);
  const bool read_whole = file.io_error == 0;
  platform::CloseTextFile(file);
  if (!read_whole) {
    config = ConfigRecord{};
    return false;
  }
  lines.resize(kConfigLines);  // missing lines read as empty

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
  // An empty name would leave the PCX save without a file name.
  if (!lines[5].empty()) config.NextPcxName = lines[5];
  // A name stored in the drive form of earlier versions ("C:\OBS\SS.TXT")
  // is taken as the host path it denotes, and saved so from now on.
  config.LastDataFile = lines[6];
  if (config.LastDataFile.find('\\') != std::string::npos ||
      (config.LastDataFile.size() >= 2 && config.LastDataFile[1] == ':'))
    config.LastDataFile = platform::FullPath(config.LastDataFile);
  return true;
}

void LoadConfig() {
  state.unreadable = !LoadConfigInto(ProgramConfig) && FileExists(kConfigFileName);
}

bool ConfigUnreadable() { return state.unreadable; }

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
  return platform::ReplaceFileContents(kConfigFileName, ConfigFileText(config));
}

bool SaveConfig() {
  if (!SaveConfigFrom(ProgramConfig)) return false;
  state.unreadable = false;  // the file now holds these settings
  return true;
}

void StartupSettings() {
  if (FileExists(kConfigFileName)) {
    LoadConfig();
  } else {
    SetDefaultConfig();
  }
}

void SettingsLine() {
  if (FileExists(kConfigFileName)) {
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
      platform::GotoXY(11, 22);
      platform::TextColor(Colour::White);
      platform::Write(kConfigFileName);
      platform::Write(" cannot be read; using DEFAULT values...");
      platform::TextColor(Colour::LightRed);
      platform::Write(" (kept unchanged)");
    }
  } else {
    platform::GotoXY(11, 22);
    platform::TextColor(Colour::White);
    platform::Write(kConfigFileName);
    platform::Write(" not found; using DEFAULT values...");
    SetDefaultConfig();
    if (!SaveConfig()) {
      platform::TextColor(Colour::LightRed);
      platform::Write(" (cannot be written)");
    }
  }
}
