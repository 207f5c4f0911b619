// Environment detection on a Unix host. There are no DOS, BIOS or multitasker
// services to probe: the description names the host system and kernel, the
// processor is a 386 or better, the display is VGA-compatible and a
// coprocessor is present.
#include "shell/detect.h"

#include <string_view>

#include "platform/host.h"
#include "platform/program.h"
#include "platform/text_screen.h"
#include "shell/console.h"

std::string OsDescription;

namespace {

// Longest description kept: "system - " and the text fit on one row of the
// setup screen without reaching its last column.
constexpr size_t kMaxDescription = 70;

// Texts whose presence would make the program treat the host as Windows,
// OS/2 or an old DOS, each with the harmless spelling that replaces it.
struct Neutral {
  std::string_view marker, replacement;
};
constexpr Neutral kNeutralized[] = {
    {"Windows", "WINDOWS"}, {"OS/2", "OS-2"},       {"DOS 1.", "DOS-1."},  {"DOS 2.", "DOS-2."},
    {"DOS 3.0", "DOS-3.0"}, {"DOS 3.1", "DOS-3.1"}, {"DOS 3.2", "DOS-3.2"},
};

bool Contains(const std::string& text, std::string_view fragment) { return text.find(fragment) != std::string::npos; }

void ShowUnidentifiedWarning() {
  platform::TextBackground(Colour::Red);
  platform::TextColor(Colour::White + platform::kBlink);
  platform::WriteLn(" **    WARNING!     The Operating System was NOT identified.    WARNING!    **");
  platform::TextColor(Colour::White);
  platform::WriteLn("\a");
  platform::WriteLn(" **   Running Meridan on this computer system is NOT recommended.  It may   **");
  platform::WriteLn(" **   cause unexpected problems with other active software, or cause the    **");
  platform::WriteLn(" **   computer to stop working properly.  Please refer to the installation  **");
  platform::WriteLn(" **   instructions in MERI-OS.TXT for further advice.                       **");
  platform::WriteLn("\a");
  platform::WriteLn(" **       PRESS <CTRL-F1> TO IGNORE THIS WARNING and run Meridan anyway,    **");
  platform::WriteLn(" **             or press any other key to stop Meridan now....              **");
  if (ReadKey() != 0) platform::EndProgram(0);
  if (ReadKey() != KeyCode::CtrlF1) platform::EndProgram(0);
  platform::WriteLn("\a");
  platform::WriteLn("YOU HAVE CHOSEN TO CONTINUE RUNNING Meridan ON AN UNKNOWN SYSTEM !");
  Pause(25);
}

}  // namespace

std::string SafeSystemText(const std::string& host_text) {
  std::string text;
  for (const char ch : host_text)
    if (ch >= 32 && ch < 127) text.push_back(ch);
  for (bool changed = true; changed;) {
    changed = false;
    for (const Neutral& n : kNeutralized) {
      const size_t at = text.find(n.marker);
      if (at != std::string::npos) {
        text.replace(at, n.marker.size(), n.replacement);
        changed = true;
      }
    }
  }
  if (text.size() > kMaxDescription) text.resize(kMaxDescription);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  if (text.empty() || text == "unidentified") text = "Unix-like system";
  return text;
}

std::string DetectOs() { return SafeSystemText(platform::HostSystemDescription()); }

void SystemCheck() { CheckSystem(DetectOs()); }

void CheckSystem(const std::string& description) {
  OsDescription = description;
  platform::WriteLn("System = " + OsDescription);
  if (OsDescription == "unidentified") ShowUnidentifiedWarning();
  platform::TextColor(Colour::Black);
  platform::TextBackground(Colour::LightGrey);
  for (const char* old_dos : {"DOS 1.", "DOS 2.", "DOS 3.0", "DOS 3.1", "DOS 3.2"}) {
    if (Contains(OsDescription, old_dos)) {
      platform::WriteLn("Incorrect DOS version < 3.3 ");
      platform::EndProgram(0);
    }
  }
}

void SystemAdvice() {
  if (Contains(OsDescription, "OS/2") || Contains(OsDescription, "Windows"))
    platform::WriteLn("run Meridan as a Full Screen DOS application");
}

uint8_t CpuType() { return 7; }

std::string CpuName(uint8_t code) {
  switch (code) {
    case 0: case 1: return "8086/8088";
    case 2: case 3: return "NEC V20/V30";
    case 4: case 5: return "80186";
    case 6: return "286";
    case 7: case 8: case 9: return "386 or better";
    default: return "unknown";
  }
}

bool IsVga() { return true; }
bool HasCoprocessor() { return true; }
void SetHostFocus() {}
