// The parser of reports in the AAVSO Extended File Format, as observers'
// photometry software writes them:
//
//   #TYPE=EXTENDED
//   #OBSCODE=WJRA          the observer of every line
//   #DELIM=,               one character, or "tab" (comma when absent)
//   #DATE=JD               JD or HJD (taken as written) or EXCEL
//   #...                   other parameters and comments
//   NAME,DATE,MAG,MERR,FILT,TRANS,MTYPE,CNAME,CMAG,KNAME,KMAG,AMASS,GROUP,CHART,NOTES
//
// The star is NAME (a name or an AUID), the band FILT; the magnitude may
// start with "<" (fainter than) or read "na" (no magnitude).
#pragma once
#include <string>
#include <string_view>

#include "observations/aavso_fields.h"

enum class ExtendedDate : uint8_t { Jd, Hjd, Excel };

// The parser's record: a fresh one for every file; the parameter lines
// change it as they come.
struct ExtendedParser {
  char delimiter = ',';
  ExtendedDate date = ExtendedDate::Jd;
  bool heliocentric_read = false;  // an observation was accepted with #DATE=HJD
  char observer[kObserverChars + 1] = {};  // #OBSCODE, NUL-terminated
  AavsoMiss miss = AavsoMiss::None;  // why the last line was NotSelected
  bool keep_other_star = true;       // with AavsoMiss::OtherStar, keep the star it named
  std::string other_star;            // in other_star (else it is left as it was)
};

// One line of the file, without its line end; `fields` is filled for an
// Observation.
AavsoVerdict ParseExtendedLine(std::string_view line, ExtendedParser& parser,
                               const AavsoSelection& selection, ObservationFields& fields);

// True when the line opens an Extended Format report ("#TYPE=EXTENDED",
// case and blanks aside).
bool IsExtendedTypeLine(std::string_view line);

// The JD of an EXCEL date: a day number (day 25569 is 1970 January 1) or
// the text "MM/DD/YYYY hh:mm:ss" with an optional "a.m."/"p.m." (UT).
// False when it is neither.
bool ExcelDateToJD(std::string_view text, long double& jd);
