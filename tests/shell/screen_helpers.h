// Helpers for the shell's unit tests: a fresh current directory per test,
// the text screen read back as rows, and the tones the headless back end logged.
#pragma once
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/text_screen.h"
#include "tests/support/runner.h"

namespace shell_test {

// Makes a fresh temporary directory the current one while it lives, and
// starts the headless platform with the script, writing its logs there. The
// directory is removed with the session.
struct Session {
  runner::TempDir temp;
  std::string dir = temp.path;
  std::string previous;
  explicit Session(const std::string& script = "", const std::string& clock = "2000-01-01T12:00:00") {
    char buffer[4096];
    previous = ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : "/";
    if (::chdir(dir.c_str()) != 0) dir.clear();
    platform::headless::StartForTest(script, {clock, dir});
  }
  ~Session() {
    if (::chdir(previous.c_str()) != 0) {
    }
  }
  std::string Path(const std::string& name) const { return dir + "/" + name; }
  std::vector<std::string> Tones() const { return runner::ReadLines(dir + "/tones.log"); }
};

// Row of the text screen as code-page-437 bytes, 80 of them.
inline std::string Row(int row) {
  std::string text;
  for (int column = 1; column <= platform::kTextColumns; ++column)
    text.push_back(static_cast<char>(platform::CellAt(column, row).ch));
  return text;
}

// Text of a row with trailing blanks removed.
inline std::string RowTrimmed(int row) {
  std::string text = Row(row);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

inline int Attr(int column, int row) { return platform::CellAt(column, row).attr; }

}  // namespace shell_test
