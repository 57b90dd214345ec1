#pragma once
// Class_line: the goal line's geometry, for the automatic detection that walks along it. Points
// are picture pixels; Line_Length works out the line's extent and must run after the points are
// set and before the coordinate members, which use what it stored.
//
// A line whose end points coincide (or, for the members that divide by it, one without height or
// width) gives its start point's coordinate instead of a division by zero; Line_Length 0 tells
// callers there is nothing to walk along.

#include <cstdint>

namespace zv {

class Class_line {
 public:
  void Start_Point(int16_t x, int16_t y) {
    x1_ = x;
    y1_ = y;
  }
  void End_Point(int16_t x, int16_t y) {
    x2_ = x;
    y2_ = y;
  }
  // Stores dx, dy and the length, and gives the whole length (rounded down).
  int16_t Line_Length();
  // The point at Fraction pixels along the line from its start (0 the start, L the end).
  int16_t X_coord(int16_t Fraction) const;
  int16_t Y_coord(int16_t Fraction) const;
  // The line's x at row y and its y at column x, both measured from the start point.
  int16_t X_Coord_by_Y(int16_t y) const;
  int16_t Y_Coord_by_X(int16_t x) const;

  int32_t X1() const { return x1_; }
  int32_t Y1() const { return y1_; }
  int32_t X2() const { return x2_; }
  int32_t Y2() const { return y2_; }

 private:
  int32_t x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  float dx_ = 0, dy_ = 0, exact_length_ = 0, length_ = 0;
};

}  // namespace zv
