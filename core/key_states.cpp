/*
 * Answers key questions through Vk_Down; the scan runs upward from code 1, so a held mouse button
 * hides higher codes.
 */
#include "core/key_states.h"

#include "platform/key_state.h"

namespace zv {

bool Ctrl_Down() { return Vk_Down(vk::CONTROL); }
bool Alt_Down() { return Vk_Down(vk::MENU); }
bool F1_Down() { return Vk_Down(vk::F1); }
bool F_Key_Down() { return Vk_Down(vk::KEY_F); }
bool Key_Down(int16_t virtual_key) { return Vk_Down(virtual_key); }

int16_t First_Key_Down() {
  for (int16_t code = 1; code <= 128; ++code) {
    if (Vk_Down(code)) return code;
  }
  return 0;
}

}  // namespace zv
