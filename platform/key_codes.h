// The PC keyboard's codes, the one table of them: the window and headless
// back ends produce them, the console and every screen read them. An
// ordinary key is its character code; an extended key (function, cursor and
// Alt keys) is character code 0 followed by its scan code.
#pragma once
#include <cstdint>

namespace platform {

// Character codes of the ordinary keys the program names.
namespace CharCode {
constexpr uint8_t CtrlA = 1, CtrlD = 4, CtrlF = 6, Backspace = 8, Tab = 9, CtrlEnter = 10, Enter = 13,
                  CtrlS = 19, Esc = 27, CtrlBackspace = 127;
}  // namespace CharCode

// Scan codes of the extended keys (read after a character code 0).
namespace KeyCode {
// The function keys: plain, with Shift, with Ctrl, with Alt.
constexpr uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66, F9 = 67, F10 = 68;
constexpr uint8_t ShiftF1 = 84, ShiftF10 = 93;
constexpr uint8_t CtrlF1 = 94, CtrlF2 = 95, CtrlF3 = 96, CtrlF10 = 103;
constexpr uint8_t AltF1 = 104, AltF10 = 113;
constexpr uint8_t F11 = 133, F12 = 134, ShiftF11 = 135, ShiftF12 = 136, CtrlF11 = 137, CtrlF12 = 138,
                  AltF11 = 139, AltF12 = 140;
// The cursor keys, plain (Shift gives the same) and with Ctrl.
constexpr uint8_t Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PageDown = 81,
                  Ins = 82, Del = 83;
constexpr uint8_t CtrlLeft = 115, CtrlRight = 116, CtrlEnd = 117, CtrlPageDown = 118, CtrlHome = 119,
                  CtrlPageUp = 132, CtrlUp = 141, CtrlDown = 145, CtrlIns = 146, CtrlDel = 147;
constexpr uint8_t ShiftTab = 15;
constexpr uint8_t AltX = 45;
}  // namespace KeyCode

// Scan codes of the letter keys 'a' to 'z', which Alt with a letter gives.
constexpr uint8_t kLetterScanCodes[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23,  // a b c d e f g h i
    36, 37, 38, 50, 49, 24, 25, 16, 19,  // j k l m n o p q r
    31, 20, 22, 47, 17, 45, 21, 44,      // s t u v w x y z
};
static_assert(kLetterScanCodes['x' - 'a'] == KeyCode::AltX);

}  // namespace platform
