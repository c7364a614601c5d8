// The runtime's key codes: the 256 keyboard codes programs test with key_down (1 Escape,
// 15 Tab, 28 Return, 57 Space, 203 Left, 205 Right, ...). SDL reports physical key positions
// as scancodes; one table turns them into these codes.
#pragma once

namespace qnb {

inline constexpr int kKeyEscape = 1;
inline constexpr int kKeyTab = 15;
inline constexpr int kKeyReturn = 28;
inline constexpr int kKeyLeftControl = 29;
inline constexpr int kKeyF = 33;
inline constexpr int kKeyLeftShift = 42;
inline constexpr int kKeyLeftAlt = 56;
inline constexpr int kKeySpace = 57;
inline constexpr int kKeyF4 = 62;
// Tested together with Escape as a quit key; no physical key produces it here.
inline constexpr int kKeyQuitAlternate = 129;
inline constexpr int kKeyUp = 200;
inline constexpr int kKeyLeft = 203;
inline constexpr int kKeyRight = 205;
inline constexpr int kKeyDown = 208;

// Key code (1..255) of an SDL scancode, or 0 when the key has no code (any int is safe).
int key_code_from_scancode(int scancode);

}  // namespace qnb
