// The system printer through libcups: connect with a time limit, take the
// default destination, send one PDF document.
#include "platform/system_printer.h"

#include <cups/cups.h>

#include <chrono>
#include <string>

namespace platform {
namespace {

constexpr int kConnectMs = 3000;
constexpr double kAnswerSeconds = 5.0;

// Called when the server has not answered within kAnswerSeconds: 0 gives up.
int GiveUp(http_t*, void*) { return 0; }

std::string LastError(const char* what) {
  const char* reason = cupsLastErrorString();
  return std::string(what) + (reason != nullptr && *reason != '\0' ? std::string(": ") + reason : "");
}

SheetSize SheetOf(cups_dest_t* dest) {
  SheetSize sheet;
  const char* media = cupsGetOption("media", dest->num_options, dest->options);
  if (media == nullptr) return sheet;
  pwg_media_t* size = pwgMediaForPWG(media);
  if (size == nullptr) size = pwgMediaForLegacy(media);
  if (size != nullptr && size->width > 0 && size->length > 0) {
    sheet.width_pt = size->width * 72.0 / 2540.0;  // hundredths of a millimetre
    sheet.height_pt = size->length * 72.0 / 2540.0;
  }
  return sheet;
}

// Sends the document as the one document of a new job; the job number or 0.
int SendJob(http_t* http, cups_dest_t* dest, const std::string& title, bool colour,
            const std::vector<uint8_t>& pdf, std::string& failure) {
  cups_option_t* options = nullptr;
  int num_options = cupsAddOption("print-color-mode", colour ? "color" : "monochrome", 0, &options);
  num_options = cupsAddOption("fit-to-page", "true", num_options, &options);
  const int job = cupsCreateJob(http, dest->name, title.c_str(), num_options, options);
  if (job <= 0) {
    cupsFreeOptions(num_options, options);
    failure = LastError("job refused");
    return 0;
  }
  bool ok = cupsStartDocument(http, dest->name, job, title.c_str(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
  ok = ok && cupsWriteRequestData(http, reinterpret_cast<const char*>(pdf.data()), pdf.size()) == HTTP_STATUS_CONTINUE;
  const bool finished = cupsFinishDocument(http, dest->name) == IPP_STATUS_OK;
  cupsFreeOptions(num_options, options);
  if (!ok || !finished) {
    failure = LastError("job refused");
    cupsCancelJob2(http, dest->name, job, 0);
    return 0;
  }
  return job;
}

}  // namespace

SystemPrintResult SendToSystemPrinter(const std::string& title, bool colour,
                                      const std::function<std::vector<uint8_t>(const SheetSize&)>& document) {
  SystemPrintResult result;
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kConnectMs, nullptr);
  if (http == nullptr) {
    result.failure = std::string("no print server at ") + cupsServer();
    return result;
  }
  httpSetTimeout(http, kAnswerSeconds, GiveUp, nullptr);
  cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
  if (dest == nullptr) {
    // No answer at all (the time limit ran out), or one without a default.
    result.failure = httpError(http) != 0 ? "the print server did not answer" : "no default printer";
  } else {
    const std::vector<uint8_t> pdf = document(SheetOf(dest));
    result.job_id = SendJob(http, dest, title, colour, pdf, result.failure);
    cupsFreeDests(1, dest);
  }
  httpClose(http);
  return result;
}

}  // namespace platform
