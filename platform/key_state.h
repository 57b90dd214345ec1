#pragma once
// The state of the keys and mouse buttons, in Windows virtual-key codes, as the program's logic
// speaks of them. The window layer's application-wide event filter (platform/ui/key_filter.h)
// keeps the table up to date from the key and mouse events it sees, so a key counts as down
// with the state that goes with the event being handled, as the original's key-state question
// answered. Tests set the table directly. Asking is a table lookup: playback and detection ask
// once per field.

#include <cstdint>

namespace zv {

// The virtual-key codes the program names.
namespace vk {
inline constexpr int LBUTTON = 1;
inline constexpr int RBUTTON = 2;
inline constexpr int MBUTTON = 4;
inline constexpr int XBUTTON1 = 5;
inline constexpr int XBUTTON2 = 6;
inline constexpr int BACK = 8;
inline constexpr int TAB = 9;
inline constexpr int RETURN = 13;
inline constexpr int SHIFT = 16;
inline constexpr int CONTROL = 17;
inline constexpr int MENU = 18;  // Alt
inline constexpr int ESCAPE = 27;
inline constexpr int SPACE = 32;
inline constexpr int SNAPSHOT = 44;  // Print Screen
inline constexpr int KEY_0 = 48;     // '0' .. '9' are 48 .. 57
inline constexpr int KEY_A = 65;     // 'A' .. 'Z' are 65 .. 90
inline constexpr int KEY_F = 70;
inline constexpr int NUMPAD0 = 96;  // .. NUMPAD9 = 105
inline constexpr int F1 = 112;      // .. F24 = 135
inline constexpr int Count = 256;
}  // namespace vk

// Whether the key or button of that code is down; false for codes outside 0..255.
bool Vk_Down(int code) noexcept;
// Sets one code's state; codes outside 0..255 are ignored.
void Set_Vk_Down(int code, bool down) noexcept;
// Every key and button up (the program lost the keyboard, or a test starts afresh).
void Release_All_Vk() noexcept;

}  // namespace zv
