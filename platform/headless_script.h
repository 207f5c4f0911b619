// The headless runner's key script: parsing into directives.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace platform::headless {

struct Directive {
  enum Kind { Keys, Screen, Shot, Wait, Quit, Drop } kind = Keys;
  std::vector<Key> keys;  // Keys: delivered one at a time (or all at once when ahead)
  bool ahead = false;     // Keys typed ahead: all go into the buffer at once
  std::string name;       // Screen, Shot; Drop: the dropped file's path
  uint32_t tenths = 0;    // Wait
  int line = 0;           // script line, for messages
};

// Parses the script; on a bad line returns false with a message naming it.
bool ParseScript(std::string_view script, std::vector<Directive>& directives, std::string& error);

// The key a key name stands for ("F1", "CTRL-LEFT", "ENTER" ...); false when unknown.
bool KeyByName(std::string_view name, Key& key);

}  // namespace platform::headless
