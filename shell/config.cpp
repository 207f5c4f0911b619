// The settings record and its seven-line file MERIDAN.CFG. Loading is
// lenient: every field that cannot be read from the file keeps its default,
// so a damaged file never stops the program.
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

constexpr size_t kMaxTextField = 255;
constexpr size_t kConfigLines = 7;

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

std::string TextField(std::string_view line) { return std::string(line.substr(0, kMaxTextField)); }

}  // namespace

void SetDefaultConfig() { ProgramConfig = ConfigRecord{}; }

void LoadConfigInto(ConfigRecord& config) {
  config = ConfigRecord{};
  platform::TextFile file;
  if (!platform::OpenTextFile(file, kConfigFileName)) return;
  std::vector<std::string> lines;
  std::string_view line;
  while (lines.size() < kConfigLines && platform::ReadTextLine(file, line)) lines.emplace_back(line);
  platform::CloseTextFile(file);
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
  if (!lines[5].empty()) config.NextPcxName = TextField(lines[5]);
  config.LastDataFile = TextField(lines[6]);
}

void LoadConfig() { LoadConfigInto(ProgramConfig); }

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
  text += config.NextPcxName + "\r\n";
  text += config.LastDataFile + "\r\n";
  return text;
}

bool SaveConfigFrom(const ConfigRecord& config) {
  return platform::ReplaceFileContents(kConfigFileName, ConfigFileText(config));
}

bool SaveConfig() { return SaveConfigFrom(ProgramConfig); }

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
