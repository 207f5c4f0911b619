// The setup screen. It reloads the settings file on entry, shows the
// detection summary and the settings, and on Y asks the twelve questions.
// The answers are gathered in a copy and become ProgramConfig only when all
// are in, so a program ended in the middle of the questions saves the old
// settings at its exit.
#include "shell/setup_screen.h"

#include <cmath>

#include "astro/calendar.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/text_screen.h"
#include "shell/config.h"
#include "shell/console.h"
#include "shell/detect.h"
#include "shell/menu_screen.h"
#include "shell/program_state.h"
#include "shell/xms.h"

namespace {

constexpr char kDegreeSign = static_cast<char>(248);
constexpr uint64_t kProgramReserveBytes = 66000;
constexpr int kChangeRow = 16, kQuestionRow = 18;
constexpr size_t kMaxSystemText = 70;  // "system - " and this end before column 80

void Label(std::string_view text) {
  platform::TextColor(Colour::Black);
  platform::Write(text);
}

void Value(std::string_view text) {
  platform::TextColor(Colour::White);
  platform::Write(text);
}

void YesNoLine(std::string_view label, char flag) {
  Label(label);
  Value(flag == 'Y' ? "Yes" : "No");
  platform::WriteLn();
}

std::string PrinterName(uint8_t type) {
  switch (type) {
    case 9: return "9-pin dot matrix";
    case 24: return "24-pin dot matrix";
    case 99: return "laser/inkjet";
    default: return {};
  }
}

bool XmsUsable() { return CpuType() >= 6 && XmsPresent(); }

void DrawDetection() {
  platform::GotoXY(1, 22);
  Label(std::string(80, kDoubleLine));
  platform::GotoXY(20, 22);
  Label("  Hardware & operating system detection  ");

  platform::GotoXY(1, 23);
  Label("Display is ");
  if (IsVga()) {
    Value("VGA compatible.");
  } else {
    platform::TextColor(Colour::LightRed);
    platform::Write("NOT VGA compatible!");
  }
  Label("  CPU is ");
  Value(CpuName(CpuType()));
  Label("  coprocessor");
  Value(HasCoprocessor() ? " detected" : " not detected");

  platform::GotoXY(1, 24);
  const uint64_t bytes = platform::AvailableMemoryBytes();
  Label("Available memory - conventional ");
  if (bytes == platform::kNoMemoryLimit)
    Value("unknown");  // the host gives no figure
  else
    Value(IntText(static_cast<int64_t>(bytes > kProgramReserveBytes ? (bytes - kProgramReserveBytes) / 1024 : 0)));
  Label(" kB,  XMS ");
  if (CpuType() < 6) {
    Value("not available,  ");
  } else if (XmsPresent()) {
    Value(IntText(XmsFreeKb()));
    Label(" kB free");
  } else {
    Value("not installed");
  }

  platform::GotoXY(1, 25);
  Label("system - ");
  Value(OsDescription.substr(0, kMaxSystemText));
}

// Step 3: the file's settings replace those in memory, except the two that
// this screen neither shows nor asks and that the program may have changed
// since the last save (the observation file last read, the next PCX name).
void ReloadSettings() {
  const std::string last_data_file = ProgramConfig.LastDataFile;
  const std::string next_pcx_name = ProgramConfig.NextPcxName;
  if (FileExists(kSettingsFileName)) {
    LoadConfig();
  } else {
    Value(kSettingsFileName);
    platform::WriteLn(" not found; using DEFAULT values...");
    SetDefaultConfig();
  }
  ProgramConfig.LastDataFile = last_data_file;
  ProgramConfig.NextPcxName = next_pcx_name;
}

void DrawSettings(const ConfigRecord& c) {
  Label("Printer type is a ");
  Value(PrinterName(c.PrinterType));
  Label(" on printer port ");
  Value(c.PrinterPort == kSystemPrinterPort ? "the system printer" : c.PrinterPort == 1 ? "LPT1" : "LPT2");
  platform::WriteLn();

  Label("Time Zone = ");
  Value((c.TimeZone >= 0 ? "UT +" : "UT -") + RealText(std::fabs(c.TimeZone), 3, 1) + "h");
  platform::WriteLn();

  Label("Latitude = ");
  Value(SiteAngleText(c.Latitude, 'N', 'S'));
  Label("    Longitude = ");
  Value(SiteAngleText(c.Longitude, 'W', 'E'));
  platform::WriteLn();

  YesNoLine("Negative observations also plotted : ", c.PlotNegative);
  YesNoLine("Observed times always converted to Heliocentric JDs : ", c.AlwaysHeliocentric);

  Label("PCX files to be saved as : ");
  Value(c.PcxColour == 'C' ? "Colour" : "Monochrome (black & white)");
  platform::WriteLn();

  Label("XMS memory used by program : ");
  Value(XmsUsable() ? IntText(c.XmsKb) + " kB" : "Not available");
  platform::WriteLn();

  Label("Magnitude limits for lightcurves : ");
  Value(c.AutoMagLimits == 'Y' ? "Automatic" : "User-selected");
  platform::WriteLn();

  YesNoLine("In Windows 3.x, graphics screens demand Full Screen mode : ", c.WindowsFullScreen);

  Label("Default VSNET chart scale is ");
  Value(RealText(c.VsnetChartScale, 4, 2));
  Label(" arcseconds/unit.");
  platform::WriteLn();
}

// Every question is written in yellow at the start of row 18, cleared
// first; the minutes and the side of a site angle follow on the same row.
void AtQuestionRow(int column = 1) {
  platform::GotoXY(column, kQuestionRow);
  if (column == 1) platform::ClrEol();
  platform::TextColor(Colour::Yellow);
}

int64_t AskOneOf(std::string_view prompt, std::initializer_list<int64_t> allowed) {
  for (;;) {
    AtQuestionRow();
    const int64_t value = PromptInteger(prompt, 0, 255);
    for (const int64_t a : allowed)
      if (value == a) return value;
  }
}

// A real the settings file can hold; anything outside is asked again.
// `beside`, when given, stands at column 50 of the question's row.
long double AskReal(std::string_view prompt, long double lowest, long double highest, std::string_view beside = {}) {
  for (;;) {
    AtQuestionRow();
    if (!beside.empty()) {
      platform::GotoXY(50, kQuestionRow);
      platform::Write(beside);
      platform::GotoXY(1, kQuestionRow);
    }
    const long double value = PromptReal(prompt);
    if (value >= lowest && value <= highest) return value;
    ErrorBeep();
  }
}

uint8_t AskChoice(std::string_view prompt) {
  AtQuestionRow();
  return PromptChoice(prompt);
}

// Degrees and minutes (each 0 to 255 taken as typed; both may be typed on
// one line), then the side; the result in radians.
long double AskSiteAngle(std::string_view degrees_prompt, std::string_view side_prompt, uint8_t negative_side) {
  AtQuestionRow();
  const int64_t degrees = PromptInteger(degrees_prompt, 0, 255, true);
  AtQuestionRow(40);
  const int64_t minutes = PromptInteger("minutes (0-59) ? ", 0, 255);
  AtQuestionRow(65);
  const uint8_t side = PromptChoice(side_prompt);
  const long double angle = degrees + minutes / 60.0L;
  return DegToRad(side == negative_side ? -angle : angle);
}

// Step 7: each character to one of its two values.
char OneOf(uint8_t answer, char listed, char otherwise) { return answer == listed ? listed : otherwise; }

void AskEverything(ConfigRecord& c) {
  c.PrinterType = static_cast<uint8_t>(AskOneOf("Printer type: 9-pin (9), 24-pin (24), or laser (99) ? ", {9, 24, 99}));
  c.PrinterPort = static_cast<uint8_t>(
      AskOneOf("Printer port: LPT1 (1), LPT2 (2) or the system printer (" + IntText(kSystemPrinterPort) + ") ? ",
               {1, 2, kSystemPrinterPort}));
  long double host_zone = 0;
  const std::string system_zone =
      platform::HostUtcOffsetHours(host_zone) ? "(the system clock is " + UtOffsetText(host_zone) + ")" : "";
  c.TimeZone = AskReal("New Time Zone (UT + ? hours) ", -kTimeZoneLimitHours, kTimeZoneLimitHours, system_zone);
  c.Latitude = AskSiteAngle("New Latitude - degrees (0-90) ? ", "N or S ? ", 'S');
  c.Longitude = AskSiteAngle("New Longitude - degrees (0-180) ? ", "E or W ? ", 'E');
  const uint8_t negative = AskChoice("Plot negative observations (Y/N) ? ");
  const uint8_t heliocentric = AskChoice("Always convert reported times to Heliocentric JDs (Y/N) ? ");
  const uint8_t colour = AskChoice("Save PCX files in (C)olour or (M)onochrome ? ");
  if (CpuType() < 6) {
    c.XmsKb = 0;
  } else {
    AtQuestionRow();
    c.XmsKb = static_cast<uint16_t>(PromptInteger("Maximum kB of XMS memory to use ? ", 0, 65535));
  }
  const uint8_t automatic = AskChoice("Automatic magnitude limits on lightcurves (Y/N) ? ");
  const uint8_t full_screen = AskChoice("In Windows 3.1, graphics always demand Full Screen mode (Y/N) ? ");
  c.VsnetChartScale = AskReal("Default VSNET chart scale (arcseconds/unit) ? ", kChartScaleLowest, kChartScaleHighest);

  AtQuestionRow();
  c.PlotNegative = OneOf(negative, 'N', 'Y');
  c.AlwaysHeliocentric = OneOf(heliocentric, 'Y', 'N');
  c.PcxColour = OneOf(colour, 'M', 'C');
  c.AutoMagLimits = OneOf(automatic, 'N', 'Y');
  c.WindowsFullScreen = OneOf(full_screen, 'N', 'Y');

  // Step 8: never more than the driver has free; with no driver 0 - 1
  // wraps to 65535 and the typed figure stands.
  const uint16_t limit = static_cast<uint16_t>(XmsFreeKb() - 1);
  if (limit < c.XmsKb) c.XmsKb = limit;
}

}  // namespace

std::string SiteAngleText(long double radians, char positive_side, char negative_side) {
  const int64_t minutes = RoundHalfEven(std::fabs(RadToDeg(radians)) * 60);
  return IntText(minutes / 60, 2) + kDegreeSign + IntText(minutes % 60, 2) + "'" +
         (radians < 0 ? negative_side : positive_side);
}

void SetupScreen() {
  platform::TextBackground(Colour::Green);
  platform::TextColor(Colour::Yellow);
  platform::ClrScr();
  platform::WriteLn(TitleText.Title + "   Program setup recorded in " + kSettingsFileName);
  DrawDetection();

  platform::GotoXY(1, 3);
  ReloadSettings();
  DrawSettings(ProgramConfig);

  platform::GotoXY(1, kChangeRow);
  platform::TextColor(Colour::Yellow);
  if (PromptChoice("Change this setup (Y/N) ? ") != 'Y') return;
  platform::GotoXY(1, kChangeRow);
  platform::ClrEol();

  ConfigRecord changed = ProgramConfig;
  AskEverything(changed);
  ProgramConfig = changed;

  if (SaveConfig()) {
    platform::TextColor(Colour::Yellow);
    platform::WriteLn(std::string("New ") + kSettingsFileName + " saved...");
    Pause(1);
  } else {
    platform::TextColor(Colour::LightRed);
    platform::WriteLn(std::string(kSettingsFileName) + " could NOT be saved; the file on disk is unchanged...");
    ErrorBeep();
    Pause(25);
  }
}
