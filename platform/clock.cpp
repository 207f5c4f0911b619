// The clock services, on top of the back end's wall clock and waits.
#include "platform/clock.h"

#include "platform/backend.h"

namespace platform {

DateTime LocalNow() { return backend::Now(); }

bool HostUtcOffsetHours(long double& hours) { return backend::UtcOffsetHours(hours); }

uint32_t DailyTicks() {
  // The PC's counter runs at 1193180 / 65536 ticks a second.
  const DateTime now = backend::Now();
  const double seconds = now.hour * 3600.0 + now.minute * 60.0 + now.second + now.hundredths / 100.0;
  return static_cast<uint32_t>(seconds * 1193180.0 / 65536.0);
}

double MonotonicSeconds() { return backend::Monotonic(); }

void WaitTenths(uint32_t tenths) {
  if (tenths > 0) backend::Delay(tenths);
}

void ReleaseTimeSlice() { backend::Idle(); }

}  // namespace platform
