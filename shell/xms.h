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

void ClaimXms();    // start sequence, step 7
void ReleaseXms();  // shutdown sequence, step 5
