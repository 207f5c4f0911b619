// The headless back end: a virtual clock that advances only while the
// program waits, keys from a script delivered one at a time to a program that
// waits for them, and screen dumps on request.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fstream>
#include <iostream>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/dropped_file.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/headless_script.h"
#include "platform/keyboard.h"
#include "platform/png.h"
#include "platform/printer.h"
#include "platform/text_screen.h"

namespace platform {
namespace {

constexpr int64_t kIdleStepMicroseconds = 10000;  // one idle call: 10 ms of virtual time

// Thrown when the script is used up while the program waits for a key.
struct ScriptEnded {};

enum class WaitKind { Key, Idle, Pause };

struct {
  int64_t start_seconds = 0;      // --clock as seconds of a proleptic UTC-like count
  int64_t elapsed_us = 0;         // virtual time since start
  int64_t hold_until_us = 0;      // a WAIT holds the next key until then
  std::deque<headless::Directive> script;
  size_t ahead_index = 0;         // keys of the front directive already delivered
  std::string out_dir = ".";
  std::FILE* tone_log = nullptr;
  bool zone_given = false;        // --zone was given: the host's offset is zone_hours
  long double zone_hours = 0;
  unsigned tone_hz = 0;
  int64_t tone_start_us = 0;
} runner = {};

// Days from 1970-01-01 of a proleptic Gregorian date.
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// a div b and a mod b with the quotient rounded down, so that a time before
// 1970 splits into a second before it and a positive fraction.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }
int64_t FloorMod(int64_t a, int64_t b) { return a - FloorDiv(a, b) * b; }

DateTime VirtualNow() {
  const int64_t total_us = runner.start_seconds * 1000000 + runner.elapsed_us;
  const int64_t seconds = FloorDiv(total_us, 1000000);
  const int64_t micro = FloorMod(total_us, 1000000);
  DateTime t;
  const int64_t days = FloorDiv(seconds, 86400);
  const int64_t in_day = FloorMod(seconds, 86400);
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(in_day / 3600);
  t.minute = static_cast<int>(in_day / 60 % 60);
  t.second = static_cast<int>(in_day % 60);
  t.hundredths = static_cast<int>(micro / 10000);
  return t;
}

std::string ClockText() {
  const DateTime t = VirtualNow();
  char text[96];  // room for any int fields, so the text is never cut
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second, t.hundredths);
  return text;
}

std::string OutPath(const std::string& name) { return runner.out_dir + "/" + name; }

void LogTone(unsigned hz, int64_t duration_us) {
  if (runner.tone_log == nullptr) runner.tone_log = std::fopen(OutPath("tones.log").c_str(), "w");
  if (runner.tone_log == nullptr) return;
  const long tenths = static_cast<long>((duration_us + 50000) / 100000);
  std::fprintf(runner.tone_log, "%s %u %ld\n", ClockText().c_str(), hz, tenths);
  std::fflush(runner.tone_log);
}

// Carries out the script at a wait point. Dumps and typed-ahead keys run at
// every wait point; a key is delivered only to a program that waits for keys
// with an empty buffer, at most one per wait point. A WAIT holds everything
// after it until its time has passed.
void RunScript(WaitKind kind) {
  if (kind == WaitKind::Idle && KeyWaiting()) return;  // the program has not taken its key yet
  while (!runner.script.empty()) {
    if (runner.elapsed_us < runner.hold_until_us) {
      // A WAIT holds the rest of the script; a program blocked on a key
      // lets the time pass at once, once it has taken the keys typed ahead.
      if (kind != WaitKind::Key || KeyWaiting()) return;
      runner.elapsed_us = runner.hold_until_us;
    }
    headless::Directive& d = runner.script.front();
    switch (d.kind) {
      case headless::Directive::Screen:
        headless::DumpTextScreen(runner.out_dir, d.name);
        runner.script.pop_front();
        continue;
      case headless::Directive::Shot:
        WriteScreenPng(OutPath(d.name + ".png"));
        runner.script.pop_front();
        continue;
      case headless::Directive::Wait:
        runner.hold_until_us = runner.elapsed_us + static_cast<int64_t>(d.tenths) * 100000;
        runner.script.pop_front();
        continue;
      case headless::Directive::Drop:
        DropFile(d.name);  // as the window's drop event does
        runner.script.pop_front();
        continue;
      case headless::Directive::Quit:
        internal::RequestQuit();  // the wait point throws QuitSignal
        runner.script.pop_front();
        return;
      case headless::Directive::Keys:
        break;
    }
    if (d.ahead) {
      for (const Key& key : d.keys) PushKey(key);
      runner.script.pop_front();
      continue;
    }
    if (runner.ahead_index >= d.keys.size()) {  // an empty TYPE
      runner.script.pop_front();
      runner.ahead_index = 0;
      continue;
    }
    if (kind == WaitKind::Pause || KeyWaiting()) return;
    PushKey(d.keys[runner.ahead_index++]);
    if (runner.ahead_index >= d.keys.size()) {
      runner.script.pop_front();
      runner.ahead_index = 0;
    }
    return;
  }
  // Nothing left to type: a program that waits for a key, or idles in a
  // clock loop once the last WAIT has passed, would wait for ever.
  if (KeyWaiting()) return;
  if (kind == WaitKind::Key || (kind == WaitKind::Idle && runner.elapsed_us >= runner.hold_until_us))
    throw ScriptEnded{};
}

void ThrowIfQuitPending() {
  if (internal::QuitPending()) throw QuitSignal{};
}

void WriteFinalScreen() { headless::DumpTextScreen(runner.out_dir, "final"); }

void ResetState(const headless::Options& options, std::vector<headless::Directive> directives) {
  if (runner.tone_log != nullptr) std::fclose(runner.tone_log);
  runner.tone_log = nullptr;
  runner.elapsed_us = 0;
  runner.hold_until_us = 0;
  runner.ahead_index = 0;
  runner.tone_hz = 0;
  runner.out_dir = options.out_dir;
  runner.zone_given = headless::ParseZone(options.zone, runner.zone_hours);
  runner.script.assign(directives.begin(), directives.end());
  if (!headless::ParseClock(options.clock, runner.start_seconds))
    headless::ParseClock("2000-01-01T12:00:00", runner.start_seconds);
  ClearKeys();
  ResetTextScreen();
  internal::ResetQuit();
}

}  // namespace

bool headless::ParseZone(const std::string& text, long double& hours) {
  if (text.empty()) return false;
  char* end = nullptr;
  const long double value = std::strtold(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !(value >= -24 && value <= 24)) return false;
  hours = value;
  return true;
}

bool headless::ParseClock(const std::string& text, int64_t& seconds) {
  int y, mo, d, h, mi, s;
  char tail;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6)
    return false;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
    return false;
  seconds = DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60 + s;
  return true;
}

namespace backend {

void WaitForKey() {
  ThrowIfQuitPending();
  RunScript(WaitKind::Key);
  ThrowIfQuitPending();
}

void Idle() {
  ThrowIfQuitPending();
  RunScript(WaitKind::Idle);
  ThrowIfQuitPending();
  runner.elapsed_us += kIdleStepMicroseconds;
}

void Delay(uint32_t tenths) {
  ThrowIfQuitPending();
  RunScript(WaitKind::Pause);
  ThrowIfQuitPending();
  runner.elapsed_us += static_cast<int64_t>(tenths) * 100000;
}

// Nothing to present and no events: only a quit request (QUIT in the
// script) is acted on, so long work behaves as in the window.
void KeepAlive(bool screen_change) {
  if (internal::QuitPending() && !(screen_change && internal::InCleanup())) throw QuitSignal{};
}

DateTime Now() { return VirtualNow(); }

bool UtcOffsetHours(long double& hours) {
  if (!runner.zone_given) return false;
  hours = runner.zone_hours;
  return true;
}

double Monotonic() { return static_cast<double>(runner.elapsed_us) / 1e6; }

void ToneStart(unsigned frequency_hz) {
  if (runner.tone_hz != 0) LogTone(runner.tone_hz, runner.elapsed_us - runner.tone_start_us);
  runner.tone_hz = frequency_hz;
  runner.tone_start_us = runner.elapsed_us;
}

void ToneStop() {
  if (runner.tone_hz == 0) return;
  LogTone(runner.tone_hz, runner.elapsed_us - runner.tone_start_us);
  runner.tone_hz = 0;
}

void Bell() { LogTone(800, 200000); }

}  // namespace backend

namespace headless {

bool DumpTextScreen(const std::string& out_dir, const std::string& name) {
  std::ofstream text(out_dir + "/" + name + ".txt", std::ios::binary);
  std::ofstream attr(out_dir + "/" + name + ".attr", std::ios::binary);
  static const char kHex[] = "0123456789ABCDEF";
  for (int row = 1; row <= kTextRows; ++row) {
    std::string chars, attrs;
    for (int column = 1; column <= kTextColumns; ++column) {
      const Cell cell = CellAt(column, row);
      chars += static_cast<char>(cell.ch);
      attrs += kHex[cell.attr >> 4];
      attrs += kHex[cell.attr & 15];
    }
    text << Cp437ToUtf8(chars) << '\n';
    attr << attrs << '\n';
  }
  return static_cast<bool>(text) && static_cast<bool>(attr);
}

std::string CheckScript(std::string_view script) {
  std::vector<Directive> directives;
  std::string error;
  return ParseScript(script, directives, error) ? std::string() : error;
}

void StartForTest(std::string_view script, const Options& options) {
  std::vector<Directive> directives;
  std::string error;
  if (!ParseScript(script, directives, error)) {
    std::cerr << error << '\n';
    directives.clear();
  }
  ResetState(options, std::move(directives));
}

int Run(const Options& options, std::string_view script, ProgramEntry program) {
  std::vector<Directive> directives;
  std::string error;
  if (!ParseScript(script, directives, error)) {
    std::cerr << error << '\n';
    return 2;
  }
  ResetState(options, std::move(directives));
  runner.tone_log = std::fopen(OutPath("tones.log").c_str(), "w");
  if (runner.tone_log == nullptr) {  // nor would any dump be written
    std::cerr << "meridan-headless: cannot write into the output directory " << options.out_dir << '\n';
    return 2;
  }
  int code = 0;
  try {
    code = program();
  } catch (const ProgramEnded& ended) {
    code = ended.exit_code;
  } catch (const ScriptEnded&) {
    WriteFinalScreen();
    PrinterFlush();
    std::cerr << "script ended\n";
    return 3;
  }
  backend::ToneStop();
  WriteFinalScreen();
  PrinterFlush();
  if (runner.tone_log != nullptr) std::fclose(runner.tone_log);
  runner.tone_log = nullptr;
  return code;
}

}  // namespace headless
}  // namespace platform
