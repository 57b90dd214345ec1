// Placeholder until the clock layer lands.
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace zv {
namespace { Clock_Source* g_clock = nullptr; }
Clock_Source* Set_Clock_Source(Clock_Source* c) { auto* old = g_clock; g_clock = c; return old; }
int32_t Get_Time_Mill() {
  if (g_clock) return static_cast<int32_t>(g_clock->Tick_Ms());
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch()).count();
  return static_cast<int32_t>(static_cast<uint32_t>(ms));
}
Local_Date_Time Now_Local() { return g_clock ? g_clock->Now() : Local_Date_Time{}; }
int32_t Local_Time_Mill() {
  auto n = Now_Local();
  return n.hour * 3600000 + n.minute * 60000 + n.second * 1000 + n.millisecond;
}
void Sleep_Ms(uint32_t ms) {
  if (g_clock) return g_clock->Sleep_Ms(ms);
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
}  // namespace zv
