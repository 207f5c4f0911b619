// Screens kept as files: tests/e2e/golden/CASE.keys is a key script (a line
// "# clock YYYY-MM-DDTHH:MM:SS" sets the virtual clock), and each of its
// SCREEN dumps NAME is expected as CASE.NAME.txt and CASE.NAME.attr beside
// it, in the dump's own form. Run the e2e tests with MERIDAN_UPDATE_GOLDEN=1
// to write the files from what the program shows now.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/e2e/spine_screen.h"
#include "tests/support/runner.h"

namespace golden {

inline const std::string kDir = MERIDAN_TEST_DATA "/../e2e/golden";

inline bool Updating() {
  const char* update = std::getenv("MERIDAN_UPDATE_GOLDEN");
  return update != nullptr && std::string(update) == "1";
}

// The clock of a script's "# clock" line, or the runner's default.
inline std::string ClockOf(const std::string& script) {
  const std::string tag = "# clock ";
  for (size_t at = 0; at < script.size();) {
    const size_t end = script.find('\n', at);
    const std::string line = script.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind(tag, 0) == 0) return line.substr(tag.size());
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return "2000-01-01T12:00:00";
}

// The names of the script's SCREEN dumps, in order.
inline std::vector<std::string> ScreensOf(const std::string& script) {
  std::vector<std::string> names;
  for (size_t at = 0; at < script.size();) {
    const size_t end = script.find('\n', at);
    const std::string line = script.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (line.rfind("SCREEN ", 0) == 0) names.push_back(line.substr(7));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return names;
}

// The expected screen CASE.NAME, every cell as the files hold it.
inline spine::ExpectedScreen Screen(const std::string& case_and_screen) {
  spine::ExpectedScreen want(0);
  const auto text = runner::ReadLines(kDir + "/" + case_and_screen + ".txt");
  const auto attr = runner::ReadLines(kDir + "/" + case_and_screen + ".attr");
  EXPECT_EQ(text.size(), 25u) << case_and_screen << ".txt";
  EXPECT_EQ(attr.size(), 25u) << case_and_screen << ".attr";
  for (int row = 1; row <= 25 && row <= static_cast<int>(text.size()); ++row) {
    want.chars[row - 1] = platform::Utf8ToCp437(text[row - 1]);
    for (int column = 1; column <= 80; ++column) want.attrs[row - 1][column - 1] = runner::AttrAt(attr, column, row);
  }
  return want;
}

}  // namespace golden
