// The catalogue search screen of the toolbox.
#include "toolbox/catalogue_search.h"

#include <string>
#include <vector>

#include "astro/calendar.h"
#include "core/ascii.h"
#include "core/number_text.h"
#include "platform/text_file.h"
#include "platform/text_screen.h"
#include "shell/console.h"
#include "toolbox/catalogue.h"
#include "toolbox/toolbox.h"

namespace {

// Asks for a catalogue file and a star name, scans the file line by line for the star and prints
// the record field by field. CatalogueSearch runs the dialog and ScanCatalogue the reading;
// Examine judges each line, and the Show function for the detected layout prints the result.
// ScanCatalogue and Examine share the file-level state, which has to be reset and given its keys
// and layout before the first line is examined. The result goes back in a CatalogueScan, so the
// display does not depend on that state.
constexpr size_t kCatalogueLineBytes = 255;
constexpr size_t kLayoutProbeLines = 10;
constexpr char kDegree = static_cast<char>(248);

// Both keys are filled before the layout is known, and Examine uses the one the layout calls for.
static struct {
  CatalogueLayout layout = CatalogueLayout::Gcvs1950;
  GcvsName gcvs;
  std::string nsv;
  std::string found;  // the line shown in full
} state = {};

// Strips blanks only, so tabs and carriage returns stay; an all-blank field becomes empty.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return std::string(text);
}

// The GCVS columns the component mode shows in short form.
std::string ShortForm(std::string_view line) {
  return std::string(Columns(line, 7, 15)) + " " + std::string(Columns(line, 17, 29)) + " (1950) " +
         std::string(Columns(line, 65, 93)) + "  " + std::string(Columns(line, 116, 135)) + "  " +
         std::string(Columns(line, 141, 157));
}

// A J2000 position "214242.8+433510" as "21h42m42.8s +43\xF8" "35'10\"".
std::string J2000Position(const std::string& p) {
  // The length and sign tests protect the fixed offsets below: hours at 0, minutes at 2, seconds
  // at 4 to 7, the sign at 8, then degrees, minutes and seconds. Any other shape is shown as the
  // file has it.
  if (p.size() != 15 || (p[8] != '+' && p[8] != '-')) return p;
  return p.substr(0, 2) + "h" + p.substr(2, 2) + "m" + p.substr(4, 4) + "s " + p.substr(8, 3) + kDegree +
         p.substr(11, 2) + "'" + p.substr(13, 2) + "\"";
}

// Whether one line is the star's; in component mode a GCVS match asks for the
// line after it, which `want_next` carries.
bool Examine(std::string line, bool& want_next) {
  // The line is a private copy, so cutting it here and upper-casing it below leave the caller's
  // text alone. What is shown later is this changed copy.
  if (line.size() > kCatalogueLineBytes) line.resize(kCatalogueLineBytes);
  // The line after a component match is taken without any test. If the file ends first, the scan
  // finishes with nothing found while the short form stays on row 10.
  if (want_next) {
    state.found = line;
    return true;
  }
  switch (state.layout) {
    case CatalogueLayout::Nsv1950:
      if (!NsvLineMatches(line, state.nsv)) return false;
      break;
    case CatalogueLayout::GcvsJ2000:
      if (!J2000LineMatches(line, state.gcvs)) return false;
      break;
    case CatalogueLayout::Gcvs1950:
      // Indexes 6 to 19 are columns 7 to 20, which GcvsLineMatches needs in upper case.
      for (size_t i = 6; i < 20 && i < line.size(); ++i) line[i] = AsciiUpper(line[i]);
      if (!GcvsLineMatches(line, state.gcvs)) return false;
      if (state.gcvs.ComponentMode) {
        // Shown on its own row, which the results below leave standing.
        platform::GotoXY(1, 10);
        platform::ClrEol();
        // A full short form has 101 characters; the cut keeps it to one row.
        platform::Write(ShortForm(line).substr(0, 79));
        // Returning false keeps the caller's loop reading, and the flag makes the next call accept
        // its line.
        want_next = true;
        return false;
      }
      break;
  }
  state.found = line;
  return true;
}

void ShowScanProgress(platform::TextFile& file, const char* what) {
  platform::TextColor(Colour::LightGreen);
  // The share is measured by position in the file, not by lines. While the buffered probe lines
  // are examined, the position is already past them.
  ShowProgress(2, 12, 25, TextFilePos(file), TextFileSize(file));
  platform::TextColor(Colour::Black);
  platform::Write(std::string(" of ") + what + " file scanned");
}

void ShowGcvs1950(std::string_view line) {
  platform::WriteLn(Columns(line, 7, 15));
  platform::WriteLn("position     : " + std::string(Columns(line, 17, 29)) + " (1950) ");
  platform::WriteLn("type & range : " + std::string(Columns(line, 65, 93)));
  platform::Write("epoch        : " + std::string(Columns(line, 94, 115)) + "    ");
  int64_t epoch = 0;
  // The epoch is converted to a date only when columns 94 to 105 parse as a whole number;
  // otherwise the note stands in its place.
  if (ParseInteger(Trimmed(Columns(line, 94, 105)), epoch))
    platform::WriteLn("(" + JDToText(static_cast<long double>(epoch), 0) + " UT)");
  else
    platform::WriteLn("(no catalogued epoch or period)");
  platform::WriteLn("period       : " + std::string(Columns(line, 116, 135)) + " days");
  platform::WriteLn("spectrum     : " + std::string(Columns(line, 141, 157)));
  // Both flags are looked for in the very last character of the line, so a trailing blank would
  // hide them.
  if (line.ends_with('N')) platform::WriteLn("   DOES NOT EXIST");
  if (line.ends_with('=')) platform::WriteLn("   \"spectrum\" contains another name");
  // Index 15 is column 16, the gap between the name and position fields printed above.
  if (line.size() >= 16 && line[15] != ' ') platform::WriteLn("   The printed GCVS contains notes for this star!");
}

void ShowGcvsJ2000(std::string_view line) {
  J2000Record r;
  // A line that cannot be split into fields is shown raw rather than dropped.
  if (!ReadJ2000Record(line, r)) {
    platform::WriteLn(line);
    return;
  }
  platform::WriteLn(r.Name);
  platform::WriteLn("position     : " + J2000Position(r.Position) + " (2000) ");
  std::string range = r.Max + " - " + r.MinI;
  if (!r.MinII.empty()) range += ", min II " + r.MinII;
  platform::WriteLn("type & range : " + r.Type + "  " + range + " " + r.System);
  // The file gives the epoch as JD - 2400000.
  long double epoch = 0;
  // Putting "24" in front agrees with adding 2400000 while the epoch has five digits before the
  // point: 45000.5 prints as 2445000.5. Text that is not a number, or is not above 0, gets the
  // note instead.
  if (ParseReal(r.Epoch, epoch) && epoch > 0)
    platform::WriteLn("epoch        : 24" + r.Epoch + "    (" + JDToText(2400000.0L + epoch, 0) + " UT)");
  else
    platform::WriteLn("epoch        : " + r.Epoch + "    (no catalogued epoch or period)");
  platform::WriteLn(r.Period.empty() ? std::string("period       : none catalogued")
                                     : "period       : " + r.Period + " days");
  platform::WriteLn("spectrum     : " + r.Spectrum);
  if (r.Notes) platform::WriteLn("   The printed GCVS contains notes for this star!");
}

void ShowNsv(std::string_view line) {
  platform::WriteLn("NSV" + std::string(Columns(line, 1, 6)));
  platform::WriteLn("position     : " + std::string(Columns(line, 9, 27)) + " (1950) ");
  platform::WriteLn("range & type : " + std::string(Columns(line, 42, 68)));
  platform::WriteLn("other names  : " + std::string(Columns(line, 77, 88)));
  // Columns 7 and 8 hold one-character flags; the size tests come first because a line may end
  // before them.
  if (line.size() >= 7 && line[6] == '-') platform::WriteLn("   probably does not exist");
  if (line.size() >= 8 && line[7] == 'D') platform::WriteLn("   deleted from later versions of NSV");
}

void SearchScreen() {
  UtilityHeader("  Search the electronic GCVS or NSV catalogues.");
  FileIntroduction();
  platform::WriteLn("Most electronic versions of the GCVS/NSV are named GCVS.DAT/NSV.DAT or");
  platform::WriteLn("similar.  You may use DOS wildcards in the file name.");
}

void WaitForEnter() {
  platform::GotoXY(1, 21);
  platform::TextColor(Colour::Black);
  platform::Write("Press ENTER to return to menu...");
  ReadLine();
}

}  // namespace

CatalogueScan ScanCatalogue(const std::string& file_name, const std::string& star) {
  CatalogueScan scan;
  // Clears the previous search, so an old match cannot be returned as this one's line.
  state = {};
  state.gcvs = GcvsKey(star);
  state.nsv = NsvKey(star);
  platform::TextFile file;
  // On this return read_well is still false, which the caller reports as an unreadable file.
  if (!platform::OpenTextFile(file, file_name)) return scan;
  std::vector<std::string> probe;
  std::string probe_text;
  std::string_view line;
  // The size test comes first, so an eleventh line is not read and then lost to the scan.
  while (probe.size() < kLayoutProbeLines && platform::ReadTextLine(file, line)) {
    // The lines are copied because they are examined only after the layout is chosen, when `line`
    // has moved on.
    probe.emplace_back(line);
    probe_text.append(line).push_back('\n');
  }
  scan.layout = state.layout = ChooseLayout(file_name, star, probe_text);
  const char* what = state.layout == CatalogueLayout::Nsv1950 ? "NSV" : "GCVS";
  platform::GotoXY(2, 12);
  platform::TextColor(Colour::Black);
  platform::Write(std::string("scanning ") + what + " file...");
  bool want_next = false;
  uint32_t count = 0;
  for (const std::string& text : probe) {
    if ((++count % 10) == 0) ShowScanProgress(file, what);
    if ((scan.found = Examine(text, want_next))) break;
  }
  while (!scan.found && platform::ReadTextLine(file, line)) {
    if ((++count % 10) == 0) ShowScanProgress(file, what);
    scan.found = Examine(std::string(line), want_next);
  }
  // The error state is read before the file is closed. A clean read without a match gives
  // read_well true and found false.
  scan.read_well = file.io_error == 0;
  platform::CloseTextFile(file);
  scan.line = state.found;
  return scan;
}

void CatalogueSearch() {
  const std::string file_name = AskExistingFile("GCVS or NSV file name ? ", true, SearchScreen, 30);
  if (file_name.empty()) return;

  platform::GotoXY(5, 25);
  platform::ClrEol();
  platform::GotoXY(1, 9);
  platform::TextColor(Colour::White);
  platform::Write("Variable star name ? ");
  platform::TextColor(Colour::Yellow);
  std::string star;
  // Brings the name to the form ScanCatalogue expects: "ss cyg" becomes "SSCYG".
  for (char c : AsciiUpper(ReadLine()))
    if (c != ' ') star.push_back(c);
  const CatalogueScan scan = ScanCatalogue(file_name, star);
  // Tested before found, so a read failure is not reported as a missing star.
  if (!scan.read_well) {
    platform::GotoXY(1, 12);
    platform::ClrEol();
    platform::TextColor(Colour::LightRed);
    platform::WriteLn("The catalogue file " + file_name + " could not be read.");
    ErrorBeep();
    WaitForEnter();
    return;
  }
  platform::GotoXY(1, 12);
  // Wipes the progress text the scan left on row 12.
  platform::ClrEol();
  platform::TextColor(Colour::White);
  if (!scan.found) {
    platform::WriteLn("star not found");
  } else {
    platform::WriteLn("Catalogued data:");
    switch (scan.layout) {
      case CatalogueLayout::Gcvs1950: ShowGcvs1950(scan.line); break;
      case CatalogueLayout::GcvsJ2000: ShowGcvsJ2000(scan.line); break;
      case CatalogueLayout::Nsv1950: ShowNsv(scan.line); break;
    }
  }
  WaitForEnter();
}
