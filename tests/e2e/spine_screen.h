// An expected text screen built cell by cell, compared with a SCREEN dump of
// the headless runner row by row (text and attributes).
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/support/runner.h"

namespace spine {

// An attribute for cleared cells whose text colour does not show: any text
// colour on the light grey background.
constexpr int kBlankOnGrey = -1;

struct ExpectedScreen {
  std::string chars[25];
  int attrs[25][80];
  bool skip[25] = {};  // rows drawn by other modules, not compared

  explicit ExpectedScreen(int fill_attr) {
    for (int r = 0; r < 25; ++r) {
      chars[r] = std::string(80, ' ');
      for (int c = 0; c < 80; ++c) attrs[r][c] = fill_attr;
    }
  }
  // Writes code-page-437 text at (column, row) without wrapping.
  void Put(int column, int row, const std::string& text, int attr) {
    for (size_t i = 0; i < text.size() && column - 1 + i < 80; ++i) {
      chars[row - 1][column - 1 + i] = text[i];
      attrs[row - 1][column - 1 + i] = attr;
    }
  }
  void Fill(int column, int row, int count, int attr) {
    for (int i = 0; i < count && column - 1 + i < 80; ++i) attrs[row - 1][column - 1 + i] = attr;
  }
};

// Compares every cell of the dump `name` with the expectation.
inline void ExpectScreen(const runner::Result& run, const std::string& name, const ExpectedScreen& want) {
  const auto text = runner::ScreenText(run, name);
  const auto attr = runner::ScreenAttr(run, name);
  ASSERT_EQ(text.size(), 25u) << name << " missing; stderr: " << run.stderr_text;
  ASSERT_EQ(attr.size(), 25u) << name;
  for (int r = 0; r < 25; ++r) {
    if (want.skip[r]) continue;
    EXPECT_EQ(text[r], platform::Cp437ToUtf8(want.chars[r])) << name << " row " << r + 1;
    for (int c = 0; c < 80; ++c) {
      const int got = runner::AttrAt(attr, c + 1, r + 1);
      const bool blank_ok = want.attrs[r][c] == kBlankOnGrey && (got & 0xF0) == 0x70;
      if (got != want.attrs[r][c] && !blank_ok) {
        ADD_FAILURE() << name << " attribute at column " << c + 1 << ", row " << r + 1 << ": got " << std::hex
                      << got << ", want " << want.attrs[r][c];
        break;  // one report a row is enough
      }
    }
  }
}

}  // namespace spine
