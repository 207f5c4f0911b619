// The two capture actions of every graphics screen: F10 saves the picture
// as the next numbered PCX file (with a PNG of the same pixels beside it),
// F9 prints it on the configured printer port.
#pragma once
#include <string>

#include "shell/config.h"

// Saves the graphics screen under settings.NextPcxName with
// settings.PcxColour, and beside it the same pixels as a PNG (1.PCX and
// 1.PNG), advances the name and writes the settings file from `settings`
// (SaveConfig's layout). A name under which something stands that this run
// did not write is never replaced: the save passes on to the next number
// whose PCX and PNG are both free, and says so. True when the PCX file was
// written; the page then says "Saved 4.PCX and 4.PNG" for about a second.
// A failure is noted on the graphics screen with the error beep; when the
// PCX file could not be written the name stays and no file is left under it. The
// main program passes ProgramConfig, the chart viewer the toolbox's copy.
// Under the Windows precaution the picture is kept through it.
bool SavePcxScreenWith(ConfigRecord& settings);
// The name that follows a PCX name: "7.PCX" -> "8.PCX", 32000 and above
// or a name that is not a whole number in the 16-bit range -> "1.PCX".
std::string NextPcxNameAfter(const std::string& name);
// Prints the graphics screen by settings.PrinterType on settings.PrinterPort:
// PCL for 99 and above, else ESC/P; with kSystemPrinterPort the page goes
// to the system printer as a PDF in settings.PcxColour's palette, and the
// job number (or why it failed, with the error beep) is noted on the page.
void PrintScreenWith(const ConfigRecord& settings);

// With ProgramConfig: the actions the plot frame's F9 and F10 call.
void SavePcxScreen();
void PrintScreen();
