// The program's entry and outermost loop: start-up, the main menu with its
// key dispatch, and shutdown. The screens and duties of the other modules
// are reached through the table below, which the executables fill; an entry
// left empty does nothing, like a menu key without a screen.
#pragma once
#include <string>


struct ProgramScreens {
  void (*About)() = nullptr;                          // F1
  void (*ReadObservations)() = nullptr;               // F2
  // F2 with the file name already typed: a file named on the command line
  // or dropped on the main menu.
  void (*ReadObservationsOf)(const std::string& typed) = nullptr;
  void (*Selection)(const std::string& file) = nullptr;  // CTRL-F2
  const std::string* CurrentDataFile = nullptr;       // what CTRL-F2 rereads
  void (*Lightcurve)() = nullptr;                     // F3
  void (*PhasePlot)() = nullptr;                      // F4
  void (*OcDiagram)() = nullptr;                      // F5
  void (*Pdm)() = nullptr;                            // F6
  void (*Dft)() = nullptr;                            // F7
  void (*Timings)() = nullptr;                        // F8
  void (*Toolbox)(const std::string& os, const std::string& title, const std::string& second,
                  const std::string& config_name, const std::string& picture_name) = nullptr;  // F9
  void (*Setup)() = nullptr;                          // F10
  void (*StatusLine)() = nullptr;                     // main menu row 24
  void (*RereadLine)() = nullptr;                     // main menu row 16
  void (*ReleaseStore)() = nullptr;                   // shutdown step 4
};

extern ProgramScreens Screens;
// Fills the table (the executables install every screen that is built).
void InstallProgramScreens(const ProgramScreens& screens);

// The whole program: start-up, main loop, shutdown. Returns the exit code.
int MeridanProgram();
// A file for the reading dialog right after the start-up screen, as if typed
// at "File name ? " (the command line's FILE). Called before MeridanProgram.
void OpenAtStart(const std::string& file);
