#include "shell/console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/text_file.h"
#include "tests/shell/screen_helpers.h"

namespace {

using shell_test::Attr;
using shell_test::Row;
using shell_test::RowTrimmed;
using shell_test::Session;

// The wanted text is compared both with the returned string and with row 1 after trimming, so a
// case whose result ends in blanks cannot be written here.
struct EditorCase {
  const char* script;
  const char* want;
};

TEST(LineEditor, EditingKeys) {
  // BACKSPACE and CTRL-S each take off one character: "abc" less two is "a", and the x makes "ax".
  // ESC and CTRL-A drop the whole entry. F1, LEFT and DEL leave the text alone, so the last case
  // is still "a" when b arrives.
  const EditorCase cases[] = {
      {"TYPE abc\nBACKSPACE\nENTER\n", "ab"},
      {"TYPE abc\nCTRL-S\nCTRL-S\nTYPE x\nENTER\n", "ax"},
      {"BACKSPACE\nTYPE q\nENTER\n", "q"},  // backspace on an empty line does nothing
      {"TYPE abc\nESC\nTYPE xy\nENTER\n", "xy"},
      {"TYPE abc\nCTRL-A\nTYPE z\nENTER\n", "z"},
      {"TYPE a\nF1\nLEFT\nDEL\nCTRL-D\nTYPE b\nENTER\n", "ab"},  // no previous line: CTRL-D adds nothing
  };
  for (const EditorCase& c : cases) {
    Session session(c.script);
    // Drops keys left waiting from an earlier case. The script's own keys are not lost by it, as
    // the wanted text still arrives.
    FlushKeyboard();
    const std::string got = ReadLine();
    EXPECT_EQ(got, c.want) << c.script;
    // What is left on the screen is exactly the line, and the cursor is at
    // the start of the next row.
    EXPECT_EQ(RowTrimmed(1), c.want) << c.script;
    EXPECT_EQ(platform::WhereX(), 1);
    EXPECT_EQ(platform::WhereY(), 2);
  }
}

TEST(LineEditor, RecallsThePreviousLine) {
  // The calls are chained: what one returns is what CTRL-D and CTRL-F copy from in the next. After
  // "J" the first CTRL-D takes the second character, "e", and the next one takes "l".
  Session session("LINE hello world\nTYPE J\nCTRL-D\nCTRL-D\nENTER\nTYPE Jelly\nCTRL-F\nENTER\n");
  EXPECT_EQ(ReadLine(), "hello world");
  EXPECT_EQ(ReadLine(), "Jel");  // one character of "hello world" at positions 2 and 3
  EXPECT_EQ(ReadLine(), "Jelly");  // "Jel" is as long: nothing to bring back
  EXPECT_EQ(RowTrimmed(2), "Jel");
}

TEST(LineEditor, CtrlFBringsBackTheRest) {
  Session session("LINE 2451545.5\nTYPE 24\nCTRL-F\nENTER\n");
  // Called only to leave 2451545.5 as the line to recall. In the next call CTRL-F adds its
  // characters from the third on, "51545.5", to the typed "24".
  ReadLine();
  EXPECT_EQ(ReadLine(), "2451545.5");
  EXPECT_EQ(RowTrimmed(2), "2451545.5");
}

TEST(LineEditor, KeepsAtMost126CharactersAndErasesWrappedEntries) {
  // Four characters over the limit; they are dropped and do not end the entry. The 126 kept fill
  // the 80 columns of row 1 and 46 of row 2, so the next entry starts on row 3.
  const std::string long_text(130, 'x');
  Session session("TYPE " + long_text + "\nENTER\nTYPE " + std::string(90, 'y') + "\nESC\nTYPE ok\nENTER\n");
  EXPECT_EQ(ReadLine(), std::string(126, 'x'));
  EXPECT_EQ(Row(1), std::string(80, 'x'));
  EXPECT_EQ(RowTrimmed(2), std::string(46, 'x'));
  EXPECT_EQ(platform::WhereY(), 3);
  // A 90-character entry wraps onto a second row; ESC clears both rows.
  EXPECT_EQ(ReadLine(), "ok");
  EXPECT_EQ(RowTrimmed(3), "ok");
  EXPECT_EQ(RowTrimmed(4), "");
}

TEST(LineEditor, EchoesInTheCurrentColours) {
  Session session("LINE ab\n");
  platform::TextBackground(Colour::LightGrey);
  platform::TextColor(Colour::Yellow);
  ReadLine();
  // The high hex digit is the background and the low one the text: light grey is 7, yellow is 14,
  // hence 0x7E.
  EXPECT_EQ(Attr(1, 1), 0x7E);
  EXPECT_EQ(Attr(2, 1), 0x7E);
}

TEST(LineEditor, ScrollsAtTheBottomAndStillErasesCorrectly) {
  // Five characters more than the last row holds, so the scroll happens in the middle of the entry
  // and its starting row moves while it is being edited.
  Session session("TYPE " + std::string(85, 'k') + "\nESC\nLINE done\n");
  platform::GotoXY(1, 25);
  EXPECT_EQ(ReadLine(), "done");
  // The wrap at row 25 scrolled the screen one row up; ESC erased both
  // rows of the entry and "done" starts where the entry started.
  EXPECT_EQ(RowTrimmed(24), "done");
  EXPECT_EQ(RowTrimmed(25), "");
  EXPECT_EQ(RowTrimmed(23), "");
  // The Enter after "done" on row 24 only moves down to row 25; it does not scroll a second time.
  EXPECT_EQ(platform::WhereY(), 25);
}

TEST(Prompts, PromptLineEchoesInYellowAndReturnsTheText) {
  Session session("LINE SS CYG\n");
  platform::TextBackground(Colour::LightGrey);
  platform::TextColor(Colour::White);
  EXPECT_EQ(PromptLine("Star: "), "SS CYG");
  EXPECT_EQ(RowTrimmed(1), "Star: SS CYG");
  EXPECT_EQ(Attr(1, 1), 0x7F);
  // "Star: " takes six columns, so column 7 holds the first typed character. The prompt keeps the
  // caller's white (0x7F); the entry changes to yellow on the same background.
  EXPECT_EQ(Attr(7, 1), 0x7E);
}

TEST(Prompts, AnEnterTypedAheadCancelsTheEntryAndStaysWaiting) {
  // One Enter ends the entry; the other is already waiting by then, and that turns the typed NAME
  // into an empty result.
  Session session("TYPE NAME\nAHEAD ENTER\nAHEAD ENTER\n");
  EXPECT_EQ(PromptLine("File: "), "");
  EXPECT_TRUE(EntryCancelled());
  EXPECT_EQ(ReadKey(), kEnter);  // the waiting Enter is read by the next screen
}

TEST(Prompts, EscWaitingCancelsToo) {
  Session session("TYPE NAME\nAHEAD ENTER\nAHEAD ESC\n");
  EXPECT_EQ(PromptLine("File: "), "");
  // The key that cancelled the entry was looked at, not taken, so it is still in the buffer.
  EXPECT_EQ(PeekKey(), kEsc);
}

TEST(Prompts, ChoiceTakesTheFirstCharacterUpperCased) {
  // An empty line gives kEnter instead of a character. A leading blank is not skipped: the fourth
  // script types " y" and the answer is the blank.
  const struct {
    const char* script;
    uint8_t want;
  } cases[] = {
      {"LINE yes\n", 'Y'}, {"LINE n\n", 'N'}, {"ENTER\n", kEnter}, {"LINE  y\n", ' '}, {"LINE 3x\n", '3'},
  };
  for (const auto& c : cases) {
    Session session(c.script);
    EXPECT_EQ(PromptChoice("Y/N? "), c.want) << c.script;
  }
}

TEST(Prompts, SeveralNumbersOnOneLine) {
  Session session("LINE 2000 5 17 extra\n");
  // The final true keeps the unread rest of the line for the next prompt: 2000 is taken here and "
  // 5 17 extra" stays, then 5 is taken and " 17 extra" stays for the day.
  const int64_t year = PromptInteger("Year: ", -4712, 9999, true);
  const int64_t month = PromptInteger("Month: ", 1, 12, true);
  const int64_t day = PromptInteger("Day: ", 1, 31);
  EXPECT_EQ(year, 2000);
  EXPECT_EQ(month, 5);
  EXPECT_EQ(day, 17);
  EXPECT_EQ(RowTrimmed(1), "Year: 2000 5 17 extra");
  // Both prompts are still written, but their numbers come from the kept text, so no Enter
  // separates them on the screen.
  EXPECT_EQ(RowTrimmed(2), "Month: Day:");
}

TEST(Prompts, RestOfTheLineIsDiscardedWithoutKeepRest) {
  Session session("LINE 1.5 9\nLINE -2.25e1\n");
  EXPECT_EQ(PromptReal("A: "), 1.5L);
  // The 9 left over from the first line is not used here. Both wanted values are exact in binary,
  // which is why plain equality works.
  EXPECT_EQ(PromptReal("B: "), -22.5L);
}

TEST(Prompts, EmptyLinesAndBlanksBeforeTheNumberAreSkipped) {
  Session session("ENTER\nLINE    \nLINE    42\n");  // LINE types what follows its one blank
  EXPECT_EQ(PromptInteger("N: ", 0, 100), 42);
  // The prompt is written once. Each Enter without a number moves down a row, so 42 is accepted on
  // row 3, with its three typed blanks and no prompt before it.
  EXPECT_EQ(RowTrimmed(1), "N:");
  EXPECT_EQ(RowTrimmed(3), "   42");
}

TEST(Prompts, BadNumbersAreRefusedErasedAndAskedAgain) {
  const struct {
    const char* script;
    bool integer;
    long double want;
    const char* row;  // row 3 afterwards
    // Number of error tones, one for each refused entry. An empty line is skipped without a tone,
    // so the last case counts 1 for its three lines.
    size_t refused;
  } cases[] = {
      {"LINE 12x\nLINE 7\n", false, 7, "    Value: 7", 1},
      {"LINE abc\nLINE 1e400000\nLINE -0.5\n", false, -0.5L, "    Value: -0.5", 2},
      {"LINE 13\nLINE 0\nLINE 12\n", true, 12, "    Month: 12", 2},  // outside 1 to 12
      {"LINE 2.5\nLINE 3\n", true, 3, "    Month: 3", 1},            // not an integer
      {"LINE 99999999999999999999\nLINE 4\n", true, 4, "    Month: 4", 1},
      {"ENTER\nLINE 1O\nLINE 10\n", true, 10, "    Month: 10", 1},  // entry a row below the prompt
  };
  for (const auto& c : cases) {
    Session session(c.script);
    // Starting at column 5 checks that the prompt returns to its own column and not to the left
    // edge; hence the four blanks at the start of each wanted row.
    platform::GotoXY(5, 3);
    const long double got = c.integer ? static_cast<long double>(PromptInteger("Month: ", 1, 12))
                                      : PromptReal("Value: ");
    EXPECT_EQ(got, c.want) << c.script;
    // The refused entries are gone; the prompt stands at its place with the
    // accepted entry.
    EXPECT_EQ(RowTrimmed(3), c.row) << c.script;
    EXPECT_EQ(RowTrimmed(4), "") << c.script;
    EXPECT_EQ(platform::WhereY(), 4) << c.script;
    const auto tones = session.Tones();
    EXPECT_EQ(tones.size(), c.refused) << c.script;
    // A log line ends with the frequency and the length in tenths of a second, so this looks for
    // 500 lasting one tenth.
    for (const std::string& tone : tones) EXPECT_NE(tone.find(" 500 1"), std::string::npos) << tone;
  }
}

TEST(Prompts, ARefusedEntryOnTheLastRowIsErasedAfterTheScroll) {
  Session session("LINE 13\nLINE 12\n");
  platform::GotoXY(1, 24);
  // A marker on the row over the prompt. Ending up on row 23, it shows that the screen scrolled
  // exactly once and that erasing the refused entry did not reach it.
  platform::Write("above");
  platform::GotoXY(1, 25);
  EXPECT_EQ(PromptInteger("Month: ", 1, 12), 12);
  // The Enter on row 25 scrolled the screen; the prompt, moved up with
  // it, is asked again on row 24.
  EXPECT_EQ(RowTrimmed(23), "above");
  EXPECT_EQ(RowTrimmed(24), "Month: 12");
  EXPECT_EQ(RowTrimmed(25), "");
  EXPECT_EQ(platform::WhereY(), 25);
}

TEST(Prompts, ABadWordFromTheRestOfALineKeepsTheEarlierRowIntact) {
  Session session("LINE 2000 x 5\nLINE 6\n");
  EXPECT_EQ(PromptInteger("Year: ", 0, 9999, true), 2000);
  // The "x" was typed on row 1 at the year prompt, so refusing it may clear only the month's own
  // row. Had " 5" been kept, the answer would be 5 and the second script line would stay unread.
  EXPECT_EQ(PromptInteger("Month: ", 1, 12, true), 6);  // "x" refused; " 5" is dropped with it
  EXPECT_EQ(RowTrimmed(1), "Year: 2000 x 5");
  EXPECT_EQ(RowTrimmed(2), "Month: 6");
}

TEST(Keys, ExtendedKeysComeAsZeroThenScanCode) {
  Session session;
  // A key is a character and a scan code. A zero character marks an extended key, which fills one
  // place in the buffer but takes two ReadKey calls to deliver.
  platform::PushKey({0, KeyCode::F7});
  platform::PushKey({'a', 0});
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(PeekKey(), 0);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed());  // the pending scan code counts as waiting
  EXPECT_EQ(PeekKey(), 'a');  // PeekKey looks at the buffer only
  EXPECT_EQ(ReadKey(), KeyCode::F7);
  EXPECT_EQ(ReadKey(), 'a');
  EXPECT_FALSE(KeyPressed());
  // An empty buffer and a waiting extended key both peek as 0; only KeyPressed tells them apart.
  EXPECT_EQ(PeekKey(), 0);
}

TEST(Keys, FlushDiscardsWaitingKeysAndAPendingScanCode) {
  Session session;
  platform::PushKey({0, KeyCode::F2});
  platform::PushKey({'x', 0});
  // Now the F2 scan code is pending outside the buffer and 'x' waits inside it. If the flush
  // missed either, the last ReadKey would return that instead of 'y'.
  EXPECT_EQ(ReadKey(), 0);
  FlushKeyboard();
  EXPECT_FALSE(KeyPressed());
  platform::PushKey({'y', 0});
  EXPECT_EQ(ReadKey(), 'y');
}

TEST(Pause, WaitsTheTenthsAndLeavesKeysWaiting) {
  Session session("TYPE z\n");
  const double start = platform::MonotonicSeconds();
  Pause(0);
  EXPECT_EQ(platform::MonotonicSeconds(), start);
  platform::PushKey({'k', 0});
  Pause(25);
  // 25 tenths are 2.5 seconds: the key pushed beforehand neither cuts the pause short nor gets
  // consumed.
  EXPECT_NEAR(platform::MonotonicSeconds() - start, 2.5, 1e-9);
  EXPECT_EQ(PeekKey(), 'k');
}

TEST(Pause, SpansMidnight) {
  Session session("", "2000-01-01T23:59:59");
  const double start = platform::MonotonicSeconds();
  // Two seconds from 23:59:59 end at 00:00:01 the next day. The time of day runs backwards there,
  // so a pause measured by it alone would go wrong.
  Pause(20);
  EXPECT_NEAR(platform::MonotonicSeconds() - start, 2.0, 1e-9);
  EXPECT_EQ(platform::LocalNow().day, 2);
}

TEST(Refusal, LightRedOnBlackWithTheErrorToneAndItsPause) {
  Session session;
  platform::TextBackground(Colour::LightGrey);
  platform::TextColor(Colour::Black);
  platform::ClrScr();
  const double start = platform::MonotonicSeconds();
  ShowRefusal(15, 22, "   No numerical magnitudes to plot...   ", 25);
  // The message is 40 characters long and starts at column 15, so it covers columns 15 to 54;
  // substr counts from 0, hence 14. Column 14 must keep the caller's colours.
  EXPECT_EQ(Row(22).substr(14, 40), "   No numerical magnitudes to plot...   ");
  EXPECT_EQ(Attr(15, 22), 0x0C);
  EXPECT_EQ(Attr(54, 22), 0x0C);
  EXPECT_EQ(Attr(14, 22), 0x70);
  EXPECT_FALSE(platform::CursorVisible());
  EXPECT_EQ(platform::WhereX(), 1);
  EXPECT_EQ(platform::WhereY(), 23);
  EXPECT_NEAR(platform::MonotonicSeconds() - start, 2.6, 1e-9);  // tone 1 tenth, then 25
  const auto tones = session.Tones();
  ASSERT_EQ(tones.size(), 1u);
  EXPECT_NE(tones[0].find(" 500 1"), std::string::npos) << tones[0];
}

// The cells are code-page-437 bytes, 219 the full block and 176 the light shade.
std::string Bar(int full, int shade, const std::string& percent) {
  return std::string(full, static_cast<char>(219)) + std::string(shade, static_cast<char>(176)) + percent;
}

TEST(Progress, BarAndPercentRoundHalvesToEven) {
  const struct {
    int width;
    int32_t done, total;
    std::string want;
  } cases[] = {
      {25, 0, 1234, Bar(0, 26, " 0%")},
      {25, 1234, 1234, Bar(26, 0, "100%")},  // every cell full at the end
      {25, 1, 4, Bar(6, 20, "25%")},    // 6.5 cells: to the even 6
      {25, 3, 4, Bar(20, 6, "75%")},    // 19.5 cells: to the even 20
      {25, 3, 8, Bar(10, 16, "38%")},   // 37.5 % goes up to the even 38
      {25, 1, 8, Bar(3, 23, "12%")},    // 12.5 % goes down to the even 12
      {50, 1, 200, Bar(0, 51, " 0%")},  // 0.5 % and 0.255 cells: both to 0
      {50, 3, 200, Bar(1, 50, " 2%")},  // 1.5 % to 2, 0.765 cells to 1
      {25, 0, 0, Bar(26, 0, "100%")},   // an empty file is shown as read
  };
  for (const auto& c : cases) {
    Session session;
    platform::TextColor(Colour::LightGreen);
    ShowProgress(2, 12, c.width, c.done, c.total);
    EXPECT_EQ(Row(12).substr(1, c.want.size()), c.want) << c.done << "/" << c.total;
    EXPECT_EQ(Row(12)[0], ' ');
    EXPECT_EQ(Row(12)[1 + c.want.size()], ' ');
    // The cells in the caller's colour, the percentage in black; the
    // caller's colour stays.
    const int cells = c.width + 1;
    EXPECT_EQ(platform::CellAt(2, 12).attr & 0x0F, Colour::LightGreen);
    EXPECT_EQ(platform::CellAt(1 + cells, 12).attr & 0x0F, Colour::LightGreen);
    EXPECT_EQ(platform::CellAt(2 + cells, 12).attr & 0x0F, Colour::Black);
    EXPECT_EQ(platform::CellAt(static_cast<int>(1 + c.want.size()), 12).attr & 0x0F, Colour::Black);
    EXPECT_EQ(platform::TextAttr() & 0x0F, Colour::LightGreen);
  }
}

TEST(Files, FileExistsIsTrueOnlyForARealFile) {
  Session session;
  runner::WriteFile(session.Path("ss_cyg.dbf"), "x");
  ::mkdir(session.Path("DATA").c_str(), 0755);
  EXPECT_TRUE(FileExists("ss_cyg.dbf"));
  EXPECT_TRUE(FileExists("SS_CYG.DBF"));  // names resolve case-insensitively
  EXPECT_TRUE(FileExists(session.Path("ss_cyg.dbf")));
  EXPECT_FALSE(FileExists("DATA"));
  // The pattern would match ss_cyg.dbf, but a name with wildcards never counts as a file.
  EXPECT_FALSE(FileExists("*.DBF"));
  EXPECT_FALSE(FileExists("SS_CYG.DB?"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("MISSING.DBF"));
  EXPECT_EQ(CurrentDriveLetter(), 'C');
}

TEST(Files, TextFilePositionAndSizeFollowTheReading) {
  Session session;
  runner::WriteFile(session.Path("obs.txt"), "first\r\nsecond\r\n");
  platform::TextFile file;
  EXPECT_EQ(TextFilePos(file), 0);  // not open: 0 and "file not open for input"
  EXPECT_EQ(file.io_error, 104);
  // Cleared so that the next 104 can only come from TextFileSize.
  file.io_error = 0;
  EXPECT_EQ(TextFileSize(file), 0);
  EXPECT_EQ(file.io_error, 104);
  ASSERT_TRUE(platform::OpenTextFile(file, "OBS.TXT"));
  std::string_view line;
  ASSERT_TRUE(platform::ReadTextLine(file, line));
  // Positions count the bytes of the file, line ends included: "first" with CR and LF is 7, and
  // "second" with its two makes 15. The line handed back has them removed.
  EXPECT_EQ(TextFilePos(file), 7);
  EXPECT_EQ(TextFileSize(file), 15);
  ASSERT_TRUE(platform::ReadTextLine(file, line));
  EXPECT_EQ(line, "second");
  platform::CloseTextFile(file);
}

}  // namespace
