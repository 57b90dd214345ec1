#include "platform/key_state.h"

#include <array>
#include <cstddef>

namespace zv {
namespace {
// Touched on the window thread only, like every window message.
std::array<bool, vk::Count> g_down{};
}  // namespace

bool Vk_Down(int code) noexcept {
  return code >= 0 && code < vk::Count && g_down[static_cast<std::size_t>(code)];
}

void Set_Vk_Down(int code, bool down) noexcept {
  if (code >= 0 && code < vk::Count) g_down[static_cast<std::size_t>(code)] = down;
}

void Release_All_Vk() noexcept { g_down.fill(false); }

}  // namespace zv
