#pragma once
// The colour trigger: whether a pixel's colour counts as a boat's. Four strict comparisons of
// its hue, saturation and luminance with the limits; lum_max takes no part. A hue range that
// wraps past 360 (hue_min above hue_max) never triggers.
#include <cstdint>

#include "core/colour.h"

namespace zv {

struct Trigger_Limits {
  double hue_min = 40;
  double hue_max = 88;
  double lum_min = 50;
  double lum_max = 123;
  double sat_min = 40;
};

// Each comparison's own outcome, and all of them together.
struct Trigger_Result {
  bool H = false;
  bool S = false;
  bool L = false;
  bool Tot = false;
};

inline Trigger_Result Colour_Trigger(const HSV_Colour& hsl, const Trigger_Limits& limits) {
  Trigger_Result r;
  r.H = limits.hue_min < hsl.Hue && hsl.Hue < limits.hue_max;
  r.S = hsl.Saturation > limits.sat_min;
  r.L = hsl.Value > limits.lum_min;
  r.Tot = r.H && r.S && r.L;
  return r;
}

// What a pixel read gives outside the field surface: all bits set. No colour inside has its
// highest byte set, so the value cannot be taken for one.
inline constexpr int32_t Pixel_Outside = -1;

}  // namespace zv
