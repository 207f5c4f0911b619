// What the platform core asks of the back end that is linked in (the SDL
// window or the headless runner). Exactly one back end defines these. Only
// platform/ includes this header.
#pragma once
#include <cstdint>
#include "platform/clock.h"

namespace platform::backend {

// Wait points. Each pumps the back end's events, presents a changed screen
// and, once a quit was requested and not yet acknowledged, throws QuitSignal.
void WaitForKey();                 // returns when the key buffer is not empty
void Idle();                       // an idle call
void Delay(uint32_t tenths);       // a pause

DateTime Now();
double Monotonic();

void ToneStart(unsigned frequency_hz);
void ToneStop();
void Bell();

}  // namespace platform::backend

namespace platform::internal {
// Set by every change to the text screen or the picture; cleared by the back
// end when it presents.
extern bool screen_dirty;
// Called by a back end when the user asks to quit (window closed, SIGINT,
// SIGTERM); safe to call from a signal handler.
void RequestQuit();
// True when a quit was requested and the program has not acknowledged it:
// the back end then throws QuitSignal at its wait points.
bool QuitPending();
}  // namespace platform::internal
