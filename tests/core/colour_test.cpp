/*
 * Checks RGB_To_HSV against a table of worked colours, then over a grid of the colour cube for its
 * ranges and its indifference to the highest byte.
 */
#include "core/colour.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Packs red into the lowest byte: Colour(255, 0, 1) is 0x0100FF.
int32_t Colour(int r, int g, int b) { return r | (g << 8) | (b << 16); }

// For (100, 150, 200) the value is 200 / 255, or 78 percent, the saturation 100 / 200, or 50, and
// the hue 240 - 60 * 50 / 100 = 210. A hue of 359.76, as for (255, 0, 1), rounds to 360 and is not
// wrapped to 0.
TEST(Colour, RGB_To_HSV_Table) {
  struct Case {
    int r, g, b;
    int32_t hue, saturation, value;
  } cases[] = {
      {0, 0, 0, 0, 0, 0},
      {255, 255, 255, 0, 0, 100},
      {128, 128, 128, 0, 0, 50},
      {255, 0, 0, 0, 100, 100},
      {0, 255, 0, 120, 100, 100},
      {0, 0, 255, 240, 100, 100},
      {255, 255, 0, 60, 100, 100},
      {255, 0, 255, 300, 100, 100},
      {255, 0, 1, 360, 100, 100},
      {128, 64, 0, 30, 100, 50},
      {100, 150, 200, 210, 50, 78},
      // Red is tested before green when both are largest; a half rounds to even (1/200 -> 0).
      {200, 200, 0, 60, 100, 78},
      {200, 199, 199, 0, 0, 78},
      {1, 0, 0, 0, 100, 0},
  };
  for (const auto& c : cases) {
    const HSV_Colour hsv = RGB_To_HSV(Colour(c.r, c.g, c.b));
    EXPECT_EQ(hsv.Hue, c.hue) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(hsv.Saturation, c.saturation) << c.r << "," << c.g << "," << c.b;
    EXPECT_EQ(hsv.Value, c.value) << c.r << "," << c.g << "," << c.b;
  }
}

TEST(Colour, Highest_Byte_Is_Ignored_And_Results_Stay_In_Range) {
  // The steps divide 255, so the grid includes both ends of each channel.
  for (int r = 0; r < 256; r += 5) {
    for (int g = 0; g < 256; g += 5) {
      for (int b = 0; b < 256; b += 3) {
        const HSV_Colour plain = RGB_To_HSV(Colour(r, g, b));
        const HSV_Colour high = RGB_To_HSV(Colour(r, g, b) | static_cast<int32_t>(0xFF000000u));
        ASSERT_EQ(plain.Hue, high.Hue);
        ASSERT_EQ(plain.Saturation, high.Saturation);
        ASSERT_EQ(plain.Value, high.Value);
        ASSERT_GE(plain.Hue, 0);
        ASSERT_LE(plain.Hue, 360);
        ASSERT_LE(plain.Saturation, 100);
        ASSERT_LE(plain.Value, 100);
      }
    }
  }
}

}  // namespace
}  // namespace zv
