#include "core/colour.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace zv {
namespace {

// Both tables are fixed by their definitions, so they are made when the program is built and
// never change: entry i of the percent table is i * 100 / 255 rounded (no entry is a half), and
// entry i of the sixty table is 60 / i in single precision.
constexpr std::array<int32_t, 256> Make_Percent_Table() {
  std::array<int32_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = (i * 100 * 2 + 255) / (2 * 255);
  return t;
}

constexpr std::array<float, 256> Make_Sixty_Table() {
  std::array<float, 256> t{};
  for (int i = 1; i < 256; ++i) t[i] = 60.0f / static_cast<float>(i);
  return t;
}

constexpr std::array<int32_t, 256> kPercent = Make_Percent_Table();
constexpr std::array<float, 256> kSixty = Make_Sixty_Table();

// The round-to-nearest-even of the default floating-point mode, as CLng rounds.
int32_t Round_Even(double v) { return static_cast<int32_t>(std::nearbyint(v)); }

}  // namespace

HSV_Colour RGB_To_HSV(int32_t colour) noexcept {
  const auto bits = static_cast<uint32_t>(colour);
  const int r = static_cast<int>(bits & 0xFF);
  const int g = static_cast<int>((bits >> 8) & 0xFF);
  const int b = static_cast<int>((bits >> 16) & 0xFF);
  const int largest = std::max(r, std::max(g, b));
  const int smallest = std::min(r, std::min(g, b));

  HSV_Colour hsv;
  hsv.Value = kPercent[largest];
  const int delta = largest - smallest;
  if (delta == 0) return hsv;

  // delta * 100 / largest with halves to even, in integers.
  const int scaled = delta * 100;
  int32_t saturation = scaled / largest;
  const int twice_rest = 2 * (scaled % largest);
  if (twice_rest > largest || (twice_rest == largest && (saturation & 1))) ++saturation;
  hsv.Saturation = saturation;

  const double f = kSixty[delta];
  if (r == largest) {
    hsv.Hue = Round_Even(f * (g - b) + (b > g ? 360.0 : 0.0));
  } else if (g == largest) {
    hsv.Hue = Round_Even(f * (b - r) + 120.0);
  } else {
    hsv.Hue = Round_Even(f * (r - g) + 240.0);
  }
  return hsv;
}

}  // namespace zv
