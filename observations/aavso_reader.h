// Reads the observations of a query's star, band and interval from AAVSO
// files: database downloads (comma- or tab-separated) and reports in the
// Extended File Format. The dialog tells them apart by content (AavsoKindOf).
#pragma once
#include <cstdint>
#include <string_view>

#include "observations/observation_fields.h"

void ReadAavsoDownload(std::string_view file, const ObservationQuery& query);
void ReadAavsoExtended(std::string_view file, const ObservationQuery& query);

enum class AavsoKind : uint8_t { None, Download, Extended };

// What the file is by its content (its lines split as a scan splits them):
// Extended when its first non-blank line is "#TYPE=EXTENDED"; a download
// when its name ends in .CSV or .TSV, or when among the lines a download may
// begin with ("#" comments, "sep=" and title lines, see aavso_download.h)
// there is a download's header or a line with a download's leading columns
// (a JD and a magnitude, comma-, tab- or blank-separated). None for anything
// else, and for a file that cannot be read.
AavsoKind AavsoKindOf(std::string_view file);

// The lines of the selection the last AAVSO reading skipped.
struct AavsoSkipped {
  int64_t failed_validation = 0;
  int64_t unreadable = 0;
};
AavsoSkipped LastAavsoSkipped();

// True when the last Extended reading took its times from a report dated
// in HJD (#DATE=HJD): they are heliocentric already.
bool LastAavsoTimesHeliocentric();

// False when the last download had no star-name column: every line was
// taken as the star's.
bool LastAavsoFileHadStarNames();
