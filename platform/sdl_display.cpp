// Display loss on X11. Xlib reports a broken connection to an I/O error
// handler and then calls an exit handler, which by default ends the process
// with exit code 1. Both are replaced by handlers that only note the loss;
// Xlib then marks the connection dead, every later call on it fails at once,
// and control returns through SDL to the back end, which sees the note.
//
// SDL loads Xlib itself, so the two setters are looked up in the library
// SDL already loaded rather than linked.
#include "platform/sdl_display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>

namespace platform::sdl {
namespace {

std::atomic<bool> display_lost{false};

int NoteIoError(Display*) {
  display_lost.store(true);
  return 0;
}

void NoteIoErrorExit(Display*, void*) { display_lost.store(true); }

}  // namespace

void WatchForDisplayLoss(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  using SetIoHandler = XIOErrorHandler (*)(XIOErrorHandler);
  using SetExitHandler = void (*)(Display*, XIOErrorExitHandler, void*);
  const auto set_io_handler = reinterpret_cast<SetIoHandler>(::dlsym(xlib, "XSetIOErrorHandler"));
  const auto set_exit_handler = reinterpret_cast<SetExitHandler>(::dlsym(xlib, "XSetIOErrorExitHandler"));
  if (set_io_handler == nullptr || set_exit_handler == nullptr) return;  // Xlib before 1.7 keeps exiting
  set_exit_handler(info.info.x11.display, NoteIoErrorExit, nullptr);
  set_io_handler(NoteIoError);
}

bool DisplayLost() { return display_lost.load(); }

}  // namespace platform::sdl
