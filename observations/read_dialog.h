// The reading dialog: file name, star and time interval, the reader for the
// file's kind, the report of what was found, the optional heliocentric
// conversion and the lightcurve's time and magnitude limits; and the two
// lines it draws on the main menu.
#pragma once
#include <string>
#include <string_view>

// F2: the file-name screen, then the selection screen for the chosen file.
void ReadObservationsDialog();
// The same with `typed` taken as the first answer to "File name ? ".
void ReadObservationsOf(const std::string& typed);
// Rows 2 to 4 of a screen that asks for a file name: the current directory
// (cut to fit) and how to name a file elsewhere or ask for a pick list.
void WriteFileNameHelp();

// The selection screen for `file` (also the CTRL-F2 entry): star, interval,
// reading, report and limits.
void SelectionDialog(const std::string& file);

// Row 24 of the main menu: the star, its JD range and the count, or a note
// that nothing (or a period analysis) is in memory.
void StatusLine();

// Row 16 of the main menu: takes the last data file as the current one and
// offers CTRL-F2 for it.
void RereadLine();

// The reader a file asks for. A .DBF file is a dBASE table. Any other file is
// read as an AAVSO Extended Format report or an AAVSO download when its
// content says so, and every .CSV or .TSV file as a download (AavsoKindOf).
// Otherwise by its three-letter extension (case ignored): RAW or TXT; a name
// whose fourth-last character is not a point has none and is read as a VSOLJ
// text file; any other extension has no reader.
enum class ReaderKind { Txt, Raw, Dbf, AavsoDownload, AavsoExtended, None };
ReaderKind ReaderForFile(std::string_view file);
