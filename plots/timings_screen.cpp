// Timing every extremum: the dialog, the run with its progress bar, and the
// table of timings with its keys.
#include "plots/timings_screen.h"

#include <cmath>
#include <string>

#include "core/ascii.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "platform/binary_file.h"
#include "platform/files.h"
#include "platform/program.h"
#include "platform/text_screen.h"
#include "plots/assumed_period.h"
#include "plots/phase_plot.h"
#include "plots/plot_frame.h"
#include "plots/star_file_name.h"
#include "shell/console.h"
#include "shell/program_state.h"

namespace {

// The fixed rows of the table screen. The kTimingRowsPerPage rows starting at row 5 must end above
// row 21, because DrawSummary writes or blanks the row above kSummaryRow at every draw.
constexpr int kFirstTableRow = 5;
constexpr int kSummaryRow = 22, kPageRow = 23, kLegendRow = 24, kNoteRow = 25;

static struct {
  // Shared by the whole screen: AskRequest fills `request`, Run fills `result` from it, and the
  // table, the summary and both file writers read them. `page` counts from 1.
  CycleTimingRequest request = {};
  CycleTimings result = {};
  int page = 1;
} state = {};

SampleSpan StoreSamples() {
  return SamplesOf(Observations(), ObservationCount(), &ObsRecord::ObsJD, &ObsRecord::Magnitude);
}

// Rounds up, so one timing more than a full page makes 2 pages. An empty table still has 1 page,
// which keeps the paging keys from setting page 0.
int PageCount() {
  const int rows = static_cast<int>(state.result.kept.size());
  return rows == 0 ? 1 : (rows + kTimingRowsPerPage - 1) / kTimingRowsPerPage;
}

const char* MethodName(TimingMethod method) {
  return method == TimingMethod::KweeVanWoerden ? "KvW" : "parabola";
}

// --- The dialog -----------------------------------------------------------

std::string Trimmed(const std::string& text) {
  // Strips blanks only, not tabs; a line of nothing but blanks becomes empty, so the prompts treat
  // it as a bare Enter.
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Writes the prompt with its default in brackets (none when `has_default`
// is false) and reads a line until it is empty (the default, when there is
// one) or a number `accept` takes; anything else is refused with the error
// beep and the prompt written again in its place.
long double AskReal(const std::string& prompt, bool has_default, long double fallback, const std::string& shown,
                    bool (*accept)(long double)) {
  const std::string text = has_default ? prompt + " [" + shown + "] ? " : prompt + " ? ";
  for (;;) {
    const int row = platform::WhereY();
    platform::TextColor(Colour::Black);
    platform::Write(text);
    platform::TextColor(Colour::Yellow);
    const std::string line = Trimmed(ReadLine());
    long double value = 0;
    // The default is returned as it is, without `accept` and at full precision: `shown` is only
    // its rounded text. A caller whose default might be unacceptable has to withhold it through
    // `has_default`.
    if (line.empty() && has_default) return fallback;
    // The finiteness test comes before `accept`, so the range checks only ever see ordinary
    // numbers.
    if (!line.empty() && ParseReal(line, value) && std::isfinite(value) && accept(value)) return value;
    ErrorBeep();
    // Clears upwards from wherever the input left the cursor to the prompt's own row, which leaves
    // the cursor at column 1 there for the next try.
    for (int r = platform::WhereY(); r >= row; --r) {
      platform::GotoXY(1, r);
      platform::ClrEol();
    }
  }
}

// A choice of two letters; an empty line takes the first.
char AskChoice(const std::string& prompt, char first, char second) {
  for (;;) {
    const int row = platform::WhereY();
    platform::TextColor(Colour::Black);
    platform::Write(prompt);
    platform::TextColor(Colour::Yellow);
    const std::string line = Trimmed(ReadLine());
    // Only the first letter counts, in either case: "parabola" answers 'P'. `first` and `second`
    // must therefore be capitals.
    const char c = line.empty() ? first : static_cast<char>(AsciiUpper(static_cast<uint8_t>(line[0])));
    if (c == first || c == second) return c;
    ErrorBeep();
    platform::GotoXY(1, row);
    platform::ClrEol();
  }
}

// The epoch is asked after the period, so the earliest estimate stands in for it here. The range
// found is thrown away; what matters is whether CycleRange succeeds. Zero and negative periods are
// refused before it is called.
bool PositivePeriod(long double p) {
  int64_t first = 0, last = 0;
  return p > 0 && CycleRange(StoreSamples(), p, ObsList.EarliestJD, first, last);
}
bool JulianDay(long double jd) { return std::fabs(jd) <= kJulianDayLimit; }
// At 0.5 the window reaches half a period to each side and so spans one whole cycle; anything
// wider would take in parts of the neighbouring ones.
bool WindowFraction(long double f) { return f > 0 && f <= 0.5L; }
// Whole numbers only: 10 passes, 10.5 does not. The upper bound also keeps the later cast to
// int32_t exact.
bool LeastCount(long double n) { return n >= 3 && n <= 1'000'000 && n == std::floor(n); }

void AskRequest() {
  CycleTimingRequest& r = state.request;
  // Asked first because the answer supplies the word "maximum" or "minimum" in the epoch prompt.
  r.maxima = AskChoice("Maxima or minima (M/N) [M] ? ", 'M', 'N') == 'M';
  const char* kind = r.maxima ? "maximum" : "minimum";
  // AskReal does not check a default, so the assumed period is put through PositivePeriod here and
  // offered only if it passes. Otherwise a period has to be typed.
  r.period = AskReal("Period (days)", AssumedPeriod > 0 && PositivePeriod(AssumedPeriod), AssumedPeriod,
                     ExactRealText(AssumedPeriod, 5, 8), PositivePeriod);
  // A PhaseEpoch of 0 counts as not set: no default is shown, and an empty line is refused.
  r.epoch = AskReal(std::string("JD of one ") + kind + " (epoch)", PhaseEpoch != 0, PhaseEpoch,
                    RealText(PhaseEpoch, 0, 5), JulianDay);
  r.half_width = AskReal("Half-width of the window (fraction of the period)", true, 0.1L, "0.1", WindowFraction);
  r.least_count = static_cast<int32_t>(
      AskReal("Least number of estimates in a window", true, 10, "10", LeastCount));
  r.method = AskChoice("Method: parabola or Kwee-van Woerden (P/K) [P] ? ", 'P', 'K') == 'K'
                 ? TimingMethod::KweeVanWoerden
                 : TimingMethod::Parabola;
}

// The cycles timed with the progress bar below the prompts; the window
// stays alive while the work runs.
bool Run() {
  platform::WriteLn();
  platform::TextColor(Colour::Black);
  platform::WriteLn("Fitting every cycle...");
  // Taken once, after the message, so that every progress call redraws the bar on the same row.
  const int row = platform::WhereY();
  HideCursor();
  const bool ran = TimeEveryCycle(StoreSamples(), state.request, state.result, [row](int64_t done, int64_t total) {
    platform::TextColor(Colour::Yellow);
    ShowProgress(13, row, 50, static_cast<int32_t>(done), static_cast<int32_t>(total));
    platform::KeepAlive();
  });
  ShowCursor();
  return ran;
}

// --- The table ------------------------------------------------------------

void WriteAt(int column, int row, int colour, const std::string& text) {
  // The rest of the row is cleared before writing, so a shorter text leaves no tail of the old
  // one, and an empty text blanks the row.
  platform::GotoXY(column, row);
  platform::TextColor(colour);
  platform::ClrEol();
  platform::Write(text);
}

void Note(const std::string& text, int colour) { WriteAt(1, kNoteRow, colour, text); }

// The summary on its row, or, when it is wider than the screen, begun on the
// row above and broken after the last comma that lets that row hold it, so
// that no reason is cut off.
void DrawSummary(const std::string& text) {
  std::string above, below = text;
  if (text.size() > static_cast<size_t>(platform::kTextColumns)) {
    // The search starts at index kTextColumns - 1, so the comma found stands in the last column at
    // the latest. Cutting just after it gives at most kTextColumns characters, an exactly full
    // row.
    const size_t comma = text.rfind(", ", platform::kTextColumns - 1);
    // Without a comma in reach the text is broken at the screen width, even inside a word.
    const size_t cut = comma == std::string::npos ? platform::kTextColumns : comma + 1;
    above = text.substr(0, cut);
    // The blank after the comma is dropped, so the lower row starts with a word. Something other
    // than blanks must follow the cut, since substr throws when given npos.
    below = text.substr(text.find_first_not_of(' ', cut));
  }
  WriteAt(1, kSummaryRow - 1, Colour::Blue, above);
  WriteAt(1, kSummaryRow, Colour::Blue, below);
}

void DrawTable() {
  HideCursor();
  // Set before ClrScr, so that the cleared screen takes this background.
  platform::TextBackground(Colour::LightGrey);
  // Clearing the screen also removes any message on kNoteRow, so a note lasts until the page
  // changes or another note replaces it.
  platform::ClrScr();
  WriteAt(1, 1, Colour::Yellow, TitleText.Title);
  const CycleTimingRequest& r = state.request;
  WriteAt(1, 2, Colour::Yellow,
          std::string("   ") + (r.maxima ? "Maxima" : "Minima") + " of " + StarQuery.StarName + ": period " +
              ExactRealText(r.period, 5, 8) + " d, epoch " + RealText(r.epoch, 0, 5) + ", window \xF1" +
              ExactRealText(r.half_width, 2, 4) + " P");
  WriteAt(1, 4, Colour::White, "  Cycle      Time (JD/HJD)     Error       n  Method       O-C (d)");
  // Index of the page's first timing: page 1 starts at 0, page 3 at twice kTimingRowsPerPage. On
  // the last page, indexes past the end give blank rows.
  const size_t first = static_cast<size_t>(state.page - 1) * kTimingRowsPerPage;
  for (int i = 0; i < kTimingRowsPerPage; ++i) {
    const size_t k = first + static_cast<size_t>(i);
    WriteAt(1, kFirstTableRow + i, Colour::Black, k < state.result.kept.size() ? TimingRowText(state.result.kept[k]) : "");
  }
  DrawSummary(TimingsSummaryText(state.result));
  WriteAt(1, kPageRow, Colour::Black, "Page " + IntText(state.page) + " of " + IntText(PageCount()));
  WriteAt(1, kLegendRow, Colour::White, "PGUP/PGDN = page   ENTER = add to O-C (MERIDAN.$00)   S = save CSV   ESC = back");
}

// Enter: every kept timing appended to MERIDAN.$00 in one write.
bool AddToTimingsFile() {
  const size_t count = state.result.kept.size();
  if (count == 0) {
    Note("No timing to add.", Colour::LightRed);
    ErrorBeep();
    return false;
  }
  // All lines are gathered first and handed over in a single append, which is why the failure
  // message can speak for the whole set.
  std::string lines;
  for (const CycleTiming& row : state.result.kept) lines += TimingLine(row.timing);
  const int error = platform::AppendToFile(kTimingsFileName, lines);
  if (error != 0) {
    Note("Cannot write MERIDAN.$00 (" + platform::ErrorText(error) + "): nothing added.", Colour::LightRed);
    ErrorBeep();
    return false;
  }
  Note(IntText(static_cast<int64_t>(count)) + (count == 1 ? " timing" : " timings") +
           " added to MERIDAN.$00; F5 draws the O-C diagram.",
       Colour::Blue);
  return true;
}

// S: the table as CSV in the current directory, asked before an existing
// file is replaced; written beside it and renamed over it in one step.
void SaveCsv() {
  const std::string name = TimingsCsvName(StarQuery.StarName);
  if (platform::IsDirectory(name)) {
    Note(name + " is a directory: not saved.", Colour::LightRed);
    ErrorBeep();
    return;
  }
  // The question is asked on the note row, with the cursor shown only while it waits. Any answer
  // but 'Y' keeps the existing file.
  if (FileExists(name)) {
    platform::GotoXY(1, kNoteRow);
    platform::ClrEol();
    platform::TextColor(Colour::LightRed);
    ShowCursor();
    const uint8_t answer = PromptChoice(name + " exists. Replace it (Y/N) ? ");
    HideCursor();
    if (answer != 'Y') {
      Note(name + " kept; the table was not saved.", Colour::Black);
      return;
    }
  }
  platform::BinaryFile file;
  const std::string text = TimingsCsvText(state.result);
  // The steps run in order and stop at the first failure. Closing belongs to the condition, so
  // "Saved" appears only after it too has succeeded.
  if (!platform::OpenBinaryFile(file, name, platform::FileMode::Replace) || !platform::WriteBlock(file, text) ||
      !platform::CloseBinaryFile(file)) {
    // Copied before the file is abandoned, so the message does not depend on what that call leaves
    // in `file`.
    const int error = file.error;
    platform::AbandonBinaryFile(file);
    Note("Cannot write " + name + " (" + platform::ErrorText(error) + ").", Colour::LightRed);
    ErrorBeep();
    return;
  }
  const size_t count = state.result.kept.size();
  Note("Saved " + IntText(static_cast<int64_t>(count)) + (count == 1 ? " timing in " : " timings in ") + name + ".",
       Colour::Blue);
}

void TableScreen() {
  // `state` outlives the screen, so without this a second run could open on a page its shorter
  // table does not have.
  state.page = 1;
  DrawTable();
  for (;;) {
    const platform::Key key = ReadFullKey();
    if (key.ch == kEsc) return;
    if (key.ch == kEnter) {
      // Success pauses on the message and leaves, so the same timings are not appended twice by a
      // second Enter. After a failure the table stays and Enter can be tried again.
      if (AddToTimingsFile()) {
        Pause(20);
        return;
      }
      continue;
    }
    if (key.ch == 'S' || key.ch == 's') {
      SaveCsv();
      continue;
    }
    // Paging keys arrive with `ch` 0 and are told apart by `scan`; other characters are ignored.
    if (key.ch != 0) continue;
    const int before = state.page;
    switch (key.scan) {
      case KeyCode::PageDown: state.page = std::min(state.page + 1, PageCount()); break;
      case KeyCode::PageUp: state.page = std::max(state.page - 1, 1); break;
      case KeyCode::Home: state.page = 1; break;
      case KeyCode::End: state.page = PageCount(); break;
      default: break;
    }
    // A key that leads nowhere, such as Page Down on the last page, redraws nothing and leaves the
    // note standing.
    if (state.page != before) DrawTable();
  }
}

}  // namespace

std::string TimingRowText(const CycleTiming& row) {
  std::string method = MethodName(row.timing.Method);
  // Pads "KvW" to the 8 characters of "parabola" so that the O-C column lines up; a longer name
  // would be cut. The column widths here go with the heading in DrawTable.
  method.resize(8, ' ');
  return IntText(row.cycle, 7) + "  " + RealText(row.timing.Time, 16, 5) + "  " + RealText(row.timing.Error, 8, 5) +
         "  " + IntText(row.count, 6) + "  " + method + "  " + RealText(row.oc, 12, 5);
}

std::string TimingsSummaryText(const CycleTimings& result) {
  std::string text = "Kept " + IntText(static_cast<int64_t>(result.kept.size())) + " of " + IntText(result.cycles) +
                     " cycles; skipped:";
  bool any = false;
  for (int k = 0; k < kCycleSkipKinds; ++k) {
    // Reasons with no cycles are left out. The rest are joined by ", ", the separator at which
    // DrawSummary breaks a long line.
    if (result.skipped[k] == 0) continue;
    text += std::string(any ? ", " : " ") + IntText(result.skipped[k]) + " " + CycleSkipText(static_cast<CycleSkip>(k));
    any = true;
  }
  return any ? text : text + " none";
}

std::string TimingsCsvName(const std::string& star) { return StarFileStem(star) + "-timings.csv"; }

std::string TimingsCsvText(const CycleTimings& result) {
  // Lines end in CR LF and numbers are unpadded, with 6 decimals where the table shows 5. No field
  // is quoted, as none holds a comma.
  std::string text = "cycle,time,error,n,method,o_c\r\n";
  for (const CycleTiming& row : result.kept)
    text += IntText(row.cycle) + "," + RealText(row.timing.Time, 0, 6) + "," + RealText(row.timing.Error, 0, 6) + "," +
            IntText(row.count) + "," + MethodName(row.timing.Method) + "," + RealText(row.oc, 0, 6) + "\r\n";
  return text;
}

void TimingsScreen() {
  StartQuestionScreen("   Time every maximum or minimum of " + StarQuery.StarName);
  AskRequest();
  if (!Run()) {
    // The period prompt took only elements that place a cycle; the epoch may
    // still put every predicted time outside the estimates.
    platform::TextColor(Colour::LightRed);
    platform::WriteLn("No cycle of these elements lies between the first and the last estimate.");
    ErrorBeep();
    Pause(20);
    return;
  }
  TableScreen();
  // DrawTable hid the cursor, so it is shown again before returning to the caller.
  ShowCursor();
}
