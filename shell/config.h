// The persisted settings, ProgramConfig, and their file MERIDAN.CFG.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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
// opened or read (missing, no permission, a read error); a file that is
// there but could not be read counts as unreadable from then on.
bool LoadConfigInto(ConfigRecord& config);
// True when a load found the file but could not read it: the menu says so
// and no writer replaces the file (it may hold settings worth more than the
// defaults). Cleared by a LoadConfig that reads it, and by SetDefaultConfig
// (the file was missing).
bool ConfigUnreadable();
// Writes ProgramConfig to MERIDAN.CFG; false when it could not be written,
// and at once while ConfigUnreadable.
bool SaveConfig();
// The same from another record (the toolbox writes its own copy).
bool SaveConfigFrom(const ConfigRecord& config);
// F8 of the plots: the fainter-than estimates shown or not, in memory.
void TogglePlotNegative();
// Whether the plots show the fainter-than estimates.
bool PlotsNegatives();
// The file a reading took its observations from, kept for the next start
// (saved with the other settings).
void SetLastDataFile(const std::string& name);
// A copy of the settings (the toolbox's) and ProgramConfig hold one next
// PCX name: the copy takes ProgramConfig's, `use` runs on the copy (a PCX
// save advances the name; nullptr only takes it) and ProgramConfig keeps
// the name the copy was left with. Returns what `use` returned, true
// without one.
bool ShareNextPcxName(ConfigRecord& copy, bool (*use)(ConfigRecord&));
// A name the PCX save may take from the file: a plain file name in the
// current directory (no drive, no directory part, no wildcard or control
// character) ending in ".PCX". Anything else loads as "1.PCX".
bool IsPlainPcxName(std::string_view name);
// True when `text` holds the seven lines the program writes, each ended,
// with every number in its place: a save that was not cut short.
bool CompleteSettingsText(std::string_view text);
// True while settings taken from an interrupted save could not be written
// back: their temporary file must stay.
bool SettingsRecoveryPending();
// A name that is the settings file's (in any letter case).
bool IsSettingsTarget(std::string_view target);
// The seven lines of the file, each ended by CR LF. The text fields hold
// any length; one holding a control character is written empty.
std::string ConfigFileText(const ConfigRecord& config);

// At start-up: MERIDAN.CFG into ProgramConfig, or the defaults without it.
// When the file is empty or not whole settings and a save that was cut
// short left a complete temporary beside it, the settings are taken from
// that and the save is finished.
void StartupSettings();
// The main menu's settings line (or the missing-file notice), and on row
// 22 the notice of a file that cannot be read, is no file, held a next PCX
// name that could not be used, or was restored from an interrupted save.
void SettingsLine();
