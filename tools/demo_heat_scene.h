#pragma once
// The demo heat: a 720 x 576 finish-camera view across eight lanes with a goal line drawn on
// the water, where eight kayaks of different colours cross the line at known moments. Used by
// make_demo_recording and by the tests that check the demo recording.

#include <QColor>
#include <QImage>
#include <array>
#include <cstdint>
#include <vector>

namespace zv::demo {

inline constexpr int Width = 720;
inline constexpr int Height = 576;
inline constexpr int Frames = 250;     // ten seconds at 25 frames per second
inline constexpr int Frame_Mill = 40;  // one frame
inline constexpr int Field_Mill = 20;  // the second field of a frame is this much later
inline constexpr int Lanes = 8;

// Elapsed race time of the first frame's first field: the recording holds the last ten seconds
// of a heat, from 35.000 s on.
inline constexpr int32_t First_Frame_Elapsed_Mill = 35000;

// The capture clocks of the demo: frame k (1-based) arrives at Capture_Mill_Base + 40 (k - 1)
// on the capture computer's millisecond clock, with event counter Events_Base + k - 1; the heat
// started First_Frame_Elapsed_Mill before frame 1 on both clocks.
inline constexpr int32_t Capture_Mill_Base = 7300000;
inline constexpr int32_t Events_Base = 182500;
inline constexpr int32_t Local_Mill_Base = 14 * 3600000 + 30 * 60000;  // 14:30:00.000

struct Boat {
  int lane;            // 1 (far side) to 8 (near side)
  const char* colour;  // the crew's colour, as a word
  QColor hull;
  QColor shirt;
  int32_t finish_mill;  // elapsed time at which the bow touches the goal line
  double speed;         // metres per second
};

// The eight boats, lane by lane.
const std::array<Boat, Lanes>& Boats();

struct Point {
  int x;
  int y;
};

// The goal line as drawn: from the far end (top) to the near end (bottom).
Point Goal_Top();
Point Goal_Bottom();
// The goal line's column at picture row y.
double Goal_X(double y);
// The row of lane `lane`'s centre line on the water.
int Lane_Centre_Y(int lane);
// Where the lane mark of `lane` sits (the circle's centre): left of the goal line on the lane's
// near edge, so that the band from the previous mark down to this one holds the lane's boat
// (what automatic detection scans), and its dotted lane line runs along the edge.
Point Lane_Mark(int lane);

// Elapsed race time of field f (1-based) of the recording: frame Int(f / 2 + 0.5) at its
// capture time, the second field of a frame 20 ms later.
int32_t Field_Elapsed_Mill(int field);
// The first field of the recording in which `boat`'s bow has reached the goal line, and that
// field's elapsed time: what a timekeeper stepping field by field reads.
int Finish_Field(const Boat& boat);

// Draws the scene as it is `elapsed_mill` after the start into `image` (Width x Height,
// Format_RGB32).
class Scene {
 public:
  Scene();
  void Render(double elapsed_mill, QImage& image) const;
  // One interlaced frame (1-based): even picture rows at the frame's moment, odd rows 20 ms
  // later, written as the frame surfaces hold pixels (blue-green-red, bottom row first, rows
  // of `stride` bytes) into `bits`.
  void Render_Frame(int frame, uint8_t* bits, int32_t stride);

 private:
  QImage background_;
  QImage first_field_;
  QImage second_field_;
};

}  // namespace zv::demo
