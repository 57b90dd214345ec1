// Lane marks: the hit test and the drawing.
#include "viewer/cls_lane.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "recording/cdibsection.h"
#include "viewer/drawing_primitives.h"
#include "viewer/lane_result.h"

namespace zv {
namespace {

// Colours hold red in the lowest byte and blue in the highest. Key is the fill under the drawing:
// a pixel that still has it was not painted.
constexpr int32_t Key = 0x808080;
constexpr int32_t Red = 0x0000FF;
constexpr int32_t White = 0xFFFFFF;

Cls_lane Mark_At(int32_t x, int32_t y, int16_t number = 7, int32_t time = 0) {
  Cls_lane lane;
  lane.Lane_pos_X(x);
  lane.Lane_pos_Y(y);
  lane.Lane_number(number);
  lane.time(time);
  return lane;
}

TEST(ClsLane, WithinIsStrictOnAllFourSides) {
  const Cls_lane lane = Mark_At(100, 100);
  struct Case {
    float x, y;
    bool within;
  };
  // The hit box reaches 12.5 to each side of the mark, from 87.5 to 112.5 here. A point exactly on
  // a side is outside, and one side out is enough to miss.
  const Case cases[] = {
      {112.4f, 87.6f, true}, {112.5f, 100, false},  {100, 87.5f, false}, {87.5f, 100, false},
      {100, 112.5f, false},  {87.6f, 112.4f, true}, {100, 100, true},
  };
  for (const Case& c : cases) EXPECT_EQ(lane.Within(c.x, c.y), c.within) << c.x << "," << c.y;
}

struct Drawn {
  Drawn() {
    dib.Create(400, 200);
    dib.Fill_with_RGB(Key);
  }
  int32_t At(int x, int y) { return static_cast<int32_t>(dib.hDC()->GetPixel(x, y)); }
  cDIBSection dib;
};

// The lane line length is a global, so the fixture fixes it at 200 for the expected columns and
// puts the old value back for the tests that follow.
class ClsLaneDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = g_Lane_Line_Length;
    g_Lane_Line_Length = 200;
  }
  void TearDown() override { g_Lane_Line_Length = saved_; }
  int16_t saved_ = 0;
};

TEST_F(ClsLaneDraw, CircleBoxAndLaneLinesOfAMarkAt100) {
  // The left edges 100 - 12.5 = 87.5 and 101 - 12.5 = 88.5 both become 88 when halves round to the
  // even number, so both marks must paint the same columns.
  for (const int32_t x : {100, 101}) {  // 88.5 rounds to 88 too
    Drawn d;
    Api_DC dc(d.dib.hDC());
    Cls_lane lane = Mark_At(x, 100, 7, 52345);
    lane.Draw_lane(dc, false);
    // The circle within (88, 88)-(113, 113).
    EXPECT_EQ(d.At(88, 100), 0xFF0000) << x;  // blue pen: a real time
    EXPECT_EQ(d.At(87, 100), Key);
    EXPECT_EQ(d.At(112, 100), 0xFF0000);
    EXPECT_EQ(d.At(113, 100), Key);
    EXPECT_EQ(d.At(100, 88), 0xFF0000);
    // Lane lines at rows 112, 113, 114 from column 300 down to 101 (the last point unpainted).
    for (const int y : {112, 113, 114}) {
      // The dots start at column 300: 300 to 298 are red, so 297 is the first pixel of a gap.
      EXPECT_EQ(d.At(300, y), Red) << y;
      EXPECT_EQ(d.At(301, y), Key) << y;
      EXPECT_EQ(d.At(297, y), White) << y;  // a gap, on the opaque white background
    }
    EXPECT_EQ(d.At(300, 111), Key);
    EXPECT_EQ(d.At(300, 115), Key);
  }
}

TEST_F(ClsLaneDraw, FlippedLinesPointLeft) {
  Drawn d;
  Api_DC dc(d.dib.hDC());
  Cls_lane lane = Mark_At(300, 100);
  // Flipped, the line runs from the mark at 300 back to 300 - 200 = 100, its last painted column
  // here, and nothing is drawn to the right of the circle.
  lane.Draw_lane(dc, true);
  EXPECT_EQ(d.At(100, 113), Red);
  EXPECT_EQ(d.At(99, 113), Key);
  EXPECT_EQ(d.At(320, 113), Key);
}

TEST_F(ClsLaneDraw, ColourClassesByTime) {
  struct Case {
    int32_t time;
    int32_t brush, pen;
  };
  const int32_t grey_brush = 0xC8C8C8, grey_pen = 0x787878;
  // Zero and Time_None count as no time and are grey. Real times have a blue pen, the DNF and DSQ
  // codes a red one, and another negative value, such as -40, a black one.
  const Case cases[] = {
      {0, grey_brush, grey_pen},    {Time_None, grey_brush, grey_pen}, {52345, White, 0xFF0000},
      {100000000, White, 0xFF0000}, {Time_DNF, White, 0x0000FF},       {Time_DSQ, White, 0x0000FF},
      {-40, White, 0x000000},
  };
  for (const Case& c : cases) {
    Drawn d;
    Api_DC dc(d.dib.hDC());
    Cls_lane lane = Mark_At(100, 100, 12, c.time);
    lane.Draw_lane(dc, false);
    EXPECT_EQ(d.At(88, 100), c.pen) << c.time;
    EXPECT_EQ(d.At(92, 100), c.brush) << c.time;  // inside the ring, left of the number
    if (c.time == 0 || c.time == Time_None) {
      // Draw_lane leaves the background mode set on the context, so it can be read after the call.
      // Timed marks fill the same gap with white instead.
      EXPECT_TRUE(dc.transparent_background);
      EXPECT_EQ(d.At(297, 113), Key);  // no background in the gaps of a grey mark's line
    }
  }
}

TEST_F(ClsLaneDraw, NumberIsDrawnInThePenColourInsideTheCircle) {
  for (const int16_t number : {7, 12}) {
    Drawn d;
    Api_DC dc(d.dib.hDC());
    Cls_lane lane = Mark_At(100, 100, number, Time_DSQ);
    lane.Draw_lane(dc, false);
    // The text colour also stays on the context after the call; for a DSQ mark it is the red of
    // the pen.
    EXPECT_EQ(dc.text_colour, 0x0000FF);
    int inside = 0;
    for (int y = 92; y < 109; ++y)
      for (int x = 92; x < 109; ++x) inside += d.At(x, y) == 0x0000FF;
    EXPECT_GT(inside, 5) << number;
  }
}

}  // namespace
}  // namespace zv
