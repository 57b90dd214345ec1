#pragma once
// Pixel colour to hue, saturation and value in whole numbers, for automatic detection's trigger
// levels and the goal-line statistics. It runs once per tested pixel: table lookups, no
// allocation.

#include <cstdint>

namespace zv {

struct HSV_Colour {
  int32_t Hue = 0;         // whole degrees, 0 to 360 (both ends are red)
  int32_t Saturation = 0;  // whole percent, 0 to 100
  int32_t Value = 0;       // the largest component in whole percent, 0 to 100
};

// colour: red in bits 0-7, green in 8-15, blue in 16-23; the highest byte is ignored.
HSV_Colour RGB_To_HSV(int32_t colour) noexcept;

}  // namespace zv
