// Extended memory through an XMS driver: the block of up to XmsKb kB the
// program claims at start and releases at exit. Nothing is ever moved into
// the block. On a host without an XMS driver every call behaves as on a PC
// without one.
#pragma once
#include <cstdint>

bool XmsPresent();
uint16_t XmsFreeKb();                    // largest free block in kB; 0 without a driver
uint16_t XmsAllocate(uint16_t kilobytes);  // handle, 0 on failure
bool XmsRelease(uint16_t handle);
uint8_t XmsError();                      // the driver's code of its last failed call, else 0

void ClaimXms();    // at start-up, after the settings are loaded: claims the XMS block
void ReleaseXms();  // at shutdown, after the store is released: gives the block back

// A driver as this module sees it: the installation check, and the entry
// point called with a function number (AH) and DX, answering AX, DX and BL.
struct XmsRegisters {
  uint16_t ax, dx;
  uint8_t bl;
};
struct XmsDriver {
  bool (*Installed)();
  XmsRegisters (*Call)(uint8_t function, uint16_t dx);
};
// Puts a driver in place of the host's (which has none; nullptr restores
// that) and starts the module afresh, as on a newly started machine.
void UseXmsDriver(const XmsDriver* driver);
