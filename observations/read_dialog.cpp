// The reading dialog and the main menu's status and reread lines.
//
// Prompts are written here in white at their own place and answered in
// yellow at the answer's place; a value outside its range is asked again at
// the same place. Malformed numbers are refused by the console's number
// prompts, which beep and ask again.
#include "observations/read_dialog.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "astro/calendar.h"
#include "astro/heliocentric.h"
#include "core/ascii.h"
#include "core/constants.h"
#include "core/number_text.h"
#include "observations/aavso_reader.h"
#include "observations/dbf_reader.h"
#include "observations/raw_reader.h"
#include "observations/scanner.h"
#include "observations/star_query.h"
#include "observations/store.h"
#include "observations/txt_reader.h"
#include "platform/files.h"
#include "platform/text_screen.h"
#include "shell/config.h"
#include "shell/console.h"
#include "shell/pick_list.h"
#include "shell/program_state.h"

namespace {

constexpr int64_t kLowestYear = -32768, kHighestYear = 32767;
constexpr uint32_t kReportPauseTenths = 25;
// Times before this cannot be drawn on the lightcurve (reduced Julian Days,
// such as JD - 2440000 of published epoch photometry, lie there).
// The interval of a first reading at which the user pressed Enter: every
// time but 0, which the readers give a time field they cannot read.
constexpr long double kEveryTimeStart = std::numeric_limits<long double>::min();
constexpr long double kEveryTimeEnd = kJulianDayLimit;

using platform::GotoXY;
using platform::TextColor;
using platform::Write;
using platform::WriteLn;

std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void WriteAt(int column, int row, int colour, std::string_view text) {
  GotoXY(column, row);
  TextColor(colour);
  Write(text);
}

// Clears the row from `column` on and writes the prompt there (in white, the
// colour of dialog prompts, unless told otherwise); the answer is echoed in
// yellow from the cursor or from `answer_column`.
void AskAt(int column, int row, std::string_view prompt, int answer_column = 0,
           int colour = Colour::White) {
  GotoXY(column, row);
  platform::ClrEol();
  WriteAt(column, row, colour, prompt);
  if (answer_column > 0) GotoXY(answer_column, row);
  TextColor(Colour::Yellow);
}

long double AskReal(int column, int row, std::string_view prompt, int answer_column = 0,
                    int colour = Colour::White) {
  AskAt(column, row, prompt, answer_column, colour);
  return PromptReal("");
}

// Julian Days and magnitudes outside the console's limits are refused and
// asked again at the same place.
long double AskJulianDay(int column, int row, std::string_view prompt, int colour = Colour::White) {
  AskAt(column, row, prompt, 0, colour);
  return PromptJulianDay("");
}

long double AskMagnitude(int column, int row, std::string_view prompt) {
  AskAt(column, row, prompt);
  return PromptMagnitude("");
}

// A number at its prompt. The prompt then shows the number it took, in
// place of the line typed: a date typed as one line at the year ("2007 11
// 05") is taken whole, and each of the three prompts shows its part.
int64_t AskDatePart(int column, int row, std::string_view prompt, int64_t lowest, int64_t highest,
                    bool keep_rest, int colour) {
  AskAt(column, row, prompt, 0, colour);
  const int answer_column = platform::WhereX(), answer_row = platform::WhereY();
  const int64_t value = PromptInteger("", lowest, highest, keep_rest);
  GotoXY(answer_column, answer_row);
  platform::ClrEol();
  Write(IntText(value));
  return value;
}

// Year, month and day at the three columns of `row`, as one line or several;
// the JD of that date at 0 h UT.
long double AskDate(int row, int year_column, int month_column, int day_column,
                    int colour = Colour::White) {
  const int64_t year = AskDatePart(year_column, row, "year ", kLowestYear, kHighestYear, true, colour);
  const int64_t month = AskDatePart(month_column, row, "month (1-12) ", 1, 12, true, colour);
  const int64_t day = AskDatePart(day_column, row, "day ", 1, 31, false, colour);
  return CalendarToJD(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), 0, 0,
                      0, 0);
}

void ClearRow(int row) {
  GotoXY(1, row);
  platform::ClrEol();
}

// The JD or UT interval of the reading; any answer but J or U keeps the last
// one, and before any was chosen reads every time (true then).
bool AskInterval() {
  WriteAt(1, 10, Colour::White, "Specify time interval in JD or UT (J/U) ? ");
  const uint8_t choice = PromptChoice("");
  ClearRow(10);
  ClearRow(11);
  GotoXY(1, 11);
  if (choice == 'J') {
    do {
      StarQuery.JDStart = AskJulianDay(1, 10, "From Julian Day : ");
    } while (StarQuery.JDStart < 0);
    do {
      StarQuery.JDEnd = AskJulianDay(30, 10, "to Julian Day : ");
    } while (StarQuery.JDEnd <= StarQuery.JDStart);
  } else if (choice == 'U') {
    WriteAt(1, 10, Colour::White, "From UT ? ");
    do {
      StarQuery.JDStart = AskDate(10, 20, 35, 55);
    } while (StarQuery.JDStart < 0);
    WriteAt(11, 11, Colour::White, "to UT ? ");
    do {
      StarQuery.JDEnd = AskDate(11, 20, 35, 55);
    } while (StarQuery.JDEnd <= StarQuery.JDStart);
  } else if (StarQuery.JDStart == 0 && StarQuery.JDEnd == 0) {
    // No interval chosen yet: every time.
    StarQuery.JDStart = kEveryTimeStart;
    StarQuery.JDEnd = kEveryTimeEnd;
    return true;
  }
  return false;
}

void RunReader(ReaderKind kind) {
  const std::string_view file = StarQuery.CurrentDataFile;
  const ObservationQuery query = CurrentQuery();
  switch (kind) {
    case ReaderKind::Txt: ReadTxtFile(file, query); break;
    case ReaderKind::Raw: ReadRawFile(file, query); break;
    case ReaderKind::Dbf: ReadDbfFile(file, query); break;
    case ReaderKind::AavsoDownload: ReadAavsoDownload(file, query); break;
    case ReaderKind::AavsoExtended: ReadAavsoExtended(file, query); break;
    case ReaderKind::None: break;
  }
}

// AAVSO files hold several bands: the one to read, beside the star's name.
void AskBand(ReaderKind kind) {
  StarQuery.Band.clear();
  if (kind != ReaderKind::AavsoDownload && kind != ReaderKind::AavsoExtended) return;
  AskAt(50, 9, "Band (Enter = all) ? ");
  StarQuery.Band = TrimBlanks(AsciiUpper(PromptLine("")));
}

// Asks the star's coordinates and converts every time, and the earliest and
// latest, to heliocentric Julian Days.
void ConvertToHeliocentric() {
  WriteAt(3, 15, Colour::Black, "JD to HJD conversion requires star's coordinates...");
  WriteLn();
  constexpr int kPromptColumn = 5, kRow = 16, kAnswerColumn = 26;
  StarQueryRecord& q = StarQuery;
  do {
    q.RAHours = AskReal(kPromptColumn, kRow, "RA hours (0-23)    ?     ", kAnswerColumn);
  } while (q.RAHours < 0 || q.RAHours >= 24);
  do {
    q.RAMinutes = AskReal(kPromptColumn, kRow, "RA minutes (0-59)  ?     ", kAnswerColumn);
  } while (q.RAMinutes < 0 || q.RAMinutes >= 60);
  for (;;) {
    AskAt(kPromptColumn, kRow, "Dec sign (+ or -)  ?     ", kAnswerColumn);
    const uint8_t sign = PromptChoice("");
    if (sign == '+' || sign == '-') {
      q.DecSign = static_cast<char>(sign);
      break;
    }
  }
  do {
    q.DecDegrees = AskReal(kPromptColumn, kRow, "Dec degrees (0-90) ?     ", kAnswerColumn);
  } while (q.DecDegrees < 0 || q.DecDegrees > 90);
  do {
    q.DecMinutes = AskReal(kPromptColumn, kRow, "Dec minutes (0-59) ?     ", kAnswerColumn);
  } while (q.DecMinutes < 0 || q.DecMinutes >= 60);
  if (q.DecDegrees == 90) q.DecMinutes = 0;
  ClearRow(kRow);

  const auto convert = [&q](long double jd) {
    return HeliocentricJD(q.RAHours, q.RAMinutes, q.DecSign, q.DecDegrees, q.DecMinutes, jd);
  };
  ConvertObservationTimes(convert);
  ObsList.EarliestJD = convert(ObsList.EarliestJD);
  ObsList.LatestJD = convert(ObsList.LatestJD);
}

// The earliest and latest times; beside a heliocentric JD its own calendar
// date and time, labelled HJD (it is not the UT of the observation).
void ReportTimes(bool heliocentric) {
  WriteAt(3, 16, Colour::Black, "Observations :   ");
  WriteLn();
  const std::string_view scale = heliocentric ? " HJD)" : " UT)";
  const auto time_line = [scale](int row, std::string_view label, long double jd) {
    WriteAt(20, row, Colour::Black, label);
    Write(RealText(jd, 12, 4) + "   (" + JDToText(jd, 0) + std::string(scale));
    WriteLn();
  };
  time_line(16, heliocentric ? "Earliest - HJD " : "Earliest -  JD ", ObsList.EarliestJD);
  time_line(17, heliocentric ? "  Latest - HJD " : "  Latest -  JD ", ObsList.LatestJD);
}

// The time limits: observations outside them lose their magnitude; the
// counts and sums stay as read. These prompts keep the yellow of the
// question before them.
void AskTimeLimits(bool heliocentric) {
  constexpr int kColour = Colour::Yellow;
  GotoXY(1, 22);
  TextColor(kColour);
  const uint8_t form = PromptChoice("Time limits in JD or UT (J/U) ? ");
  if (form == 'J') {
    StarQuery.JDStart =
        AskJulianDay(1, 23, heliocentric ? "New earliest HJD ? " : "New earliest JD ? ", kColour);
    StarQuery.JDEnd = AskJulianDay(30, 23, heliocentric ? "latest HJD ? " : "latest JD ? ", kColour);
  } else {
    WriteAt(1, 23, kColour, "New earliest UT ? ");
    StarQuery.JDStart = AskDate(23, 25, 40, 60, kColour);
    ClearRow(23);
    WriteAt(1, 23, kColour, "New latest UT ? ");
    StarQuery.JDEnd = AskDate(23, 25, 40, 60, kColour);
  }
  ObsRecord* records = Observations();
  for (size_t k = 0; k < ObservationCount(); ++k)
    if (records[k].ObsJD < StarQuery.JDStart || records[k].ObsJD > StarQuery.JDEnd)
      records[k].Magnitude = NoMagnitude;
  if (StarQuery.JDEnd < ObsList.LatestJD) ObsList.LatestJD = StarQuery.JDEnd;
  if (StarQuery.JDStart > ObsList.EarliestJD) ObsList.EarliestJD = StarQuery.JDStart;
}

// Row 15: how many accepted estimates lie before the lightcurve's first
// JD, where it cannot show them (reduced Julian Days).
void ReportUndrawableTimes() {
  // Only the blocks whose earliest time is that early hold such estimates.
  int64_t before = 0;
  const ObsRecord* records = Observations();
  const size_t count = ObservationCount();
  for (size_t begin = 0; begin < count; begin += kTimeBlockRecords) {
    if (!(TimeBlocks()[begin / kTimeBlockRecords].earliest < kFirstPageOrigin)) continue;
    for (size_t k = begin; k < std::min(count, begin + kTimeBlockRecords); ++k)
      before += records[k].ObsJD < kFirstPageOrigin;
  }
  if (before == 0) return;
  GotoXY(1, 15);
  platform::ClrEol();
  WriteAt(3, 15, Colour::LightRed,
          IntText(before, 7) + " estimates before JD " + IntText(kFirstPageOrigin) + ": the lightcurve cannot show them.");
  WriteLn();
}

}  // namespace

ReaderKind ReaderForFile(std::string_view file) {
  const size_t cut = file.find_last_of("\\/:");
  const std::string_view name = cut == std::string_view::npos ? file : file.substr(cut + 1);
  const bool has_extension = name.size() >= 4 && name[name.size() - 4] == '.';
  const std::string extension =
      has_extension ? AsciiUpper(std::string(name.substr(name.size() - 3))) : std::string();
  if (extension == "DBF") return ReaderKind::Dbf;
  switch (AavsoKindOf(file)) {
    case AavsoKind::Download: return ReaderKind::AavsoDownload;
    case AavsoKind::Extended: return ReaderKind::AavsoExtended;
    case AavsoKind::None: break;
  }
  if (!has_extension || extension == "TXT") return ReaderKind::Txt;
  if (extension == "RAW") return ReaderKind::Raw;
  return ReaderKind::None;
}

void WriteFileNameHelp() {
  const std::string opening = "If the file is not in the current directory (";
  WriteAt(1, 2, Colour::Black, opening);
  TextColor(Colour::White);
  Write(FittedName(platform::CurrentDirectory(), platform::kTextColumns - opening.size() - 1));
  TextColor(Colour::Black);
  WriteLn(")");
  WriteLn("then include its directory in the file name; for a pattern such as *.csv or");
  WriteLn("a directory Meridan will display a pick list of files/directories.");
}

void ReadObservationsDialog() { ReadObservationsOf(""); }

void ReadObservationsOf(const std::string& typed) {
  platform::TextBackground(Colour::LightGrey);
  platform::ClrScr();
  FlushKeyboard();
  TextColor(Colour::Yellow);
  WriteLn(TitleText.Title + "  Read observations from a disk file:");
  WriteFileNameHelp();

  std::string& file = StarQuery.CurrentDataFile;
  std::string given = typed;
  do {
    AskAt(1, 8, "File name ? ", 15);
    if (given.empty()) {
      file = PromptLine("");
    } else {
      file = given;  // shown as if typed
      WriteLn(file);
      given.clear();
    }
    if (file.empty()) return;
    HideCursor();
    file = PickFileAtDialogPlace(AsciiUpper(file));
    ShowCursor();
  } while (!FileExists(file) && !file.empty());

  // The last file from the moment its reading starts: a quit during the
  // reading or its questions keeps it.
  SetLastDataFile(StarQuery.CurrentDataFile);
  if (!file.empty()) SelectionDialog(file);
}

void SelectionDialog(const std::string& file) {
  const std::string data_file = file;  // `file` may be CurrentDataFile itself
  StarQuery.CurrentDataFile = data_file;
  platform::TextBackground(Colour::LightGrey);
  platform::ClrScr();
  FlushKeyboard();
  StarQuery.StarName.clear();

  WriteAt(1, 8, Colour::Black, "Selected data file is " + data_file);
  AskAt(1, 9, "Variable star name ? ", 25);
  StarQuery.StarName = TrimBlanks(AsciiUpper(PromptLine("")));
  if (StarQuery.StarName.empty()) return;
  const ReaderKind kind = ReaderForFile(data_file);
  AskBand(kind);
  const bool every_time = AskInterval();

  HideCursor();
  ResetStore();
  if (FileExists(kTimingsFileName)) platform::EraseFile(kTimingsFileName);
  RunReader(kind);

  // Times read as HJD (an Extended report dated in HJD) are not converted again.
  const bool read_as_hjd = kind == ReaderKind::AavsoExtended && LastAavsoTimesHeliocentric();
  const bool heliocentric = ProgramConfig.AlwaysHeliocentric == 'Y' || read_as_hjd;
  if (!Flags.ReadSucceeded) {
    WriteAt(3, 14, Colour::LightRed, "File reading problem!");
    WriteLn();
    GotoXY(3, 16);
    Pause(kReportPauseTenths);
    return;
  }
  if (Flags.HaveObservations) {
    const bool star_names = kind != ReaderKind::AavsoDownload || LastAavsoFileHadStarNames();
    WriteAt(3, 14, Colour::Yellow,
            star_names ? IntText(ObsList.MatchCount, 7) + " matching observations of " +
                             StarQuery.StarName + " found."
                       : IntText(ObsList.MatchCount, 7) + " estimates taken for " + StarQuery.StarName +
                             " - the file holds no star names.");
    WriteLn();
    if (heliocentric && !read_as_hjd) ConvertToHeliocentric();
    ReportTimes(heliocentric);
    ReportUndrawableTimes();
    if (every_time) {
      // The interval read is the one the observations span.
      StarQuery.JDStart = ObsList.EarliestJD;
      StarQuery.JDEnd = ObsList.LatestJD;
    }
  } else {
    WriteAt(3, 14, Colour::LightRed, "NO matching observations of " + StarQuery.StarName + " found!");
    WriteLn();
    GotoXY(3, 16);
    Pause(kReportPauseTenths);
  }

  if (Flags.HaveMagnitudes) {
    WriteAt(3, 18, Colour::Yellow, IntText(ObsList.NumericCount, 7) + " numerical magnitudes found.");
    WriteLn();
    WriteAt(10, 19, Colour::Black,
            "Brightest - " + RealText(ObsList.Brightest, 6, 2) + "   Faintest - " +
                RealText(ObsList.Faintest, 6, 2));
    WriteLn();
  } else {
    WriteAt(3, 18, Colour::Red, "NO numeric magnitudes found.");
    WriteLn();
  }

  GotoXY(1, 20);
  TextColor(Colour::Yellow);
  ShowCursor();
  const bool auto_limits = ProgramConfig.AutoMagLimits == 'Y';
  uint8_t set_limits = 'N';
  if (Flags.HaveMagnitudes)
    set_limits = PromptChoice(auto_limits ? "Set time and/or magnitude limits for lightcurve (Y/N) ? "
                                          : "Set time limits for lightcurve (Y/N) ? ");
  if (set_limits == 'Y') AskTimeLimits(heliocentric);
  if (Flags.HaveMagnitudes && (set_limits == 'Y' || !auto_limits)) {
    ObsList.Brightest = AskMagnitude(1, 21, "Lightcurve magnitude limits :  brightest ? ");
    ObsList.Faintest = AskMagnitude(50, 21, "faintest ? ");
  }
  ObsList.TimeSpan = ObsList.LatestJD - ObsList.EarliestJD;
  ObsList.MagRange = ObsList.Faintest - ObsList.Brightest;
}

void StatusLine() {
  platform::TextBackground(Colour::LightGrey);
  ClearRow(24);
  WriteAt(1, 24, Colour::Blue, "Star : ");
  if (Flags.HaveMagnitudes && !Flags.AnalysisInMemory) {
    WriteAt(8, 24, Colour::Yellow, StarQuery.StarName);
    TextColor(Colour::Blue);
    Write("  JD range ");
    TextColor(Colour::Yellow);
    Write(RealText(StarQuery.JDStart, 7, 0) + " - " + RealText(StarQuery.JDEnd, 7, 0) + "  " +
          IntText(ObsList.MatchCount, 6));
    TextColor(Colour::Blue);
    Write(" observations");
  } else if (Flags.AnalysisInMemory) {
    TextColor(Colour::Yellow);
    Write(StarQuery.StarName);
    TextColor(Colour::LightBlue);
    Write(" ** period analysis in memory **");
  } else {
    TextColor(Colour::LightBlue);
    Write(" ** no observations in memory **");
  }
}

void RereadLine() {
  StarQuery.CurrentDataFile = ProgramConfig.LastDataFile;
  if (StarQuery.CurrentDataFile.empty()) return;
  platform::TextBackground(Colour::LightGrey);
  WriteAt(3, 16, Colour::White, "CTRL-F2 ");
  TextColor(Colour::Black);
  // Cut to end before the last column, so that a long path never wraps
  // over the rows below.
  const std::string line = "- Read observations from ";
  Write(line + FittedName(StarQuery.CurrentDataFile, platform::kTextColumns - 3 - 8 - line.size()));
}
