#pragma once
// A lane mark on the finish picture, and the program-wide collection of them.

#include <cstdint>
#include <vector>

namespace zv {

struct Api_DC;

class Cls_lane {
 public:
  void Clear_Rank() {
    time_ = click_time_ = 0;
    field_ = 0;
  }
  int16_t Field() const { return field_; }
  void Field(int16_t value) { field_ = value; }
  int16_t Lane_number() const { return lane_number_; }
  void Lane_number(int16_t value) { lane_number_ = value; }
  void Lane_pos_X(int32_t value) { x_ = value; }
  void Lane_pos_Y(int32_t value) { y_ = value; }
  int32_t X() const { return x_; }
  int32_t Y() const { return y_; }
  int32_t time() const { return time_; }
  void time(int32_t value) { time_ = value; }
  int32_t click_time() const { return click_time_; }
  void click_time(int32_t value) { click_time_ = value; }

  // Whether the point (picture pixels) lies in the 25 x 25 square around the mark; a point
  // exactly 12.5 from the centre is outside.
  bool Within(float X, float Y) const;
  // Draws the mark: a circle coloured by the lane's result with its number, and a dotted line
  // three pixels thick along the lane from the circle's bottom, g_Lane_Line_Length long, to the
  // right, or to the left when flipped. Sets the context's text colour, background colour and,
  // for a mark without a result, its background mode.
  void Draw_lane(Api_DC& hDC, bool flipped);
  // One dotted line from the first drawing point to the second.
  void Do_DrawDCLine_lane(Api_DC& hDC);

 private:
  int16_t lane_number_ = 0;
  int32_t x_ = 0;
  int32_t y_ = 0;
  int32_t time_ = 0;
  int32_t click_time_ = 0;
  int16_t field_ = 0;
  // Working storage of Draw_lane.
  int32_t point1_x_ = 0, point1_y_ = 0, point2_x_ = 0, point2_y_ = 0;
};

// g_Lanes(1) is g_Lanes[0]; g_Lane_Count of them are drawn.
inline std::vector<Cls_lane> g_Lanes;
inline int16_t g_Lane_Count = 0;

}  // namespace zv
