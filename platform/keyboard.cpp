// The keyboard buffer: a small ring of keys, like the PC's own.
#include "platform/keyboard.h"

#include "platform/backend.h"

namespace platform {
namespace {

constexpr int kCapacity = 64;

struct {
  // The waiting keys start at first and wrap past the end; count tells a full ring from an empty
  // one.
  Key keys[kCapacity] = {};
  int first = 0;
  int count = 0;
} buffer = {};

}  // namespace

bool KeyWaiting() { return buffer.count > 0; }

// Removes nothing until the wait has returned normally.
Key TakeKey() {
  while (buffer.count == 0) backend::WaitForKey();
  Key key = buffer.keys[buffer.first];
  buffer.first = (buffer.first + 1) % kCapacity;
  --buffer.count;
  return key;
}

uint8_t PeekKeyChar() { return buffer.count > 0 ? buffer.keys[buffer.first].ch : 0; }

void PushKey(Key key) {
  if (buffer.count == kCapacity) return;
  // With first 62 and count 3 the new key lands in slot 65 % 64 = 1.
  buffer.keys[(buffer.first + buffer.count) % kCapacity] = key;
  ++buffer.count;
}

void ClearKeys() {
  buffer.first = 0;
  buffer.count = 0;
}

}  // namespace platform
