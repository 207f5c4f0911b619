// The persisted settings, ProgramConfig, and their file MERIDAN.CFG.
#pragma once
#include <cstdint>
#include <string>

constexpr const char* kConfigFileName = "MERIDAN.CFG";

// The PrinterPort of the system printer (CUPS): a value no settings file
// held before it was offered.
constexpr uint8_t kSystemPrinterPort = 4;

// The values a settings file may hold for the two reals that are not
// angles; what the setup screen takes, the file loads back.
constexpr long double kTimeZoneLimitHours = 24;  // -24 ... +24
constexpr long double kChartScaleLowest = 1e-9L, kChartScaleHighest = 1e9L;

struct ConfigRecord {
  uint8_t PrinterPort = 1;        // 1 = LPT1, 2 = LPT2, kSystemPrinterPort
  uint8_t PrinterType = 24;       // 9, 24 or 99 (PCL)
  long double TimeZone = 9.5L;    // local time minus UT, hours
  long double Latitude = -0.60941L;   // radians, north positive
  long double Longitude = -2.41728L;  // radians, west positive
  char PlotNegative = 'Y';
  char AlwaysHeliocentric = 'N';
  char PcxColour = 'C';
  char AutoMagLimits = 'Y';
  char WindowsFullScreen = 'Y';
  long double VsnetChartScale = 0.02L;
  uint8_t ChartLabelLimit = 25;
  uint16_t XmsKb = 0;
  std::string NextPcxName = "1.PCX";
  std::string LastDataFile;       // any path the system allows, never cut
};

extern ConfigRecord ProgramConfig;

void SetDefaultConfig();
// Reads the file into ProgramConfig; whatever cannot be read keeps its default.
void LoadConfig();
// Reads a settings file into the given record (the toolbox keeps its own
// copy). False, with every field at its default, when the file could not be
// opened or read (missing, no permission, a read error).
bool LoadConfigInto(ConfigRecord& config);
// True when the last LoadConfig found the file but could not read it: the
// menu says so and the shutdown leaves the file as it is. Cleared by
// SetDefaultConfig (the file was missing).
bool ConfigUnreadable();
// Writes ProgramConfig to MERIDAN.CFG; false when it could not be written.
bool SaveConfig();
// The same from another record (the toolbox writes its own copy).
bool SaveConfigFrom(const ConfigRecord& config);
// The seven lines of the file, each ended by CR LF. The text fields hold
// any length; one holding a control character is written empty.
std::string ConfigFileText(const ConfigRecord& config);

void StartupSettings();  // at start-up: MERIDAN.CFG into ProgramConfig, or the defaults without it
// The main menu's settings line (or the missing-file notice), and the
// notice on row 22 while the file cannot be read.
void SettingsLine();
