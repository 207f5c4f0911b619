// The one way a buffered line reader meets a line longer than it keeps:
// the head of the line is kept and the rest is skipped to its line feed.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>

namespace platform {

// Keeps the first `keep` bytes from buffer[start] in `head`, then takes the
// bytes up to and including the next line feed (or all that is left).
// `refill()` moves the bytes not yet taken, buffer[start, end), to the front
// of the buffer (which stays where it is) and reads more after them; it
// returns false when nothing more was added.
template <class Refill>
void KeepHeadSkipToLineFeed(const char* buffer, size_t& start, const size_t& end, size_t keep,
                            std::string& head, Refill&& refill) {
  head.assign(buffer + start, keep);
  for (;;) {
    start = end;
    if (!refill()) return;
    const char* rest = buffer + start;
    if (const void* lf = std::memchr(rest, '\n', end - start)) {
      start += static_cast<size_t>(static_cast<const char*>(lf) - rest) + 1;
      return;
    }
  }
}

}  // namespace platform
