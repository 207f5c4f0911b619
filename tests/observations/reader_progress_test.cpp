// The readers' progress rows: writing only what changed must leave the
// screen exactly as writing everything every time would.
#include <ostream>
#include <string>
#include <vector>

#include "observations/scanner.h"
#include "reader_fixture.h"

namespace {

struct Shown {
  std::string row;
  std::vector<int> colours;
  int cursor_column, cursor_row;
  bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
  *out << '"' << shown.row << "\" cursor " << shown.cursor_column << "," << shown.cursor_row
       << " colours";
  for (const int colour : shown.colours) *out << ' ' << colour;
}

Shown Screen() {
  Shown shown{ScreenRowText(12), {}, platform::CursorColumn(), platform::CursorRow()};
  for (int column = 1; column <= platform::kTextColumns; ++column)
    shown.colours.push_back(platform::CellAt(column, 12).attr);
  return shown;
}

class ReadProgress : public ReaderTest {};

// Steps byte by byte through a reading of 1000 bytes whose match count grows
// at every seventh byte, so the bar stays the same over several steps while
// the count changes, and the other way round, and every place where the bar
// changes is met exactly.
std::vector<Shown> Steps(bool always_everything) {
  platform::SetTextAttr(0x07);
  platform::ClrScr();
  ObsList.MatchCount = 0;
  StartReadProgress();
  std::vector<Shown> screens;
  for (int64_t done = 0; done <= 1000; ++done) {
    if (done % 7 == 0) ++ObsList.MatchCount;
    ShowReadProgress(done, 1000, " of file scanned - : ", 0, always_everything);
    screens.push_back(Screen());
  }
  ShowReadProgress(1000, 1000, " of file scanned - : ", 10, true);
  screens.push_back(Screen());
  return screens;
}

TEST_F(ReadProgress, WritingOnlyChangesGivesTheSameScreenAtEveryStep) {
  const std::vector<Shown> changes_only = Steps(false);
  const std::vector<Shown> everything = Steps(true);
  ASSERT_EQ(changes_only.size(), everything.size());
  for (size_t i = 0; i < everything.size(); ++i)
    ASSERT_EQ(changes_only[i], everything[i]) << "step " << i << ": " << everything[i].row;
  EXPECT_EQ(everything.back().row, std::string(1, ' ') + std::string(25, '\xDB') + '\xB0' +
                                       "100% of file scanned - : 143 matching observations");
}

}  // namespace
