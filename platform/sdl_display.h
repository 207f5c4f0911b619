// Losing the display under a running window (the X server ends or its
// connection breaks). The display library would end the process on the
// spot; instead the loss is noted, the program is asked to quit, and the
// back end stops talking to the display, so the shutdown still runs.
#pragma once

struct SDL_Window;

namespace platform::sdl {

// Takes over the display library's connection-loss handling for the
// window's display. Does nothing for displays other than X11, and with an
// X library too old to let a program outlive its display.
void WatchForDisplayLoss(SDL_Window* window);

// True once the display was lost: nothing may be asked of SDL's video any
// more.
bool DisplayLost();

}  // namespace platform::sdl
