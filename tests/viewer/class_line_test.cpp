// The goal line's geometry.
#include "viewer/class_line.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// The line moves 10 columns over 400 rows, so at 200 x is 100 + 200 * 10 / 400 = 105.
TEST(ClassLine, SteepLineFromRowZero) {
  Class_line line;
  line.Start_Point(100, 0);
  line.End_Point(110, 400);
  EXPECT_EQ(line.Line_Length(), 400);
  EXPECT_EQ(line.X_coord(200), 105);
  EXPECT_EQ(line.Y_coord(200), 200);
  EXPECT_EQ(line.X_Coord_by_Y(200), 105);
}

TEST(ClassLine, LineNotStartingAtRowZeroIsMeasuredFromItsStart) {
  Class_line line;
  line.Start_Point(100, 100);
  line.End_Point(120, 500);
  line.Line_Length();
  // Rows count from the start point's row: row 300 is 200 of the 400 rows down, half of the 20
  // columns, so x is 110.
  EXPECT_EQ(line.X_Coord_by_Y(100), 100);
  EXPECT_EQ(line.X_Coord_by_Y(300), 110);
  EXPECT_EQ(line.X_Coord_by_Y(500), 120);
  EXPECT_EQ(line.Y_Coord_by_X(110), 300);
}

TEST(ClassLine, CoordinatesRoundDown) {
  Class_line line;
  line.Start_Point(10, 0);
  line.End_Point(7, 100);
  line.Line_Length();
  EXPECT_EQ(line.X_Coord_by_Y(50), 8);  // 8.5 down to 8
  // This case tells rounding down from rounding to the nearest, which would give 10; 8.5 alone
  // could also reach 8 by rounding halves to even.
  EXPECT_EQ(line.X_Coord_by_Y(1), 9);   // 9.97 down to 9
}

TEST(ClassLine, DegenerateLineGivesItsStartWithoutDividing) {
  Class_line line;
  line.Start_Point(30, 40);
  line.End_Point(30, 40);
  // Both spans are 0, so each lookup falls back to the start point's coordinate, whatever its
  // argument.
  EXPECT_EQ(line.Line_Length(), 0);
  EXPECT_EQ(line.X_coord(5), 30);
  EXPECT_EQ(line.Y_coord(5), 40);
  EXPECT_EQ(line.X_Coord_by_Y(100), 30);
  EXPECT_EQ(line.Y_Coord_by_X(100), 40);

  Class_line flat;  // no height: no x by row
  flat.Start_Point(0, 10);
  flat.End_Point(50, 10);
  flat.Line_Length();
  EXPECT_EQ(flat.X_Coord_by_Y(10), 0);
}

}  // namespace
}  // namespace zv
