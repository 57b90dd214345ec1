/*
 * Works out points on a line in single precision from the extents that Line_Length stores, and
 * rounds every result down, so -0.5 becomes -1.
 */
#include "viewer/class_line.h"

#include <cmath>

#include "platform/vb_error.h"

namespace zv {

namespace {

// Int, then the 16-bit result the members give: error 6 beyond it.
int16_t Int16_Floor(double v) {
  const double f = std::floor(v);
  // Written as a negation so that a NaN, which fails both comparisons, raises the error too.
  if (!(f >= -32768.0 && f <= 32767.0)) Raise(vberr::Overflow);
  return static_cast<int16_t>(f);
}

}  // namespace

int16_t Class_line::Line_Length() {
  dx_ = static_cast<float>(x2_ - x1_);
  dy_ = static_cast<float>(y2_ - y1_);
  exact_length_ = std::sqrt(dy_ * dy_ + dx_ * dx_);
  // Dividing by the rounded length makes the last whole step land on the end: from (0,0) to (10,5)
  // the length is 11, and Fraction 11 gives x 11 / 11 * 10 = 10.
  length_ = std::floor(exact_length_);
  return Int16_Floor(length_);
}

int16_t Class_line::X_coord(int16_t Fraction) const {
  if (length_ == 0) return Int16_Floor(x1_);
  return Int16_Floor(static_cast<float>(Fraction) / length_ * dx_ + static_cast<float>(x1_));
}

int16_t Class_line::Y_coord(int16_t Fraction) const {
  if (length_ == 0) return Int16_Floor(y1_);
  return Int16_Floor(static_cast<float>(Fraction) / length_ * dy_ + static_cast<float>(y1_));
}

int16_t Class_line::X_Coord_by_Y(int16_t y) const {
  if (dy_ == 0) return Int16_Floor(x1_);
  return Int16_Floor(static_cast<float>(x1_) + static_cast<float>(y - y1_) * dx_ / dy_);
}

int16_t Class_line::Y_Coord_by_X(int16_t x) const {
  if (dx_ == 0) return Int16_Floor(y1_);
  return Int16_Floor(static_cast<float>(y1_) + static_cast<float>(x - x1_) * dy_ / dx_);
}

}  // namespace zv
