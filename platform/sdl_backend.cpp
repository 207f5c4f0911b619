// The window back end's wait points, clocks and run function. The program
// runs on its own thread: each wait point handles the window's events,
// presents the screen when it is due and then sleeps in SDL's event wait
// until the next event or the next moment something is due (a present, a
// blink, the clock's next second, a pause's end), so an idle program costs
// next to nothing. Between wait points, KeepAlive does the same at most once
// a display frame without sleeping. A second thread only waits for the quit
// signals and wakes the program's thread when one comes.
#include <SDL.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_display.h"
#include "platform/sdl_window.h"

namespace platform {
namespace {

// Long work hands the display a turn this often at most: the window's
// events, and a present when something was drawn.
constexpr double kKeepAliveSeconds = 1.0 / 60.0;
// A wake-up a little after the clock's second has turned, so the idle
// clock loop reads the new second at its first try.
constexpr double kAfterSecondTurns = 0.002;

struct {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  double next_keep_alive = 0;  // coarse clock seconds
  bool lost_reported = false;
} run = {};

// The quit signals' thread and what it shares with the program's thread.
struct {
  sigset_t signals;
  Uint32 wake_event = 0;  // an SDL user event that only wakes the program's wait
  std::mutex mutex;       // held while pushing the wake event and while SDL ends
  bool sdl_up = false;
} quit_signals = {};

double SecondsSinceStart() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - run.start).count();
}

// A test hook: MERIDAN_TEST_DROP="SECONDS:PATH" has SDL's queue receive a
// drop of PATH on the window SECONDS after the start, as a desktop's drag
// and drop delivers it, so that a test under a virtual display needs no
// drag-and-drop source.
struct {
  bool read = false;
  double at_seconds = -1;
  std::string path;
} test_drop = {};

void InjectTestDropWhenDue() {
  if (!test_drop.read) {
    test_drop.read = true;
    const char* setting = std::getenv("MERIDAN_TEST_DROP");
    const std::string text = setting != nullptr ? setting : "";
    const size_t colon = text.find(':');
    if (colon != std::string::npos && colon > 0) {
      test_drop.at_seconds = std::atof(text.substr(0, colon).c_str());
      test_drop.path = text.substr(colon + 1);
    }
  }
  if (test_drop.at_seconds < 0 || SecondsSinceStart() < test_drop.at_seconds) return;
  test_drop.at_seconds = -1;
  SDL_Event event = {};
  event.type = SDL_DROPFILE;
  event.drop.file = SDL_strdup(test_drop.path.c_str());
  if (SDL_PushEvent(&event) != 1) SDL_free(event.drop.file);
}

// A clock that costs a few nanoseconds to read and moves in steps of a few
// milliseconds: good enough to know whether a display frame has passed.
double CoarseSeconds() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Once the display is gone the program is asked to quit, and nothing more
// is asked of SDL's video.
bool DisplayGone() {
  if (!sdl::DisplayLost()) return false;
  if (!run.lost_reported) {
    run.lost_reported = true;
    internal::RequestQuit();
    std::cerr << "meridan: the display was lost; ending as on a quit request\n";
  }
  return true;
}

// The request is answered once it is thrown: the program is on its way to
// its shutdown, which another quit request must not cut short.
void ThrowIfQuitPending() {
  if (!internal::QuitPending()) return;
  AcknowledgeQuit();
  throw QuitSignal{};
}

// Handles the events SDL holds, rests the audio when silent and presents
// the screen when due; asks the display for new events first when
// ask_display. Throws QuitSignal once a quit is pending, unless told not to.
sdl::DisplayWants Service(bool ask_display, bool may_throw = true, bool working = false) {
  if (!DisplayGone()) {
    if (ask_display) SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) sdl::HandleEvent(event);
  }
  sdl::RestAudioWhenSilent(SecondsSinceStart());
  if (may_throw) ThrowIfQuitPending();
  if (DisplayGone()) return {SecondsSinceStart() + 1.0, false};
  return sdl::ServiceDisplay(SecondsSinceStart(), working);
}

// Sleeps until the display has an event or the given time comes, whichever
// is first, and handles the event; further events it brought stay queued
// for the next Service. Without a display it only sleeps.
void SleepUntil(double wake_seconds) {
  const double wait_ms = std::ceil((wake_seconds - SecondsSinceStart()) * 1000.0);
  const int timeout_ms = wait_ms < 1.0 ? 1 : wait_ms > 1000.0 ? 1000 : static_cast<int>(wait_ms);
  if (sdl::DisplayLost()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
    return;
  }
  InjectTestDropWhenDue();
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout_ms)) sdl::HandleEvent(event);
}

// When the wall clock's second next turns, on the monotonic clock.
double NextWallSecond() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const double into_second =
      static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count() % 1000000) / 1e6;
  return SecondsSinceStart() + (1.0 - into_second) + kAfterSecondTurns;
}

// The quit signals' thread. A signal records the wish to quit and wakes the
// program's wait; the program acts on it at its next wait point, screen
// write or KeepAlive. A second signal while the first has stood unanswered
// for a second ends the program at once, for a program stuck where it never
// looks; one sooner (two quick SIGTERMs) only repeats the wish. Once the
// program has taken the request, signals change nothing.
void WaitForQuitSignals() {
  constexpr auto kStuckAfter = std::chrono::seconds(1);
  std::chrono::steady_clock::time_point first_unanswered{};
  bool waiting = false;  // first_unanswered holds the time of a pending request
  for (;;) {
    int signal_number = 0;
    if (sigwait(&quit_signals.signals, &signal_number) != 0) continue;
    const auto now = std::chrono::steady_clock::now();
    if (internal::QuitPending() && (!waiting || now - first_unanswered < kStuckAfter)) {
      if (!waiting) first_unanswered = now;  // the request came from the window
      waiting = true;
      continue;
    }
    if (internal::QuitPending()) {
      std::signal(signal_number, SIG_DFL);
      sigset_t just_this;
      sigemptyset(&just_this);
      sigaddset(&just_this, signal_number);
      pthread_sigmask(SIG_UNBLOCK, &just_this, nullptr);
      std::raise(signal_number);
      return;
    }
    internal::RequestQuit();
    first_unanswered = now;
    waiting = true;
    const std::lock_guard<std::mutex> lock(quit_signals.mutex);
    if (quit_signals.sdl_up && !sdl::DisplayLost()) {
      SDL_Event wake{};
      wake.type = quit_signals.wake_event;
      SDL_PushEvent(&wake);
    }
  }
}

// Blocks the quit signals in this thread before SDL starts any thread of its
// own, so all of them inherit the mask and only the signal thread takes them.
void BlockQuitSignals() {
  sigemptyset(&quit_signals.signals);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&quit_signals.signals, signal_number);
  pthread_sigmask(SIG_BLOCK, &quit_signals.signals, nullptr);
}

void StartQuitSignalThread() {
  quit_signals.wake_event = SDL_RegisterEvents(1);
  {
    const std::lock_guard<std::mutex> lock(quit_signals.mutex);
    quit_signals.sdl_up = quit_signals.wake_event != static_cast<Uint32>(-1);
  }
  std::thread(WaitForQuitSignals).detach();
}

void StopWakingSdl() {
  const std::lock_guard<std::mutex> lock(quit_signals.mutex);
  quit_signals.sdl_up = false;
}

// SDL falls back to drivers that draw into memory when no display answers;
// a window nobody can see is no display. Empty when the video driver shows
// a screen, or when the user chose the driver through SDL_VIDEODRIVER.
std::string WithoutScreen() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string name = driver != nullptr ? driver : "";
  if (name != "offscreen" && name != "dummy") return {};
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen != nullptr && *chosen != '\0') return {};
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr)
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
  return "SDL found no display, only its " + name + " video driver";
}

void ReportNoWindow(const std::string& reason) {
  std::cerr << "meridan: no display to open the window on (" << reason << ").\n"
            << "To use Meridan without a window, run build/meridan-headless with a key script;\n"
            << "the README describes it.\n";
}

// Leaves a wait point with the screen up to date: a change made within the
// current display frame is presented when the frame ends, so the program may
// compute for a while afterwards without leaving the window behind.
void FinishFrame() {
  sdl::DisplayWants wants = Service(false);
  while (wants.present_pending) {
    SleepUntil(wants.wake_seconds);
    wants = Service(false);
  }
  run.next_keep_alive = CoarseSeconds() + kKeepAliveSeconds;
}

}  // namespace

namespace backend {

void WaitForKey() {
  sdl::DisplayWants wants = Service(true);
  while (!KeyWaiting()) {
    // Without a display no key can come: a shutdown that waits for one ends.
    if (sdl::DisplayLost()) EndProgram(0);
    SleepUntil(wants.wake_seconds);
    wants = Service(false);
  }
  FinishFrame();
}

// The clock loops idle between two readings of the time, and their time
// only matters when the second turns: the idle call sleeps until then, or
// until an event or the display wants a turn.
void Idle() {
  const sdl::DisplayWants wants = Service(false);
  SleepUntil(std::min(wants.wake_seconds, NextWallSecond()));
  FinishFrame();
}

void Delay(uint32_t tenths) {
  const double end = SecondsSinceStart() + tenths / 10.0;
  sdl::DisplayWants wants = Service(false);
  // Nobody sees a pause without a display (the farewell's, after the loss).
  while (SecondsSinceStart() < end && !sdl::DisplayLost()) {
    SleepUntil(std::min(wants.wake_seconds, end));
    wants = Service(false);
  }
  FinishFrame();
}

void KeepAlive(bool screen_change) {
  if (!internal::QuitPending() && CoarseSeconds() < run.next_keep_alive) return;
  const bool may_throw = !screen_change || !internal::InCleanup();
  Service(true, may_throw, true);
  run.next_keep_alive = CoarseSeconds() + kKeepAliveSeconds;
}

bool UtcOffsetHours(long double& hours) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return false;
  hours = static_cast<long double>(local.tm_gmtoff) / 3600.0L;
  return true;
}

DateTime Now() {
  const auto now = std::chrono::system_clock::now();
  const auto since_epoch_ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(since_epoch_ms / 1000);
  std::tm local{};
  localtime_r(&seconds, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as the one before
  t.hundredths = static_cast<int>(since_epoch_ms % 1000 / 10);
  return t;
}

double Monotonic() { return SecondsSinceStart(); }

}  // namespace backend

int RunWindowed(ProgramEntry program) {
  // The quit signals are ours: they end the program through its shutdown.
  BlockQuitSignals();
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    ReportNoWindow(SDL_GetError());
    return 1;
  }
  if (const std::string reason = WithoutScreen(); !reason.empty()) {
    ReportNoWindow(reason);
    SDL_Quit();
    return 1;
  }
  std::string error;
  if (!sdl::OpenWindow(error)) {
    ReportNoWindow(error);
    SDL_Quit();
    return 1;
  }
  sdl::OpenAudio();
  internal::ResetQuit();
  StartQuitSignalThread();
  run.start = std::chrono::steady_clock::now();
  run.next_keep_alive = CoarseSeconds() + kKeepAliveSeconds;

  int code = 0;
  try {
    code = program();
  } catch (const ProgramEnded& ended) {
    code = ended.exit_code;
  } catch (const QuitSignal&) {
    code = 0;  // asked to quit before the program could run its shutdown
  }
  StopWakingSdl();
  backend::ToneStop();
  PrinterFlush();
  sdl::CloseAudio();
  // A lost display cannot be closed in order; the process ends without it.
  if (!sdl::DisplayLost()) {
    sdl::CloseWindow();
    SDL_Quit();
  }
  return code;
}

}  // namespace platform
