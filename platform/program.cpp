// How the program ends, the quit request, and the screen's change flag.
#include "platform/program.h"

#include <atomic>
#include <exception>

#include "platform/backend.h"

namespace platform {

namespace internal {
bool screen_dirty = true;
namespace {
// Set from signal handlers and the window's signal thread, read everywhere.
std::atomic<bool> quit_requested{false};
std::atomic<bool> quit_acknowledged{false};
static_assert(std::atomic<bool>::is_always_lock_free);
}  // namespace

void RequestQuit() { quit_requested.store(true); }
bool QuitPending() { return quit_requested.load(std::memory_order_relaxed) && !quit_acknowledged.load(); }
void ResetQuit() {
  quit_requested.store(false);
  quit_acknowledged.store(false);
}

bool InCleanup() { return std::uncaught_exceptions() > 0 || std::current_exception() != nullptr; }

void ScreenChanged() {
  screen_dirty = true;
  backend::KeepAlive(true);
}
}  // namespace internal

void EndProgram(int exit_code) { throw ProgramEnded{exit_code}; }

void AcknowledgeQuit() { internal::quit_acknowledged.store(true); }

void KeepAlive() { backend::KeepAlive(); }

}  // namespace platform
