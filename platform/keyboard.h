// Keyboard buffer in the PC convention: an ordinary key is its character
// code; an extended key (function and cursor keys) has character code 0 and
// carries its scan code. The buffer is filled by the back end.
#pragma once
#include <cstdint>

namespace platform {

struct Key {
  uint8_t ch = 0;    // character code, 0 for an extended key
  uint8_t scan = 0;  // scan code of an extended key (0 for ordinary keys)
};

// True when a key is waiting in the buffer. Not a wait point: nothing is
// pumped and the headless runner delivers no script key here.
bool KeyWaiting();

// Removes and returns the oldest waiting key, waiting for one when the
// buffer is empty (a wait point).
Key TakeKey();

// Character code of the oldest waiting key without removing it; 0 when the
// buffer is empty. Not a wait point.
uint8_t PeekKeyChar();

// Appends a key to the buffer (back ends and tests). The buffer holds 64
// keys; further keys are dropped, as a full PC keyboard buffer drops them.
void PushKey(Key key);

// Discards every waiting key. Not a wait point.
void ClearKeys();

}  // namespace platform
