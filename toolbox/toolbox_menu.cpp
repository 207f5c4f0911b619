// The toolbox menu: its screen, clock loop and key dispatch, the PCX viewer
// with renaming, and what the utilities share.
#include "toolbox/toolbox.h"

#include "core/ascii.h"
#include "core/constants.h"
#include "observations/read_dialog.h"
#include "output/capture.h"
#include "output/pcx_viewer.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text_screen.h"
#include "plots/plot_screen.h"
#include "shell/console.h"
#include "shell/menu_screen.h"
#include "shell/pick_list.h"
#include "toolbox/catalogue_search.h"
#include "toolbox/cepheid.h"
#include "toolbox/chart_viewer.h"
#include "toolbox/eclipse.h"
#include "toolbox/precession_dialog.h"
#include "toolbox/sun_moon_panel.h"
#include "toolbox/time_dialog.h"

// Runs the toolbox's menu loop and holds what its utilities share. ToolboxMenu sets up the visit
// and loads the settings, then repeats one round: draw the menu, tick the clock until a key is
// waiting, read it and start the matching utility. Utilities read Toolbox and ToolboxConfig, so
// both must be filled before one runs. An ESC ends the loop, whether read at the menu or left in
// Toolbox.LastKey by a utility. The remaining functions are dialog, rename and picture helpers.
ToolboxVisit Toolbox = {};
ConfigRecord ToolboxConfig = {};

void ClearToolboxVisit() {
  Toolbox = ToolboxVisit{};
  ToolboxConfig = ConfigRecord{};
}

namespace {


// Column, row, key and text of the entries. The table only draws them; Dispatch binds the keys, so
// a new entry needs a change in both.
constexpr MenuItem kToolboxMenu[] = {
    {3, 4, "F1 ", "- Time conversions."},
    {43, 4, "F2 ", "- Display (and rename) PCX images."},
    {3, 6, "F3 ", "- VSNET star charts."},
    {43, 6, "F4 ", "- Cepheid distance."},
    {3, 8, "F5 ", "- GCVS & NSV catalogues."},
    {43, 8, "F6 ", "- Eclipsing binary model."},
    {3, 10, "F7 ", "- Precession."},
    {3, 18, "ESC ", "- return to Main Menu."},
};

static struct {
  // True makes the next Tick draw the panel whatever the time; needed after DrawMenu, which clears
  // the panel's rows.
  bool refresh = true;
  long double jd_now = 0;
} state = {};

void DrawMenu() {
  platform::TextBackground(Colour::LightGrey);
  platform::TextColor(Colour::Yellow);
  platform::ClrScr();
  HideCursor();
  platform::GotoXY(1, 1);
  platform::Write(Toolbox.Title + "   Toolbox Menu  ");
  MenuEntries(kToolboxMenu);
  platform::GotoXY(1, 19);
  platform::TextColor(Colour::Black);
  platform::Write(std::string(80, kDoubleLine));
}

// One tick: the clock line every second, the panel when asked for and at
// every quarter hour.
void Tick(const platform::DateTime& now) {
  // The clock line yields the Julian Day the panel needs, so it goes first.
  state.jd_now = DrawClockLine(20, ToolboxConfig.TimeZone, now);
  if (SunMoonPanelDue(state.refresh, now)) DrawSunMoonPanel(state.jd_now, ToolboxConfig);
  state.refresh = false;
}

// Leaves the key unread for ToolboxMenu. A key already waiting skips the ticks, so clock and panel
// stay undrawn for that round.
void WaitForKey() {
  while (!KeyPressed()) {
    platform::DateTime now = platform::LocalNow();
    Tick(now);
    const int second = now.second;
    // Idles until the second changes, giving one Tick a second. Testing for a difference, not a
    // larger value, also carries 59 over to 0.
    do {
      ReleaseTimeSlice();
      now = platform::LocalNow();
    } while (now.second == second && !KeyPressed());
  }
}

void PcxScreen() {
  UtilityHeader("  PCX image viewer");
  FileIntroduction();
  platform::WriteLn("You may use DOS wildcards in file names.");
  ShowCursor();
}

// The name of the PCX file to show, an existing one, or "".
std::string AskPcxName() {
  const std::string name = AskExistingFile("PCX file name ? ", true, PcxScreen);
  ShowCursor();
  platform::GotoXY(5, 25);
  platform::ClrEol();
  return name;
}

void ViewAndRenamePcx() {
  const std::string name = AskPcxName();
  if (name.empty()) return;
  if (!ViewPcxUntilEnter(name)) {
    // Back to the toolbox menu, where the user was.
    platform::ClrScr();
    platform::Write("There was a problem with your selected PCX file...");
    Pause(20);
    return;
  }
  platform::ClrScr();
  platform::TextColor(Colour::Black);
  platform::GotoXY(15, 7);
  platform::Write("You have just seen " + name);
  platform::GotoXY(15, 8);
  if (PromptChoice("Rename this image (Y/N) ? ") != 'Y') return;
  platform::GotoXY(15, 9);
  const std::string new_name = PromptLine("new name ? ");
  platform::TextColor(Colour::Black);
  // As on DOS, a rename never replaces a file that is already there.
  const bool taken = platform::IsRegularFile(new_name) || platform::IsDirectory(new_name);
  // RenameFile is reached only with a name that is neither empty nor taken. Typing the image's
  // present name counts as taken.
  if (new_name.empty() || taken || !platform::RenameFile(name, new_name)) {
    platform::GotoXY(17, 11);
    platform::TextColor(Colour::LightRed);
    platform::Write(taken ? new_name + " exists already; the image keeps its name."
                          : std::string("The image could not be renamed; it keeps its name."));
    ErrorBeep();
    platform::GotoXY(17, 12);
    platform::TextColor(Colour::Black);
  } else {
    platform::GotoXY(17, 11);
    platform::Write("Image renamed to " + platform::FullPath(new_name));
    platform::GotoXY(17, 12);
  }
  platform::Write("returning to menu...");
  Pause(25);
}

void Dispatch(uint8_t code) {
  switch (code) {
    case KeyCode::F1: TimeConversionDialog(ToolboxConfig.TimeZone); break;
    case KeyCode::F2: ViewAndRenamePcx(); break;
    case KeyCode::F3: ChartViewer(); break;
    case KeyCode::F4: CepheidDistance(); HideCursor(); break;
    case KeyCode::F5: CatalogueSearch(); HideCursor(); break;
    case KeyCode::F6: EclipsingBinaryModel(); HideCursor(); break;
    case KeyCode::F7: PrecessionDialog(); HideCursor(); break;
    default: break;  // F8, F9, F10 and every other key: the menu is drawn again
  }
}

}  // namespace

void ToolboxMenu(const std::string& os, const std::string& title, const std::string& second,
                 const std::string& config_name, const std::string& picture_name) {
  // LastKey and LastScan are not listed and so return to 0.
  Toolbox = {os, title, second, config_name, picture_name};
  LoadConfigInto(ToolboxConfig);
  // The main program's copy holds the name its last save advanced to.
  ShareNextPcxName(ToolboxConfig, nullptr);
  state = {};
  for (;;) {
    DrawMenu();
    WaitForKey();
    const platform::Key key = ReadFullKey();
    Toolbox.LastKey = AsciiUpper(key.ch);
    Toolbox.LastScan = key.scan;
    // Extended keys arrive with character 0, so F3 is dispatched on its scan code, while ESC is
    // known by its character.
    const uint8_t code = Toolbox.LastKey == 0 ? key.scan : Toolbox.LastKey;
    platform::TextColor(Colour::Black);
    ShowCursor();
    if (code == kEsc) break;
    Dispatch(code);
    state.refresh = true;
    // The chart viewer stores the keys it reads in Toolbox, so an ESC pressed there ends the
    // toolbox as well.
    if (Toolbox.LastKey == kEsc) break;
  }
  HideCursor();
}

bool ToolboxSavePcx() { return ShareNextPcxName(ToolboxConfig, SavePcxScreenWith); }

void ToolboxPrint() { PrintScreenWith(ToolboxConfig); }

void FileIntroduction() { WriteFileNameHelp(); }

// Repeats until a name exists or the user gives up, so a returned name that is not empty has just
// been found to exist. A name that is not found brings the dialog up afresh.
std::string AskExistingFile(std::string_view prompt, bool notice_when_empty, void (*screen)(), int entry_column) {
  for (;;) {
    screen();
    platform::GotoXY(1, 8);
    platform::TextColor(Colour::White);
    platform::Write(prompt);
    if (entry_column > 0) platform::GotoXY(entry_column, 8);
    std::string name = PromptLine("");
    if (name.empty()) {
      if (notice_when_empty) {
        platform::GotoXY(15, 8);
        platform::TextColor(Colour::Red);
        platform::ClrEol();
        platform::WriteLn(" No file specified; returning to menu... ");
        Pause(20);
        platform::ClrEol();
      }
      return {};
    }
    HideCursor();
    name = PickFileAtDialogPlace(AsciiUpper(name));
    ShowCursor();
    // An empty pick ends the dialog without the red notice.
    if (name.empty()) return {};
    if (FileExists(name)) return name;
  }
}

// At 10:30:00 it is due, at 10:30:01 and 10:31:00 not; with one tick a second that is one drawing
// per quarter hour.
bool SunMoonPanelDue(bool refresh, const platform::DateTime& now) {
  return refresh || (now.minute % 15 == 0 && now.second == 0);
}

void RefuseEntry(std::string_view message) {
  platform::TextColor(Colour::LightRed);
  platform::WriteLn(message);
  ErrorBeep();
  platform::TextColor(Colour::Black);
}

void UtilityHeader(std::string_view name) {
  platform::ClrScr();
  platform::GotoXY(1, 1);
  platform::TextColor(Colour::Yellow);
  platform::WriteLn(Toolbox.Title + std::string(name));
  platform::GotoXY(1, 2);
  platform::TextColor(Colour::Black);
}

bool ViewPcxUntilEnter(const std::string& name) {
  // Static because the two lambdas capture nothing and reach the name and the result through it.
  static struct {
    std::string name;
    bool shown;
  } view = {};
  // The result starts false, so one left true by an earlier picture is not returned.
  view = {name, false};
  RunPlotScreen({.Enter = [] { view.shown = ShowPcxFile(9, view.name); },
                 .Key = [](platform::Key key) { return key.ch != kEnter; }});
  return view.shown;
}
