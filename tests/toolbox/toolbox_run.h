// Runs the program in the headless runner with the toolbox opened (F9 after
// the start-up pause) and reads rows of its screen dumps.
#pragma once
#include <string>

#include "platform/cp437.h"
#include "tests/support/runner.h"

namespace toolbox_test {

// The script after the start-up pause and F9; the toolbox and the program
// are left with ESC and ALT-X afterwards.
inline runner::Result RunToolbox(const std::string& keys, runner::Files files = {},
                                 const std::string& clock = "2000-01-01T21:30:00") {
  bool have_settings = false;
  for (const auto& file : files) have_settings = have_settings || file.first == "MERIDAN.CFG";
  if (!have_settings) files.emplace_back("MERIDAN.CFG", runner::kDefaultSettingsFile);
  return runner::RunScript("WAIT 35\nF9\n" + keys + "ESC\nALT-X\n", files, clock);
}

// Row `row` (1-based) of a dump, in code page 437, trailing blanks removed.
inline std::string Row(const runner::Result& run, const std::string& name, int row) {
  const auto rows = runner::ScreenText(run, name);
  if (row < 1 || row > static_cast<int>(rows.size())) return "<no row " + std::to_string(row) + " in " + name + ">";
  std::string text = platform::Utf8ToCp437(rows[row - 1]);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// MERIDAN.CFG with every default but the time zone.
inline std::string SettingsWithZone(const std::string& zone) {
  return "1  24\r\n" + zone + "  -0.60941  -2.41728\r\nYNCYY\r\n0.02  25\r\n0\r\n1.PCX\r\n\r\n";
}

}  // namespace toolbox_test
