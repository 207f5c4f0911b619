// How the program is run by a back end and how it ends.
#pragma once

namespace platform {

// Thrown by EndProgram and caught by the back end's run function, which then
// does its closing duties and returns the exit code. Nothing above the
// platform catches it.
struct ProgramEnded {
  int exit_code;
};

// Ends the program at once with the given exit code.
[[noreturn]] void EndProgram(int exit_code);

// Thrown at a wait point once the user has asked the program to quit
// (window closed, SIGINT, SIGTERM). The main program catches it and runs its
// orderly shutdown; after AcknowledgeQuit no wait throws again.
struct QuitSignal {};
bool QuitRequested();
void AcknowledgeQuit();

using ProgramEntry = int (*)();

// The window back end: runs the program in an SDL window and returns its
// exit code (1 with a message on stderr when there is no display).
int RunWindowed(ProgramEntry program);

}  // namespace platform
