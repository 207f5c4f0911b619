// The system printer: a document sent to the default destination of the
// CUPS server (the one CUPS_SERVER or the user's client.conf names, else
// the local one). Nothing here waits on the server for longer than a few
// seconds: a server that does not answer is a failure like any other.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

struct SheetSize {
  double width_pt = 595.28, height_pt = 841.89;  // A4 unless the destination says otherwise
};

struct SystemPrintResult {
  int job_id = 0;         // the server's job number when the job was sent
  std::string failure;    // else why not ("no default printer", the server's reason)
  bool Sent() const { return job_id > 0; }
};

// Connects, finds the default destination and its sheet, asks `document`
// for the PDF of one page on that sheet and sends it as a job named
// `title`, in colour or monochrome.
SystemPrintResult SendToSystemPrinter(const std::string& title, bool colour,
                                      const std::function<std::vector<uint8_t>(const SheetSize&)>& document);

}  // namespace platform
