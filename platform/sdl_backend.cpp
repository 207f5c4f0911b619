// The window back end's wait points, clocks and run function. Everything
// runs on the program's own thread: each wait point handles the window's
// events, presents the screen when it is due and then sleeps in SDL's event
// wait, so an idle program costs next to nothing.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <string>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/program.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_window.h"

namespace platform {
namespace {

constexpr double kIdleWaitSeconds = 0.015;  // one idle call sleeps this long unless an event comes

struct {
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
} run = {};

double SecondsSinceStart() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - run.start).count();
}

// Handles the events SDL holds, rests the audio when silent and presents
// the screen when due; asks the display for new events first when
// ask_display (a sleep in SleepUntil has just asked). Throws QuitSignal once
// a quit is pending.
sdl::DisplayWants Service(bool ask_display) {
  if (ask_display) SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) sdl::HandleEvent(event);
  sdl::RestAudioWhenSilent();
  if (internal::QuitPending()) throw QuitSignal{};
  return sdl::ServiceDisplay(SecondsSinceStart());
}

// Sleeps until the display has an event or the given time comes, whichever
// is first, and handles the event; further events it brought stay queued
// for the next Service.
void SleepUntil(double wake_seconds) {
  const double wait_ms = std::ceil((wake_seconds - SecondsSinceStart()) * 1000.0);
  const int timeout_ms = wait_ms < 1.0 ? 1 : wait_ms > 1000.0 ? 1000 : static_cast<int>(wait_ms);
  SDL_Event event;
  if (SDL_WaitEventTimeout(&event, timeout_ms)) sdl::HandleEvent(event);
}

// A signal only records the wish to quit; the next wait point acts on it.
// A second signal while the first is still pending (the program has not
// reached a wait point since) ends the program at once, for a program that
// is stuck where it never waits. Once the shutdown runs, signals change
// nothing.
void OnQuitSignal(int signal_number) {
  if (internal::QuitPending()) {
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
    return;
  }
  internal::RequestQuit();
}

void InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = OnQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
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
}

}  // namespace

namespace backend {

void WaitForKey() {
  sdl::DisplayWants wants = Service(true);
  while (!KeyWaiting()) {
    SleepUntil(wants.wake_seconds);
    wants = Service(false);
  }
  FinishFrame();
}

void Idle() {
  const sdl::DisplayWants wants = Service(false);
  SleepUntil(std::min(wants.wake_seconds, SecondsSinceStart() + kIdleWaitSeconds));
  FinishFrame();
}

void Delay(uint32_t tenths) {
  const double end = SecondsSinceStart() + tenths / 10.0;
  sdl::DisplayWants wants = Service(false);
  while (SecondsSinceStart() < end) {
    SleepUntil(std::min(wants.wake_seconds, end));
    wants = Service(false);
  }
  FinishFrame();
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
  InstallSignalHandlers();
  run.start = std::chrono::steady_clock::now();

  int code = 0;
  try {
    code = program();
  } catch (const ProgramEnded& ended) {
    code = ended.exit_code;
  } catch (const QuitSignal&) {
    code = 0;  // asked to quit before the program could run its shutdown
  }
  backend::ToneStop();
  PrinterFlush();
  sdl::CloseAudio();
  sdl::CloseWindow();
  SDL_Quit();
  return code;
}

}  // namespace platform
