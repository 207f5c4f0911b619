// The parser of AAVSO International Database downloads: comma- or
// tab-separated lines of one observation each, with or without a header line.
//
// The layout is decided among the first lines. Blank lines, "#" comments,
// lines of delimiters only and spreadsheet "sep=" lines are passed over,
// and so are up to kTitleLines titles (lines that neither are a header nor
// begin with a number) before the first that is. Then:
//  - a header line (a field named "JD") names the columns, in any order;
//  - without one, the download's standard order is taken (JD, Magnitude,
//    Uncertainty, HQuncertainty, Band, Observer Code, Comment Code(s), Comp
//    Star 1, Comp Star 2, Charts, Comments, Transformed, Airmass, Validation
//    Flag, Cmag, Kmag, HJD, Star Name, ...), as far as that line has fields;
//    a tab-separated line of 15 or 16 fields is the older tab form (JD,
//    magnitude, uncertainty, band, ..., observer 9th, star name 10th, AUID
//    12th, star name 13th, validation flag 14th);
//  - fields separated by blanks (JD, magnitude, error, ... as photometry
//    pipelines write them) are the JD and the magnitude; the rest is not read.
// Fields may be quoted, numbers too. A file without a star-name column (a
// header that names none, or lines that end before it, as in the two-column
// "JD<TAB>mag" form) holds one star, and every line is that star; without a
// band column every line is in every band. In a file with a star-name
// column, a line without one (cut short before it) is no star's.
#pragma once
#include <string>
#include <string_view>

#include "observations/aavso_fields.h"

// Where a download keeps what the reading uses; -1 for a column it lacks.
struct DownloadLayout {
  char delimiter = ',';
  size_t width = 0;  // fields of the header line or, without one, of the first line
  int jd = 0, magnitude = 1, band = -1, observer = -1, codes = -1, comments = -1, validation = -1;
  int star[3] = {-1, -1, -1};  // the columns that name the star (name, AUID, ...)
};

// Whether the layout has a star column (a file of one star may have none).
bool HasStarColumn(const DownloadLayout& layout);

// Lines before the layout that are passed over as titles, at most.
constexpr int kTitleLines = 3;

// The parser's record: a fresh one for every file.
struct DownloadParser {
  bool started = false;  // the layout is known
  int titles = 0;        // lines passed over as titles
  DownloadLayout layout;
  AavsoMiss miss = AavsoMiss::None;  // why the last line was NotSelected
  bool keep_other_star = true;       // with AavsoMiss::OtherStar, keep the star it named
  std::string other_star;            // in other_star (else it is left as it was)
};

// One line of the file, without its line end; `fields` is filled for an
// Observation.
AavsoVerdict ParseDownloadLine(std::string_view line, DownloadParser& parser,
                               const AavsoSelection& selection, ObservationFields& fields);

// True when the line is a download's header line ("JD,Magnitude,..." or its
// tab form, a field named "JD" among fields that are not numbers).
bool IsDownloadHeader(std::string_view line);

// True when the line has a download's leading columns: a Julian Day and a
// magnitude (quoted or not) as its first two comma-, tab- or blank-separated
// fields.
bool HasDownloadColumns(std::string_view line);
