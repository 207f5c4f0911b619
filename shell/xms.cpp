// The XMS interface. The host has no XMS driver: its installation check
// never answers, so no driver call is ever made, XmsError stays 0 and the
// start-up claim sets XmsKb to 0. A driver put in place with UseXmsDriver
// is called exactly as a DOS driver would be.
#include "shell/xms.h"

#include "core/number_text.h"
#include "platform/text_screen.h"
#include "shell/config.h"
#include "shell/detect.h"

namespace {

constexpr uint8_t kQueryFree = 0x08, kAllocate = 0x09, kFree = 0x0A;

static struct {
  const XmsDriver* machine;  // what the installation check can find
  const XmsDriver* found;    // kept from one presence test to the next
  const XmsDriver* entry;    // the entry point the driver calls use
  uint8_t error;
  uint32_t handle;  // block claimed at start
  bool in_use;
} state = {};

// Every driver call first needs an entry point; without one the presence
// test is asked, and without a driver nothing is called.
bool EntryKnown() { return state.entry != nullptr || XmsPresent(); }

// Calls the driver; a failure (AX = 0) leaves its code from BL in XmsError.
XmsRegisters CallDriver(uint8_t function, uint16_t dx) {
  const XmsRegisters out = state.entry->Call(function, dx);
  if (out.ax == 0) state.error = out.bl;
  return out;
}

}  // namespace

void UseXmsDriver(const XmsDriver* driver) {
  state = {};
  state.machine = driver;
}

bool XmsPresent() {
  state.error = 0;
  if (state.machine != nullptr && state.machine->Installed()) state.found = state.machine;
  state.entry = state.found;
  return state.found != nullptr;
}

uint16_t XmsFreeKb() {
  state.error = 0;
  if (!EntryKnown()) return 0;
  const XmsRegisters out = CallDriver(kQueryFree, 0);
  return out.ax;
}

uint16_t XmsAllocate(uint16_t kilobytes) {
  state.error = 0;
  if (!EntryKnown()) return 0;
  const XmsRegisters out = CallDriver(kAllocate, kilobytes);
  return out.ax == 0 ? 0 : out.dx;
}

bool XmsRelease(uint16_t handle) {
  state.error = 0;
  if (!EntryKnown()) return false;
  return CallDriver(kFree, handle).ax != 0;
}

uint8_t XmsError() { return state.error; }

void ClaimXms() {
  state.in_use = false;
  if (CpuType() < 6 || !XmsPresent()) ProgramConfig.XmsKb = 0;
  if (ProgramConfig.XmsKb > 0 && XmsFreeKb() > 10) {
    const uint16_t free_kb = XmsFreeKb();
    if (free_kb < ProgramConfig.XmsKb) ProgramConfig.XmsKb = static_cast<uint16_t>(free_kb - 5);
    // A failed allocation is not examined here: it shows at exit as the
    // driver's error code.
    state.handle = XmsAllocate(ProgramConfig.XmsKb);
    platform::WriteLn("Grabbed " + IntText(ProgramConfig.XmsKb) + " kB of XMS memory");
    state.in_use = true;
  }
}

void ReleaseXms() {
  if (!state.in_use) return;
  XmsRelease(static_cast<uint16_t>(state.handle));
  platform::Write("XMS block released");
  if (XmsError() != 0) platform::WriteLn("XMS manager error code = " + IntText(XmsError()));
}
