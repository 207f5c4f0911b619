// Why the lines of a reading were not the selection's, told in one line when
// a reading that found lines matched none of them. A reader forgets the last
// reading's misses before its scan and counts each line of data it passes
// over until a line matches; it reports after the scan.
#pragma once
#include <string_view>

void ForgetMisses();
// A line of another star, named as the file writes it.
void CountOtherStar(std::string_view name);
// A line of the star in another band, or outside the interval.
void CountOtherBand();
void CountOutside();
// A line the selection did not take, whose star the file names `name`:
// the star's own (outside the interval) or another star's; a line without
// a name is not counted. Only while nothing has matched.
void CountMissedLine(std::string_view name, std::string_view star);

// After a whole, successful reading of an unchanged file that passed over
// lines and matched none, row 13 from column 3 in light red: the star's
// lines in other bands or outside the interval; else the other stars the
// file holds ("no line for this star; the file holds 3 others: SS CYG,
// Z CAM, ..."); else "no line could be read as " and `format` (such as "a
// RAW file"). Nothing otherwise.
void ReportWhyNothingMatched(std::string_view format);
