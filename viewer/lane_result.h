#pragma once
// A lane's result as the heat keeps it, the time codes stored in its Time, and the two result
// arrays: by lane (heat 1 only) and by place after ranking.

#include <array>
#include <cstdint>

#include "core/globals.h"

namespace zv {

inline constexpr int32_t Time_None = 999999999;
inline constexpr int32_t Time_DSQ = 100000001;
inline constexpr int32_t Time_DNS = 100000002;
inline constexpr int32_t Time_DNF = 100000003;

struct LaneResult {
  int16_t Lane = 0;
  int32_t Time = 0;
  int32_t ClickTime = 0;
  int16_t GoalField = 0;
};

// Lane_All_Heats_Array(1, n) is lane n; only heat 1 exists, so the heat index is dropped.
inline std::array<LaneResult, 16> Lane_All_Heats_Array{};
// Lane_Active_Heat_Array(p) is the lane in place p, p from 1 to 16; entry 0 is unused.
inline std::array<LaneResult, 17> Lane_Active_Heat_Array{};
// g_Heat_Start_Correction, the start correction of heat 1, is a program-wide value
// (core/globals.h).

}  // namespace zv
