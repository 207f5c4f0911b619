// The F10 and F9 actions: the PCX file with its PNG and the advance of the
// numbered name, and the printer dump by the printer type or the page sent
// to the system printer.
#include "output/capture.h"

#include <cstring>
#include <vector>

#include "core/constants.h"
#include "core/number_text.h"
#include "output/pcx_format.h"
#include "output/page_pdf.h"
#include "output/pcx_writer.h"
#include "output/picture_png.h"
#include "output/printer_dump.h"
#include "platform/binary_file.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/printer.h"
#include "platform/system_printer.h"
#include "plots/plot_frame.h"
#include "shell/console.h"

namespace {

static struct {
  // Full paths of the PCX and PNG files this run has written: only these
  // may be written again; any other name that is taken is passed over.
  std::vector<std::string> written;
} state = {};

// The Windows precaution clears the screen twice; the picture is kept
// aside meanwhile and put back, so that what is saved or printed is the
// picture the user asked for.
void PrecautionKeepingPicture(const ConfigRecord& settings) {
  if (!WindowsPrecautionNeeded(settings)) return;
  const std::vector<uint8_t> picture(platform::FrameBuffer(), platform::FrameBuffer() + platform::kFramePixels);
  WindowsPrecaution();
  std::memcpy(platform::FrameBuffer(), picture.data(), picture.size());
  platform::MarkFrameChanged();
}

void NoteFailure(const std::string& text) {
  ShowNote(text);
  ErrorBeep();
}

// The number part of a PCX name: an optional sign and digits, in the
// 16-bit range. False for anything else.
bool WholeNumber(const std::string& text, int& value) {
  size_t at = text[0] == '-' || text[0] == '+' ? 1 : 0;
  if (at >= text.size()) return false;
  long number = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    number = number * 10 + (text[at] - '0');
    if (number > 32768) return false;
  }
  if (text[0] == '-') number = -number;
  if (number < -32768 || number > 32767) return false;
  value = static_cast<int>(number);
  return true;
}

// The page as a PDF on the sheet of the default CUPS destination, in the
// palette of the PCX files; the job number or the failure on the page.
void PrintOnSystemPrinter(const ConfigRecord& settings) {
  const std::array<uint8_t, 48>& palette = pcx::Palette(settings.PcxColour);
  const platform::SystemPrintResult result = platform::SendToSystemPrinter(
      "Meridan", settings.PcxColour == 'C', [&palette](const platform::SheetSize& sheet) {
        return PagePdf(platform::FrameBuffer(), palette, sheet.width_pt, sheet.height_pt);
      });
  if (result.Sent())
    ShowNote("Sent to the system printer as job " + IntText(result.job_id), Colour::LightGreen);
  else
    NoteFailure("Cannot print: " + result.failure);
}

}  // namespace

std::string NextPcxNameAfter(const std::string& name) {
  int number = 0;
  if (name.size() <= 4 || !WholeNumber(name.substr(0, name.size() - 4), number)) return "1.PCX";
  return IntText(number >= 32000 ? 1 : number + 1) + ".PCX";
}

namespace {

bool WrittenThisRun(const std::string& name) {
  const std::string path = platform::FullPath(name);
  for (const std::string& written : state.written)
    if (written == path) return true;
  return false;
}

// A name F10 may write: nothing stands there, or this run wrote it.
bool Free(const std::string& name) { return !platform::AnythingAt(name) || WrittenThisRun(name); }

// The first name from `name` on, in the order of NextPcxNameAfter, whose
// PCX and PNG are both free; the name that was taken first in `taken`.
// False when every number is taken.
bool FreePcxName(std::string& name, std::string& taken) {
  taken.clear();
  for (int tries = 0; tries <= 32000; ++tries) {
    const bool pcx_free = Free(name), png_free = Free(PngNameBeside(name));
    if (pcx_free && png_free) return true;
    if (taken.empty()) taken = pcx_free ? PngNameBeside(name) : name;
    name = NextPcxNameAfter(name);
  }
  return false;
}

}  // namespace

bool SavePcxScreenWith(ConfigRecord& settings) {
  PrecautionKeepingPicture(settings);
  std::string name = settings.NextPcxName, taken;
  if (!FreePcxName(name, taken)) {
    NoteFailure("No free PCX name: every numbered name is taken");
    return false;
  }
  if (const int error = WritePcxScreen(name, settings.PcxColour)) {
    NoteFailure("Cannot write " + name + ": " + platform::ErrorText(error));
    return false;
  }
  state.written.push_back(platform::FullPath(name));
  const std::string png = PngNameBeside(name);
  const int png_error = WritePicturePng(png, pcx::Palette(settings.PcxColour));
  if (png_error == 0) state.written.push_back(platform::FullPath(png));
  settings.NextPcxName = NextPcxNameAfter(name);
  const bool kept = SaveConfigFrom(settings);
  const std::string saved =
      (taken.empty() ? "Saved " : taken + " is taken: saved ") + name + (png_error == 0 ? " and " + png : "");
  std::string trouble;
  if (png_error != 0) trouble = "; cannot write " + png + ": " + platform::ErrorText(png_error);
  if (!kept)
    trouble += std::string(ConfigUnreadable() ? "; unreadable " : "; cannot write ") + kSettingsFileName +
               ": next name not kept on disk";
  if (trouble.empty())
    ShowPassingNote(saved, Colour::LightGreen);
  else
    NoteFailure(saved + trouble);
  return true;
}

void PrintScreenWith(const ConfigRecord& settings) {
  PrecautionKeepingPicture(settings);
  if (settings.PrinterPort == kSystemPrinterPort)
    PrintOnSystemPrinter(settings);
  else if (settings.PrinterType >= 99)
    LaserDump(settings.PrinterPort);
  else
    DotMatrixDump(settings.PrinterPort);
  platform::PrinterFlush();  // the spool file is complete when the key returns
}

void SavePcxScreen() { SavePcxScreenWith(ProgramConfig); }
void PrintScreen() { PrintScreenWith(ProgramConfig); }
