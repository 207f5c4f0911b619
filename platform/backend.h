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

// platform::KeepAlive: cheap unless a display frame is due; throws
// QuitSignal once a quit is pending. For a screen change (screen_change)
// it does not throw while cleanup code runs (internal::InCleanup).
void KeepAlive(bool screen_change = false);

DateTime Now();
// The host's current UTC offset in hours; false when unknown.
bool UtcOffsetHours(long double& hours);
double Monotonic();

void ToneStart(unsigned frequency_hz);
void ToneStop();
void Bell();

}  // namespace platform::backend

namespace platform::internal {
// Set by every change to the text screen or the picture; cleared by the back
// end when it presents.
extern bool screen_dirty;
// Every change to the text screen or the picture: sets screen_dirty and
// keeps the window alive (KeepAlive), except while an exception is on its
// way, when it only sets the flag.
void ScreenChanged();
// True while an exception is on its way (a destructor during unwinding) or
// being handled (a catch block): code that draws there must not be cut
// short by a QuitSignal.
bool InCleanup();
// Called by a back end when the user asks to quit (window closed, SIGINT,
// SIGTERM, SIGHUP, display lost); safe to call from a signal handler or
// another thread.
void RequestQuit();
// True when a quit was requested and the program has not acknowledged it:
// the back end then throws QuitSignal at its wait points.
bool QuitPending();
// Forgets any quit request and its acknowledgement (a back end starting a
// run, unit tests).
void ResetQuit();
}  // namespace platform::internal
