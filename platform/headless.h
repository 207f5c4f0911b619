// The headless back end: the whole program on a virtual clock, driven by a
// key script, with screen dumps. See the README for the script language.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include "platform/program.h"

namespace platform::headless {

struct Options {
  std::string clock = "2000-01-01T12:00:00";  // local time at start
  std::string out_dir = ".";                  // where dumps and tones.log go
  std::string zone;  // --zone: the host's UTC offset in hours; empty: the settings' own
};

// Reads a --zone text, hours from -24 to +24 ("1", "-5", "9.5"); false when
// it is not one.
bool ParseZone(const std::string& text, long double& hours);

// Reads a --clock text, YYYY-MM-DDTHH:MM:SS, as seconds from 1970-01-01
// 00:00:00 of a proleptic Gregorian calendar; false when it is not one.
bool ParseClock(const std::string& text, int64_t& seconds);

// Parses a script; returns an empty string or a message naming the first bad line.
std::string CheckScript(std::string_view script);

// Runs the program under the script and returns the exit code: the
// program's own, or 3 when the script ended while the program waited for a
// key (at a prompt, or idling in a clock loop). Writes out_dir/final.txt and
// final.attr in both cases. 2, before the program starts, when out_dir
// cannot be written.
int Run(const Options& options, std::string_view script, ProgramEntry program);

// For unit tests: resets the platform state, starts the virtual clock and
// queues the script, without running a program.
void StartForTest(std::string_view script, const Options& options = {});

// Writes name.txt and name.attr of the current text screen into out_dir.
bool DumpTextScreen(const std::string& out_dir, const std::string& name);

}  // namespace platform::headless
