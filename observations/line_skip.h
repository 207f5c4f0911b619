// Passing over the lines that begin with none of a parser's starts, many at
// a time, with the progress rows drawn as the line-by-line pass draws them.
#pragma once
#include "observations/line_starts.h"
#include "observations/scan_input.h"

// Takes, counts and draws the progress of (as CountScanned does) the lines
// from the one not yet taken on that begin with none of `starts`; stops at
// a line that may begin with one, or where the rest must be read first.
void SkipOtherLines(Scan& scan, const LineStarts& starts);
