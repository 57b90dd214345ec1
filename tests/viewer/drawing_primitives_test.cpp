// The overlay's drawing calls, on a surface's own bytes.
#include "viewer/drawing_primitives.h"

#include <gtest/gtest.h>

#include <QRect>

#include "recording/cdibsection.h"

namespace zv {
namespace {

// Red is the lowest byte of a colour and blue the highest. Key is the untouched background, a grey
// that no test draws with.
constexpr int32_t Key = 0x808080;
constexpr int32_t Red = 0x0000FF;
constexpr int32_t Blue = 0xFF0000;
constexpr int32_t White = 0xFFFFFF;

struct Surface {
  explicit Surface(int w = 60, int h = 40) {
    dib.Create(w, h);
    dib.Fill_with_RGB(Key);
  }
  // Each call makes a new context over the same pixels, so a test that sets a pen, brush or
  // background must keep the context in a local variable.
  Api_DC dc() { return Api_DC(dib.hDC()); }
  int32_t At(int x, int y) { return static_cast<int32_t>(dib.hDC()->GetPixel(x, y)); }
  cDIBSection dib;
};

TEST(DrawingPrimitives, SolidRectangleCoversItsBoxWithoutRightColumnAndBottomRow) {
  Surface s;
  Api_DC dc = s.dc();
  // The box from (2, 3) to (10, 8) covers columns 2 to 9 and rows 3 to 7: a red outline one pixel
  // wide with blue inside it.
  Draw_Styled_Rectangle(dc, {2, 3}, {10, 8}, Blue, 8, brush_style::Solid, pen_style::Solid, 1, Red);
  EXPECT_EQ(s.At(2, 3), Red);
  EXPECT_EQ(s.At(9, 7), Red);
  EXPECT_EQ(s.At(5, 5), Blue);
  EXPECT_EQ(s.At(10, 5), Key);
  EXPECT_EQ(s.At(5, 8), Key);
  EXPECT_EQ(s.At(1, 3), Key);
}

TEST(DrawingPrimitives, HollowRectangleDrawsOnlyTheOutline) {
  Surface s;
  Api_DC dc = s.dc();
  Draw_Styled_Rectangle(dc, {10, 10}, {22, 22}, Blue, 8, brush_style::Hollow, pen_style::Solid, 1,
                        Blue);
  EXPECT_EQ(s.At(10, 15), Blue);
  EXPECT_EQ(s.At(21, 15), Blue);
  EXPECT_EQ(s.At(15, 10), Blue);
  EXPECT_EQ(s.At(15, 21), Blue);
  EXPECT_EQ(s.At(15, 15), Key);
}

TEST(DrawingPrimitives, StyledCallsPutTheContextsPenAndBrushBack) {
  Surface s;
  Api_DC dc = s.dc();
  // Neither call below uses these values, so a pen or brush left behind by one of them would show
  // up in the checks.
  dc.pen = Api_Pen{pen_style::Solid, 3, 0x123456};
  dc.brush = Api_Brush{brush_style::Hollow, 0x654321, 0};
  Draw_Styled_Ellipse(dc, {0, 0}, {20, 20}, White, 8, brush_style::Solid, pen_style::Solid, 2, Red);
  Draw_Styled_Line(dc, {0, 30}, {20, 30}, pen_style::Dot, 1, Red);
  EXPECT_EQ(dc.pen.colour, 0x123456);
  EXPECT_EQ(dc.pen.width, 3);
  EXPECT_EQ(dc.brush.colour, 0x654321);
  EXPECT_EQ(dc.brush.style, brush_style::Hollow);
}

TEST(DrawingPrimitives, EllipseHasPenRingAndBrushInsideWithinItsBox) {
  Surface s;
  Api_DC dc = s.dc();
  // The same 25 by 25 box as the circle of a lane mark at (100, 100), moved 80 up and left: (8, 8)
  // to (33, 33). The ring of width 2 must stay within it, so column 32 is the last one painted.
  Draw_Styled_Ellipse(dc, {88 - 80, 8}, {113 - 80, 33}, White, 8, brush_style::Solid,
                      pen_style::Solid, 2, Blue);
  EXPECT_EQ(s.At(20, 20), White);  // centre
  EXPECT_EQ(s.At(8, 20), Blue);    // left edge
  EXPECT_EQ(s.At(32, 20), Blue);   // right edge, inside the box
  EXPECT_EQ(s.At(33, 20), Key);    // the box's right column is outside
  EXPECT_EQ(s.At(20, 8), Blue);
  EXPECT_EQ(s.At(20, 33), Key);
  EXPECT_EQ(s.At(8, 8), Key);  // corners stay
  EXPECT_EQ(s.At(32, 32), Key);
}

TEST(DrawingPrimitives, LineLeavesItsLastPoint) {
  Surface s;
  Api_DC dc = s.dc();
  Draw_Styled_Line(dc, {5, 5}, {15, 5}, pen_style::Solid, 1, Red);
  for (int x = 5; x < 15; ++x) EXPECT_EQ(s.At(x, 5), Red) << x;
  EXPECT_EQ(s.At(15, 5), Key);
  EXPECT_EQ(s.At(4, 5), Key);
}

TEST(DrawingPrimitives, DottedLineGapsTakeTheBackgroundUnlessTransparent) {
  for (const bool transparent : {false, true}) {
    Surface s;
    Api_DC dc = s.dc();
    dc.transparent_background = transparent;
    dc.background_colour = White;
    // From right to left, as the lane lines are drawn.
    Draw_Styled_Line(dc, {20, 2}, {0, 2}, pen_style::Dot, 1, Red);
    const int32_t gap = transparent ? Key : White;
    // Three pixels on and three off, counted from the start of the line: columns 20 to 18 are red,
    // 17 to 15 gap, 14 to 12 red, and 11 opens the next gap.
    const int32_t expected[] = {Red, Red, Red, gap, gap, gap, Red, Red, Red, gap};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(s.At(20 - i, 2), expected[i]) << i;
    // Column 0 is 20 steps from the start, and 20 mod 6 = 2 falls on a dot. It keeps Key only
    // because the end point is left out, not because of a gap.
    EXPECT_EQ(s.At(0, 2), Key);  // the last point
  }
}

TEST(DrawingPrimitives, NothingIsWrittenOutsideTheSurface) {
  cDIBSection dib;
  dib.Create(9, 9);  // 27 bytes a row, one padding byte
  dib.Fill_with_RGB(Key);
  const int32_t stride = dib.BytesPerScanLine();
  // Rows are padded to a multiple of four bytes, so 9 * 3 = 27 bytes of pixels leave byte 27
  // unused. The marker put there changes if a drawing call writes past column 8.
  for (int row = 0; row < 9; ++row) dib.DIBSectionBitsPtr()[row * stride + 27] = 0x5A;
  Api_DC dc(dib.hDC());
  // The three shapes reach beyond the surface on both sides, so each has to be clipped to columns
  // 0 to 8.
  Draw_Styled_Rectangle(dc, {-5, -5}, {30, 30}, Blue, 8, brush_style::Solid, pen_style::Solid, 1,
                        Red);
  Draw_Styled_Ellipse(dc, {-10, -3}, {20, 25}, White, 8, brush_style::Solid, pen_style::Solid, 2,
                      Red);
  Draw_Styled_Line(dc, {-20, 4}, {40, 6}, pen_style::Dot, 1, Red);
  for (int row = 0; row < 9; ++row) EXPECT_EQ(dib.DIBSectionBitsPtr()[row * stride + 27], 0x5A);
}

TEST(DrawingPrimitives, CentredTextInTheTextColour) {
  Surface s;
  Api_DC dc = s.dc();
  dc.text_colour = Blue;
  dc.transparent_background = true;
  Draw_Centred_Text(dc, QRect(0, 0, 30, 30), "7", 18, 8);
  int blue = 0, left_half = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 60; ++x) {
      if (s.At(x, y) == Blue) {
        ++blue;
        // Despite its name this counts the blue pixels within the 30 by 30 text rectangle.
        left_half += x < 30 && y < 30;
      } else {
        ASSERT_EQ(s.At(x, y), Key);  // drawn without smoothing, on no background
      }
    }
  // Without this lower bound the next check would also pass when no text was drawn, as 0 == 0.
  // Equal counts mean that no text pixel fell outside the rectangle.
  EXPECT_GT(blue, 10);
  EXPECT_EQ(left_half, blue);
}

}  // namespace
}  // namespace zv
