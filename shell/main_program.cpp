// The program's entry and outermost loop: the start sequence, the main menu
// with its ticking clock and key dispatch, and the shutdown sequence.
#include "shell/main_program.h"


#include "core/ascii.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "platform/clock.h"
#include "platform/dropped_file.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/program.h"
#include "platform/text_screen.h"
#include "shell/config.h"
#include "shell/console.h"
#include "shell/detect.h"
#include "shell/menu_screen.h"
#include "shell/program_state.h"
#include "shell/xms.h"

ProgramScreens Screens = {};

void InstallProgramScreens(const ProgramScreens& screens) { Screens = screens; }

namespace {

static struct {
  std::string start_file;  // from the command line, read after the start-up screen
} program = {};

}  // namespace

void OpenAtStart(const std::string& file) { program.start_file = file; }

namespace {

constexpr const char* kTemporaryFiles[] = {kTimingsFileName, kDftFileName, kPdmFileName, kScratchFileName,
                                           kSwapFileName};
constexpr const char* kPictureName = "MERI-ECL.PCX";

constexpr MenuItem kMainMenu[] = {
    {3, 4, "F1 ", "- About Meridan."},
    {43, 4, "F2 ", "- Read observations from disk."},
    {3, 6, "F3 ", "- Display observed lightcurve."},
    {43, 6, "F4 ", "- Phase Plot (and Mean Lightcurve)."},
    {3, 8, "F5 ", "- O-C diagram."},
    {43, 8, "F6 ", "- PDM period analysis."},
    {3, 10, "F7 ", "- DFT period analysis."},
    {43, 10, "F8 ", "- Time every maximum/minimum."},
    {3, 12, "F9 ", "- Toolbox menu."},
    {43, 12, "F10 ", "- Configure Meridan."},
    {3, 21, "ALT-X ", "- exit Meridan."},
};

// The program's own files, whose temporaries a start may clear away: the
// settings and temporary files, the printer spools and the pictures F10
// writes (any name ending in .PCX or .PNG).
bool OwnTarget(std::string_view target) {
  const std::string name = AsciiUpper(std::string(target));
  const auto ends = [&](std::string_view tail) { return name.size() > tail.size() && AsciiEndsWith(name, tail); };
  return name.rfind("MERIDAN.", 0) == 0 || name == "LPT1.PRN" || name == "LPT2.PRN" || ends(".PCX") ||
         ends(".PNG");
}

// Temporaries a run that was killed left beside the program's files. The
// settings' own stay while they still hold settings not yet written back.
bool LeftOver(std::string_view target) {
  return OwnTarget(target) && !(SettingsRecoveryPending() && IsSettingsTarget(target));
}

void StartUp(bool& settings_loaded) {
  platform::TextColor(Colour::Black);
  platform::TextBackground(Colour::LightGrey);
  platform::ClrScr();
  platform::WriteLn("Checking operating system...");
  SystemCheck();
  ClearObservationFlags();
  BuildTitleText();
  platform::WriteLn("Starting" + TitleText.Title + " beta version - some features are incomplete!");
  SystemAdvice();
  StartupSettings();
  for (const std::string& name : platform::LeftTemporaries(LeftOver)) platform::EraseFile(name);
  settings_loaded = true;
  ClaimXms();
  Pause(30);
}

void DrawMenu() {
  HideCursor();
  platform::TextBackground(Colour::LightGrey);
  platform::TextColor(Colour::Yellow);
  platform::ClrScr();
  platform::GotoXY(1, 1);
  platform::Write(TitleText.Title + " " + TitleText.Second);
  platform::GotoXY(23, 2);
  platform::Write("**  Main Menu  **");
  MenuEntries(kMainMenu);
  platform::GotoXY(1, 22);
  platform::TextColor(Colour::Black);
  platform::Write(std::string(80, kDoubleLine));
  SettingsLine();
  // The time-zone notice on the double line next to the clock, unless a
  // settings notice stands there; then on the free row 20.
  DrawZoneNotice(platform::CellAt(11, 22).ch == static_cast<uint8_t>(kDoubleLine) ? 22 : 20, ProgramConfig.TimeZone);
  if (Screens.StatusLine != nullptr) Screens.StatusLine();
  if (Screens.RereadLine != nullptr) Screens.RereadLine();
}

}  // namespace

namespace {

void MainMenu() {
  DrawMenu();
  platform::AcceptDroppedFiles(true);  // only while the menu waits for a key
  do {
    platform::DateTime now = platform::LocalNow();
    DrawClockLine(23, ProgramConfig.TimeZone, now);
    const int second = now.second;
    // Wait for the next second without keeping the processor busy; a key
    // ends the wait at once so the menu answers without delay.
    do {
      ReleaseTimeSlice();
      now = platform::LocalNow();
    } while (now.second == second && !KeyPressed());
  } while (!KeyPressed());

  const platform::Key key = ReadFullKey();
  platform::AcceptDroppedFiles(false);
  const uint8_t ch = AsciiUpper(key.ch);
  // An ordinary key keeps its upper-cased character, which shares its number
  // with a function key's scan code: so typed 'a' (65) runs F7 and 'd' (68)
  // F10, as the menu has always answered them.
  SetMenuKey(ch == 0 ? key.scan : ch == '-' ? ' ' : ch);
  ShowCursor();
}

void NoMagnitudesRefusal() { ShowRefusal(15, 22, "   No numerical magnitudes to plot...   ", 25); }
void AnalysisRefusal() {
  ShowRefusal(1, 22, "   period analysis has overwritten observations in memory...", 30);
}

// F3, F4, F5 and F8 need the observations as they were read.
void RunGuarded(void (*screen)()) {
  if (Flags.AnalysisInMemory) {
    AnalysisRefusal();
  } else if (Flags.HaveMagnitudes) {
    if (screen != nullptr) screen();
  } else {
    NoMagnitudesRefusal();
  }
}

void RunIfMagnitudes(void (*screen)()) {
  if (!Flags.HaveMagnitudes) {
    NoMagnitudesRefusal();
  } else if (screen != nullptr) {
    screen();
  }
}

void Run(void (*screen)()) {
  if (screen != nullptr) screen();
}

// Runs the screen of MenuKey; false for ALT-X.
bool Dispatch() {
  switch (MenuKey) {
    case KeyCode::F1: Run(Screens.About); break;
    case KeyCode::F2: Run(Screens.ReadObservations); break;
    case KeyCode::CtrlF2:
      if (Screens.Selection != nullptr && Screens.CurrentDataFile != nullptr &&
          !Screens.CurrentDataFile->empty())
        Screens.Selection(*Screens.CurrentDataFile);
      break;
    case KeyCode::F3: RunGuarded(Screens.Lightcurve); break;
    case KeyCode::F4: RunGuarded(Screens.PhasePlot); break;
    case KeyCode::F5: RunGuarded(Screens.OcDiagram); break;
    case KeyCode::F6: RunIfMagnitudes(Screens.Pdm); break;
    case KeyCode::F7: RunIfMagnitudes(Screens.Dft); break;
    case KeyCode::F8: RunGuarded(Screens.Timings); break;
    case KeyCode::F9:
      if (Screens.Toolbox != nullptr)
        Screens.Toolbox(OsDescription, TitleText.Title, TitleText.Second, kSettingsFileName, kPictureName);
      break;
    case KeyCode::F10: Run(Screens.Setup); break;
    case platform::kDroppedFileScan: {
      std::string path;
      if (platform::TakeDroppedFile(path) && Screens.ReadObservationsOf != nullptr) Screens.ReadObservationsOf(path);
      break;
    }
    case KeyCode::AltX: return false;
    default: break;  // every other key: the menu is drawn again
  }
  return true;
}

// The shutdown sequence. After ALT-X the farewell stays two seconds; after
// a quit request (the window closed, a signal) the program ends at once
// after it, as the request asks.
// `reason`, when given, is why the program ends before the user asked it to.
void Shutdown(bool quit_requested, const char* reason = nullptr) {
  // A quit asked for from now on changes nothing: the shutdown runs whole.
  platform::AcknowledgeQuit();
  std::string left;  // the temporary files that could not be erased
  for (const char* name : kTemporaryFiles)
    if (FileExists(name) && !platform::EraseFile(name)) left += std::string(left.empty() ? "" : ", ") + name;
  platform::Window(1, 1, 80, 25);
  platform::TextColor(Colour::LightGrey);
  platform::TextBackground(Colour::Black);
  ShowCursor();
  platform::ClrScr();
  if (reason != nullptr) {
    platform::TextColor(Colour::LightRed);
    platform::WriteLn(reason);
    platform::TextColor(Colour::LightGrey);
  }
  const std::string settings = kSettingsFileName;
  const bool unreadable = ConfigUnreadable();
  const bool saved = !unreadable && SaveConfig();
  std::string farewell = unreadable ? settings + " could not be read and is kept unchanged"
                         : saved    ? "Latest " + settings + " saved"
                                    : settings + " could NOT be saved";
  farewell += saved ? ", " : "; ";
  farewell += left.empty() ? "temporary files erased..." : "temporary files NOT erased: " + left;
  if (!saved || !left.empty()) platform::TextColor(Colour::LightRed);
  platform::WriteLn(farewell);
  platform::TextColor(Colour::LightGrey);
  if (Screens.ReleaseStore != nullptr) Screens.ReleaseStore();
  ReleaseXms();
  platform::WriteLn();
  platform::WriteLn();
  platform::WriteLn("Thank you for using " + TitleText.Title);
  platform::WriteLn();
  platform::WriteLn();
  platform::WriteLn();
  if (!quit_requested) Pause(20);
}

}  // namespace

int MeridanProgram() {
  bool settings_loaded = false;
  bool quit_requested = false;
  try {
    StartUp(settings_loaded);
    if (!program.start_file.empty() && Screens.ReadObservationsOf != nullptr)
      Screens.ReadObservationsOf(program.start_file);
    do {
      MainMenu();
    } while (Dispatch());
  } catch (const platform::QuitSignal&) {
    // The window was closed or the process asked to stop: end in order.
    platform::AcknowledgeQuit();
    if (!settings_loaded) return 0;  // nothing to save yet, nothing written
    quit_requested = true;
  } catch (const std::bad_alloc&) {
    // Memory ran out in a screen that has no way to refuse the work: the
    // settings and the user's files are kept by ending in order.
    if (!settings_loaded) return 1;
    Shutdown(true, "Meridan ran out of memory and ends here; nothing else is lost.");
    return 1;
  }
  Shutdown(quit_requested);
  return 0;
}
