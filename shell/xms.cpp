// The XMS interface on a host without an XMS driver: the presence test
// finds none, so no driver call is ever made, XmsError stays 0 and the
// start-up claim sets XmsKb to 0.
#include "shell/xms.h"

#include "platform/text_screen.h"
#include "shell/config.h"
#include "shell/detect.h"
#include "shell/number_text.h"

namespace {

static struct {
  bool driver_known;  // an entry point was found (never, on this host)
  uint8_t error;
  uint32_t handle;  // block claimed at start
  bool in_use;
} state = {};

// Whether a driver answers the installation check. There is none here.
bool DriverInstalled() { return false; }

bool DriverReady();

}  // namespace

bool XmsPresent() {
  state.error = 0;
  state.driver_known = DriverInstalled();
  return state.driver_known;
}

namespace {
// Every driver call first needs a driver. None is ever found on this host,
// so each of them fails before calling anything and XmsError stays 0.
bool DriverReady() { return state.driver_known || XmsPresent(); }
}  // namespace

uint16_t XmsFreeKb() {
  state.error = 0;
  DriverReady();
  return 0;
}

uint16_t XmsAllocate(uint16_t /*kilobytes*/) {
  state.error = 0;
  DriverReady();
  return 0;
}

bool XmsRelease(uint16_t /*handle*/) {
  state.error = 0;
  DriverReady();
  return false;
}

uint8_t XmsError() { return state.error; }

void ClaimXms() {
  state.in_use = false;
  if (CpuType() < 6 || !XmsPresent()) ProgramConfig.XmsKb = 0;
  if (ProgramConfig.XmsKb > 0 && XmsFreeKb() > 10) {
    const uint16_t free_kb = XmsFreeKb();
    if (free_kb < ProgramConfig.XmsKb) ProgramConfig.XmsKb = static_cast<uint16_t>(free_kb - 5);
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
