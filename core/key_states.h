#pragma once
// Questions about held keys and mouse buttons (module Non_dependant). Each is a lookup in the
// key-state table (platform/key_state.h): the state that goes with the event being handled. No
// system call, so playback and detection may ask once per field.

#include <cstdint>

namespace zv {

bool Ctrl_Down();
bool Alt_Down();
bool F1_Down();
// The letter key F (virtual-key code 70), not a function key.
bool F_Key_Down();
bool Key_Down(int16_t virtual_key);
// The lowest virtual-key code from 1 to 128 that is down (mouse buttons are 1, 2 and 4), or 0.
int16_t First_Key_Down();

}  // namespace zv
