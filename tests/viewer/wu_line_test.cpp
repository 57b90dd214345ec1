// The anti-aliased line on a surface's own bytes.
#include "viewer/wu_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "recording/cdibsection.h"

namespace zv {
namespace {

// Both colours have three equal bytes, so the pixel comparisons below hold whatever the channel
// order.
constexpr int32_t Grey = 0x646464;  // RGB(100, 100, 100)
constexpr int32_t White = 0xFFFFFF;

// Every surface starts evenly grey, so a pixel that is no longer grey was written by the line
// under test.
struct Surface {
  explicit Surface(int w = 50, int h = 50) {
    dib.Create(w, h);
    dib.Fill_with_RGB(Grey);
  }
  Surface_DC& dc() { return *dib.hDC(); }
  uint32_t At(int x, int y) { return dib.hDC()->GetPixel(x, y); }
  cDIBSection dib;
};

TEST(WuLine, ColourTriplesAndBlending) {
  EXPECT_EQ(Colour_To_Triple(0x0A141E), (Colour_Triple{0x0A, 0x14, 0x1E}));
  EXPECT_EQ(Triple_To_Colour(Colour_Triple{0x0A, 0x14, 0x1E}), 0x0A141E);
  // The fraction is the weight of the second value: 0.75 x 200 + 0.25 x 100 = 175.
  EXPECT_EQ(Blend_Channel(200, 100, 0.25f), 175);
  // 0.5 x 255 + 0.5 x 0 = 127.5: halves go to the even neighbour.
  EXPECT_EQ(Blend_Channel(255, 0, 0.5f), 128);
  // Here the exact result is 0.5, whose even neighbour is 0. Rounding halves upwards would give 1
  // and still pass the case above.
  EXPECT_EQ(Blend_Channel(1, 0, 0.5f), 0);
}

TEST(WuLine, EqualEndPointsDrawNothing) {
  Surface s;
  Draw_WuLines(s.dc(), {10, 10}, {10, 10}, Colour_To_Triple(White), 2, false);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(s.At(x, y), static_cast<uint32_t>(Grey));
}

// Both end columns, 0 and 3, are included. On a whole row the lower edge has no weight, so row 6
// keeps its grey.
TEST(WuLine, HorizontalWidthTwoFillsUpperEdgeAndCentreOnly) {
  Surface s;
  Draw_WuLines(s.dc(), {0, 5}, {3, 5}, Colour_To_Triple(White), 2, false);
  for (int x = 0; x <= 3; ++x) {
    EXPECT_EQ(s.At(x, 4), static_cast<uint32_t>(White)) << x;
    EXPECT_EQ(s.At(x, 5), static_cast<uint32_t>(White)) << x;
    EXPECT_EQ(s.At(x, 6), static_cast<uint32_t>(Grey)) << x;
  }
  EXPECT_EQ(s.At(4, 5), static_cast<uint32_t>(Grey));
}

TEST(WuLine, HalfwayStepBlendsBothEdges) {
  Surface s;
  // The line drops 2 rows over 4 columns, so at column 1 it lies at row 10.5. The centre is the
  // whole row below that value, 10, and is drawn in full colour.
  Draw_WuLines(s.dc(), {0, 10}, {4, 12}, Colour_To_Triple(White), 2, false);
  // k = 1: q = 0.5, so both edges are half white, half grey: (255 + 100) / 2 = 177.5 -> 178.
  EXPECT_EQ(s.At(1, 9), 0xB2B2B2u);
  EXPECT_EQ(s.At(1, 11), 0xB2B2B2u);
  EXPECT_EQ(s.At(1, 10), static_cast<uint32_t>(White));
}

// This line is steep, 38 rows over 17 columns, and is drawn once upwards and once downwards. All
// pixels are compared, so the blended edges must match as well.
TEST(WuLine, EndPointsInEitherOrderDrawTheSameLine) {
  Surface a, b;
  Draw_WuLines(a.dc(), {3, 40}, {20, 2}, Colour_To_Triple(White), 2, false);
  Draw_WuLines(b.dc(), {20, 2}, {3, 40}, Colour_To_Triple(White), 2, false);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 50; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y)) << x << "," << y;
}

// Which rows of a vertical line at column 0 were written.
std::vector<bool> Rows_Drawn(Surface& s, int rows) {
  // Column 1 is the centre of the line drawn below, so a row inside a dash is fully white there
  // and a row in a gap stays grey.
  std::vector<bool> drawn;
  for (int y = 0; y < rows; ++y) drawn.push_back(s.At(1, y) == static_cast<uint32_t>(White));
  return drawn;
}

TEST(WuLine, DashedSteepLineDrawsNineThenAlternatesElevenAndTen) {
  Surface s;
  Draw_WuLines(s.dc(), {1, 0}, {1, 40}, Colour_To_Triple(White), 2, true);
  const std::vector<bool> drawn = Rows_Drawn(s, 41);
  for (int y = 0; y <= 40; ++y) {
    // Rows 0 to 8 are drawn (9), 9 to 19 left out (11), 20 to 29 drawn (10) and 30 to 40 left out
    // (11).
    const bool expected = y <= 8 || (y >= 20 && y <= 29);
    EXPECT_EQ(drawn[y], expected) << "row " << y;
  }
}

// The dash flag has no effect on a horizontal line: all 41 columns must be white.
TEST(WuLine, DashedFlatLineIsDrawnWhole) {
  Surface s;
  Draw_WuLines(s.dc(), {0, 1}, {40, 1}, Colour_To_Triple(White), 2, true);
  for (int x = 0; x <= 40; ++x) EXPECT_EQ(s.At(x, 1), static_cast<uint32_t>(White)) << x;
}

TEST(WuLine, WidthsAcrossTheLine) {
  struct Case {
    int16_t width;
    std::vector<int> solid_columns;  // around centre column 10 of a vertical line
  };
  // Even widths lean to the left of the centre: width 2 adds column 9 only, width 4 adds two
  // columns on the left and one on the right.
  const Case cases[] = {{1, {10}}, {2, {9, 10}}, {4, {8, 9, 10, 11}}};
  for (const Case& c : cases) {
    Surface s;
    Draw_WuLines(s.dc(), {10, 0}, {10, 20}, Colour_To_Triple(White), c.width, false);
    for (int x = 5; x <= 15; ++x) {
      const bool solid =
          std::find(c.solid_columns.begin(), c.solid_columns.end(), x) != c.solid_columns.end();
      EXPECT_EQ(s.At(x, 5) == static_cast<uint32_t>(White), solid)
          << "width " << c.width << " column " << x;
    }
  }
}

TEST(WuLine, LineCrossingTheEdgeWritesNothingOutside) {
  // A surface inside a larger block of memory would show stray writes in the guard rows; the
  // surface's own padding bytes must stay untouched too.
  cDIBSection dib;
  dib.Create(21, 10);  // 63 bytes a row, padded to 64
  dib.Fill_with_RGB(Grey);
  const int32_t stride = dib.BytesPerScanLine();
  // The mark is set after the fill and differs from every byte of grey (0x64) and white (0xFF), so
  // a stray write of either colour would change it.
  for (int row = 0; row < 10; ++row) dib.DIBSectionBitsPtr()[row * stride + 63] = 0x5A;
  Draw_WuLines(*dib.hDC(), {-30, -4}, {40, 14}, Colour_To_Triple(White), 2, false);
  Draw_WuLines(*dib.hDC(), {-3, -20}, {25, 30}, Colour_To_Triple(White), 2, true);
  // This line starts in the last column, 20, and leaves to the right. A pixel written at column 21
  // would begin at byte 21 x 3 = 63, exactly the padding byte.
  Draw_WuLines(*dib.hDC(), {20, 5}, {25, 5}, Colour_To_Triple(White), 2, false);
  for (int row = 0; row < 10; ++row) EXPECT_EQ(dib.DIBSectionBitsPtr()[row * stride + 63], 0x5A);
  // Without this check the test would also pass if lines that cross the edge were dropped
  // entirely.
  bool any_white = false;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 21; ++x) any_white |= dib.hDC()->GetPixel(x, y) == 0xFFFFFFu;
  EXPECT_TRUE(any_white);
}

}  // namespace
}  // namespace zv
