// The window that is the PC screen: text mode (640 x 400) and graphics mode
// (640 x 480) in one resizable window at a whole-number scale, letterboxed.
#pragma once
#include <string>

union SDL_Event;

namespace platform::sdl {

// Opens the window at twice the PC's size (once, when the desktop is too
// small for that). After SDL_Init; false with the reason on failure.
bool OpenWindow(std::string& error);
void CloseWindow();

// Turns window events into PC keys and quit requests.
void HandleEvent(const SDL_Event& event);

struct DisplayWants {
  double wake_seconds;  // when the window next wants a call: a present that is due, the next blink
  bool present_pending; // a change waits for the end of the current frame
};

// Presents the screen when it changed (the program drew, the window was
// exposed or resized, the blink cycle moved on) and a display frame has
// passed since the last present; a change inside the frame waits for a
// later call. While the program works (`working`, a call between wait
// points) presents also keep to a tenth of the time, so a slow display
// never slows the work by more than that.
DisplayWants ServiceDisplay(double now_seconds, bool working = false);

}  // namespace platform::sdl
