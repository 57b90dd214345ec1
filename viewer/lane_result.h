#pragma once
// A lane's result as the heat keeps it, the time codes stored in its Time, and the two result
// arrays: by lane (heat 1 only) and by place after ranking.

#include <array>
#include <cstdint>
#include <string>

#include "core/globals.h"

namespace zv {

inline constexpr int32_t Time_None = 999999999;
inline constexpr int32_t Time_DSQ = 100000001;
inline constexpr int32_t Time_DNS = 100000002;
inline constexpr int32_t Time_DNF = 100000003;
// A time below this is a race time; the codes and "no time" lie above it.
inline constexpr int32_t Real_Time_Limit = 10000000;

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

// "DSQ", "DNS", "DNF" for the three codes, else the empty text.
inline std::string Time_Code_Short_Text(int32_t time) {
  switch (time) {
    case Time_DSQ:
      return "DSQ";
    case Time_DNS:
      return "DNS";
    case Time_DNF:
      return "DNF";
    default:
      return {};
  }
}
// "Disqualified", "Did not start", "Did not finish" for the three codes, else the empty text.
inline std::string Time_Code_Long_Text(int32_t time) {
  switch (time) {
    case Time_DSQ:
      return "Disqualified";
    case Time_DNS:
      return "Did not start";
    case Time_DNF:
      return "Did not finish";
    default:
      return {};
  }
}

}  // namespace zv
