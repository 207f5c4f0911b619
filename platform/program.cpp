// How the program ends, the quit request, and the screen's change flag.
#include "platform/program.h"

#include <csignal>

#include "platform/backend.h"

namespace platform {

namespace internal {
bool screen_dirty = true;
namespace {
volatile std::sig_atomic_t quit_requested = 0;
bool quit_acknowledged = false;
}  // namespace
void RequestQuit() { quit_requested = 1; }
bool QuitPending() { return quit_requested != 0 && !quit_acknowledged; }
}  // namespace internal

void EndProgram(int exit_code) { throw ProgramEnded{exit_code}; }

bool QuitRequested() { return internal::quit_requested != 0; }

void AcknowledgeQuit() { internal::quit_acknowledged = true; }

}  // namespace platform
