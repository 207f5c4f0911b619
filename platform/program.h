// How the program is run by a back end, how it ends, and how long work keeps
// the window alive.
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

// Thrown once the user has asked the program to quit (window closed,
// SIGINT, SIGTERM, SIGHUP, the display lost): at a wait point, at a screen
// write or drawing operation, or at KeepAlive. The main program catches it
// and runs its orderly shutdown; after AcknowledgeQuit nothing throws it
// again. A screen write made while an exception is already on its way (in a
// destructor or a catch block) never throws it.
struct QuitSignal {};
void AcknowledgeQuit();

// Keeps the window alive through long work that reaches no wait point: at
// most once a display frame it handles the window's events (keys typed
// meanwhile are queued) and presents what was drawn. Throws QuitSignal when
// a quit was requested, so the work stops and the shutdown runs.
//
// Every text-screen write and every drawing operation calls it, so work that
// shows progress needs nothing more. Work that shows nothing for a while
// (a computation on worker threads, a long search) calls it from the main
// thread every few milliseconds: it costs one reading of a coarse clock when
// no frame is due. Only the main thread may call it, and work on other
// threads must be stopped and joined before the QuitSignal leaves the scope
// that started them. The headless runner's version only looks for a quit
// request; it never touches its virtual clock or its script.
void KeepAlive();

using ProgramEntry = int (*)();

// The window back end: runs the program in an SDL window and returns its
// exit code (1 with a message on stderr when there is no display).
int RunWindowed(ProgramEntry program);

}  // namespace platform
