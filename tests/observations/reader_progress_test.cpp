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
    ShowReadProgress(done, 1000, " of file scanned : ", 0, always_everything);
    screens.push_back(Screen());
  }
  ShowReadProgress(1000, 1000, " of file scanned : ", 10, true);
  screens.push_back(Screen());
  return screens;
}

TEST_F(ReadProgress, WritingOnlyChangesGivesTheSameScreenAtEveryStep) {
  const std::vector<Shown> changes_only = Steps(false);
  const std::vector<Shown> everything = Steps(true);
  ASSERT_EQ(changes_only.size(), everything.size());
  for (size_t i = 0; i < everything.size(); ++i)
    ASSERT_EQ(changes_only[i], everything[i]) << "step " << i << ": " << everything[i].row;
  EXPECT_EQ(everything.back().row, std::string(1, ' ') + std::string(26, '\xDB') +
                                       "100% of file scanned : 143 matching observations");
}

// Below ReadProgressQuietUntil a drawing of everything leaves the screen as
// it is, at every step of a reading whose count grows now and then, for a
// small file and for one beyond 32 bits (whose sizes are scaled down).
TEST_F(ReadProgress, BelowTheQuietOffsetDrawingChangesNothing) {
  for (const int64_t scale : {int64_t{1}, int64_t{5000000}}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    const int64_t total = 1000 * scale;
    platform::SetTextAttr(0x07);
    platform::ClrScr();
    ObsList.MatchCount = 0;
    StartReadProgress();
    int quiet_steps = 0;
    for (int64_t step = 0; step <= 1000; ++step) {
      const int64_t done = step * scale;
      if (step % 7 == 0) ++ObsList.MatchCount;
      ShowReadProgress(done, total, " of file scanned : ", 0);
      const Shown shown = Screen();
      const int64_t quiet = ReadProgressQuietUntil(total, 0);
      if (quiet <= done + 1) continue;
      ++quiet_steps;
      for (const int64_t later : {done + 1, done + (quiet - done) / 2, quiet - 1}) {
        ShowReadProgress(later, total, " of file scanned : ", 0, true);
        ASSERT_EQ(Screen(), shown) << "drawn at " << later << " below " << quiet;
      }
    }
    // Most steps lie inside a stretch where the bar and percentage stay.
    EXPECT_GT(quiet_steps, 500);
  }
  SetReadProgressShown(false);
  EXPECT_EQ(ReadProgressQuietUntil(1000, 0), INT64_MAX);
  SetReadProgressShown(true);
  StartReadProgress();
  EXPECT_EQ(ReadProgressQuietUntil(1000, 0), INT64_MIN);
}

// The skip decision is a function of the rows' state alone: quiet until the
// end of the stretch drawn last only while everything else the rows show is
// what the next drawing would show.
TEST(ReadProgressQuiet, DependsOnlyOnWhatTheRowsShow) {
  ReadProgressRows drawn;
  drawn.drawn = true;
  drawn.total = 1000;
  drawn.same_from = 20;
  drawn.same_until = 25;
  drawn.colour = 0;
  drawn.match_count = 7;
  ReadProgressRows hidden = drawn;
  hidden.hidden = true;
  ReadProgressRows forgotten = drawn;
  forgotten.drawn = false;
  ReadProgressRows scaled = drawn;  // 4,000,000,000 bytes are drawn halved once
  scaled.total = 2000000000;
  scaled.same_until = 1000000007;
  struct Case {
    const char* what;
    ReadProgressRows rows;
    int64_t total;
    int colour;
    int64_t match_count;
    int64_t quiet_until;
  } cases[] = {
      {"as drawn", drawn, 1000, 0, 7, 25},
      {"hidden", hidden, 1000, 5, 8, INT64_MAX},
      {"nothing drawn", forgotten, 1000, 0, 7, INT64_MIN},
      {"another total", drawn, 1001, 0, 7, INT64_MIN},
      {"another colour", drawn, 1000, 10, 7, INT64_MIN},
      {"another count", drawn, 1000, 0, 8, INT64_MIN},
      {"beyond 32 bits", scaled, 4000000000, 0, 7, 2000000014},
      {"beyond 32 bits, other total", scaled, 4000000002, 0, 7, INT64_MIN},
  };
  for (const Case& c : cases)
    EXPECT_EQ(QuietUntil(c.rows, c.total, c.colour, c.match_count), c.quiet_until) << c.what;
}

}  // namespace
