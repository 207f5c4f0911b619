// The toolbox: the second menu with its clock and Sun and Moon panel, and
// what its utilities share for one visit (the texts the main menu passes,
// the toolbox's own copy of the settings, the last key read).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "shell/config.h"

struct ToolboxVisit {
  std::string Os;           // the operating-environment description
  std::string Title;        // first header line
  std::string Second;       // second header line
  std::string ConfigName;   // "MERIDAN.CFG"
  std::string PictureName;  // "MERI-ECL.PCX", the eclipse diagram
  // The key last read by the menu, the chart viewer or the eclipse diagram
  // offer: ESC there ends the visit. Extended keys are kept as 0, scan code.
  uint8_t LastKey = 0;
  uint8_t LastScan = 0;
};
extern ToolboxVisit Toolbox;

// The toolbox's copy of the settings, read from the file at every entry.
extern ConfigRecord ToolboxConfig;

// No visit and the copy at the defaults, as at start-up.
void ClearToolboxVisit();

// Runs the toolbox until ESC.
void ToolboxMenu(const std::string& os, const std::string& title, const std::string& second,
                 const std::string& config_name, const std::string& picture_name);

// The panel is drawn after every key (refresh) and at every quarter hour.
bool SunMoonPanelDue(bool refresh, const platform::DateTime& now);

// A PCX save of the graphics screen with ToolboxConfig. The name used next
// is one value with the main program's: both copies advance together.
bool ToolboxSavePcx();
void ToolboxPrint();

// Rows 2 to 4 of the file dialogs: where files are found, and how to get a
// pick list. The cursor then stands at the start of row 5.
void FileIntroduction();
// A file dialog's name entry at row 8 with the pick list: the name of an
// existing file, or "" when none was given (with the red notice when asked
// for) or the pick list chose none. `screen` draws the dialog before each
// try; the name is typed after the prompt or from `entry_column` on.
std::string AskExistingFile(std::string_view prompt, bool notice_when_empty, void (*screen)(),
                            int entry_column = 0);

// A refused entry in a dialog: the message in light red with the error
// beep on its own line, then the dialog's black text again.
void RefuseEntry(std::string_view message);

// The header line of a utility: clears the screen and writes the title line
// and the utility's name in yellow, then goes to row 2 in black.
void UtilityHeader(std::string_view name);

// Shows a PCX file on the graphics screen until Enter; false when the file
// could not be shown.
bool ViewPcxUntilEnter(const std::string& name);
