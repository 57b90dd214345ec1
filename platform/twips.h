#pragma once
// Twips (1/1440 inch), the unit of the stored window positions and of every layout the windows
// and the printed pages were designed in, and the screen's pixels: the layouts assume 96 dots
// per inch, 15 twips to the pixel, so their own check numbers hold.

#include <cmath>
#include <cstdint>

namespace zv {

inline constexpr int32_t Twips_Per_Pixel = 15;

// Twips to whole pixels, to the nearest (halves away from zero).
inline int Twips_To_Pixels(double twips) {
  return static_cast<int>(std::lround(twips / Twips_Per_Pixel));
}

}  // namespace zv
