// The shared pass over an observation file: opening it, counting and
// accepting what the parsers give, the memory stop and the end of a pass.
#include "observations/scanner.h"

#include "observations/store.h"
#include "shell/console.h"

namespace {

static struct {
  bool file_changed = false;  // of the last scan
} state = {};

}  // namespace

bool OpenScan(Scan& scan, std::string_view file, bool text) {
  scan.file_name = file;
  if (!OpenScanInput(scan, file, text)) {
    ReportUnreadableFile(file, scan.file.error, true);
    return false;
  }
  state.file_changed = false;
  BeginList();
  StartReadProgress();
  return true;
}

bool LastScanFoundFileChanged() { return state.file_changed; }

void ShowScanProgress(const Scan& scan) {
  ShowReadProgress(ScanPosition(scan), scan.file_bytes, scan.layout.counts_label, Colour::Black);
}

bool AcceptScanned(const ObservationFields& fields) {
  Spare().ObsJD = fields.ObsJD;
  AcceptObservation(fields.Observer, fields.Mark, fields.Magnitude);
  return !StoreMemoryShort();
}

void FinishScan(Scan& scan) {
  if (scan.error != 0) {
    platform::CloseBinaryFile(scan.file);
    ReportUnreadableFile(scan.file_name, scan.error, false);
    return;
  }
  CloseList();
  ShowReadProgress(ScanPosition(scan), scan.file_bytes, scan.layout.counts_label,
                   scan.layout.final_counts_colour, true);
  platform::CloseBinaryFile(scan.file);
  // The end of the file came before the size it had at the start.
  if (scan.finished && !scan.mark_seen && scan.bytes_read < scan.file_bytes) {
    state.file_changed = true;
    ReportChangedFile(scan.file_name);
  }
}
