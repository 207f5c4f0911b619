// The one pass over an observation file that every reader makes. The
// scanner owns the file a reader is handed, the progress rows on
// rows 12 and 13, the memory check and the store; a reader brings a parser
// of one line or record (a pure function, see observation_fields.h) and the
// few texts its rows differ in. A line-based reader is
//
//   void ReadXyzFile(std::string_view file, const ObservationQuery& selection) {
//     const XyzQuery query = MakeXyzQuery(selection);
//     ScanLines(file, kXyzScan,
//         [&](std::string_view line, ObservationFields& fields) {
//           return ParseXyzLine(line, query, fields);  // true: accept it
//         },
//         [&](std::string_view line) { return XyzStopText(line); });
//   }
//
// For every line: the parser's observation is accepted into the store,
// ScanCount grows and every tenth line the progress rows are drawn; when
// the store cannot take one more observation, the error tone and
// "Available memory insufficient! - " followed by the stop text end the
// reading, keeping what was accepted. At the end the list is closed and the
// rows are drawn once more. A file that cannot be opened or read is
// reported on row 13 with its reason, the store is left empty and
// ReadSucceeded is cleared.
//
// Lines end at LF, CR LF or a CR that no LF follows; a UTF-8 byte-order
// mark at the start of the file is passed over, and the text ends at the end
// of the file or at the first 1Ah byte; a line longer than the layout's
// max_line is cut to it. A file that ends before the size it had when it was
// opened changed during the reading: row 13 says so, and what was read is
// kept.
#pragma once
#include <string_view>

#include "observations/file_messages.h"
#include "observations/line_skip.h"
#include "observations/line_starts.h"
#include "observations/observation_fields.h"
#include "observations/read_progress.h"
#include "observations/scan_input.h"
#include "observations/star_query.h"
#include "observations/store.h"

// Opens `file` for a pass of lines (`text`) or records;
// when it cannot be opened, reports it and returns false. PeekBytes and
// SkipBytes (scan_input.h) look at its first bytes; a read error is
// reported by FinishScan.
bool OpenScan(Scan& scan, std::string_view file, bool text);

// True when the last scan found its file shorter than when it was opened.
bool LastScanFoundFileChanged();

// The progress rows for the scan's position.
void ShowScanProgress(const Scan& scan);

// After each line or record: ScanCount grows, the rows are drawn every tenth.
inline void CountScanned(const Scan& scan) {
  if (++ObsList.ScanCount % 10 == 0) ShowScanProgress(scan);
}
// Accepts the observation into the store; false when the store cannot take
// one more after it.
bool AcceptScanned(const ObservationFields& fields);
// Reports a read error, or closes the list and draws the final rows; closes the file.
void FinishScan(Scan& scan);
// The pass over items (lines or records) that `next` gives.
template <class Next, class Parse, class StopText>
void ScanItems(Scan& scan, Next&& next, Parse&& parse, StopText&& stop_text) {
  std::string_view item;
  ObservationFields fields;
  while (next(item)) {
    const bool accepted = parse(item, fields);
    const bool room = !accepted || AcceptScanned(fields);
    CountScanned(scan);
    if (!room) {
      ReportMemoryShort(stop_text(item));
      break;
    }
  }
  FinishScan(scan);
}

// Reads `file` line by line with `parse(line, fields)`
// (true: accept the observation in `fields`); `stop_text(line)` says where a
// reading stopped for want of memory.
template <class Parse, class StopText>
void ScanLines(std::string_view file, const ScanLayout& layout, Parse&& parse,
               StopText&& stop_text) {
  Scan scan(layout);
  if (!OpenScan(scan, file, true)) return;
  ScanItems(scan, [&scan](std::string_view& line) { return NextLine(scan, line); }, parse,
            stop_text);
}

// ScanLines for a parser that accepts no line that begins with none of
// `starts`: such lines are counted and passed over without being split off
// and handed to it, many at a time.
template <class Parse, class StopText>
void ScanLinesStartingWith(std::string_view file, const ScanLayout& layout,
                           const LineStarts& starts, Parse&& parse, StopText&& stop_text) {
  Scan scan(layout);
  if (!OpenScan(scan, file, true)) return;
  ScanItems(
      scan,
      [&scan, &starts](std::string_view& line) {
        SkipOtherLines(scan, starts);
        return NextLine(scan, line);
      },
      parse, stop_text);
}

// Reads the rest of an open scan as records of `bytes` bytes.
template <class Parse, class StopText>
void ScanRecords(Scan& scan, size_t bytes, Parse&& parse, StopText&& stop_text) {
  ScanItems(scan, [&scan, bytes](std::string_view& record) { return NextRecord(scan, bytes, record); },
            parse, stop_text);
}

