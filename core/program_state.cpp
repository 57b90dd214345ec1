#include "core/program_state.h"

#include "core/formatting.h"
#include "platform/clock.h"

namespace zv {

std::string Version_Text() {
  return std::to_string(Version_Major) + "." + std::to_string(Version_Minor) + "." +
         std::to_string(Version_Revision);
}

std::string Program_Uptime_String() {
  // Unsigned difference: correct across the 32-bit wrap of the tick.
  const auto elapsed = static_cast<uint32_t>(Get_Time_Mill()) - static_cast<uint32_t>(g_Init_Mill);
  return Display_Mill_Time(static_cast<int32_t>(elapsed), false);
}

}  // namespace zv
