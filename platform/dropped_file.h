// Files the desktop hands to the running program: one dropped on the window.
// The main menu accepts them while it waits for a key; a file dropped
// anywhere else is ignored. An accepted drop is kept and the menu woken
// with kDroppedFileKey in the keyboard buffer.
#pragma once
#include <cstdint>
#include <string>

#include "platform/keyboard.h"

namespace platform {

// The scan code of the key that says a file was dropped (no key has it).
constexpr uint8_t kDroppedFileScan = 0xFE;
constexpr Key kDroppedFileKey = {0, kDroppedFileScan};

void AcceptDroppedFiles(bool accept);
// From the back end: the path of a file dropped on the window.
void DropFile(const std::string& path);
// The accepted drop, once; false when there is none.
bool TakeDroppedFile(std::string& path);

}  // namespace platform
