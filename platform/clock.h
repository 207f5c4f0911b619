// Time services: the wall clock, the PC's daily tick counter, and the two
// kinds of wait the program makes (a pause and an idle call). Both waits are
// wait points: the back end pumps its events and presents the screen there.
#pragma once
#include <cstdint>

namespace platform {

struct DateTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0, hundredths = 0;
};

// Local civil date and time of the host (virtual in the headless runner).
DateTime LocalNow();

// The host's current offset of its local time from UT in hours, daylight
// saving included (1.0 for a summer in Central Europe). False when the back
// end does not say: the headless runner without --zone.
bool HostUtcOffsetHours(long double& hours);

// Ticks since local midnight at about 18.2 a second, like the PC's counter.
uint32_t DailyTicks();

// Monotonic seconds since the back end started (virtual when headless).
double MonotonicSeconds();

// Waits the given tenths of a second. Keys typed meanwhile stay queued.
void WaitTenths(uint32_t tenths);

// The program is idle (a clock loop between two readings of the time).
// Sleeps until something can have changed: a key or another event, the
// wall clock's next second, or the display's next need (a blink, a cursor
// toggle); the loop then reads the time again. The headless runner lets
// 10 ms of virtual time pass.
void ReleaseTimeSlice();

}  // namespace platform
