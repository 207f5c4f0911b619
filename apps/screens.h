// Fills the program's screen table with every screen that is built.
#pragma once
void InstallScreens();

// The program's records as the executables start: no observations, flags
// and the last menu key cleared, settings at their defaults, no selection, trial period or
// toolbox visit, and every screen installed. Each record is reset by its
// owner; tests start from here in one call.
void ResetProgramState();
