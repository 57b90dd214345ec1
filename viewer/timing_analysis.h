#pragma once
// Three checks of how evenly a recording was captured: the histogram of every frame slot's
// capture interval, shown in Form_QV3_Timing; the two elapsed-time methods compared field by
// field; and each field's step of exactly 20 ms.

#include <QPainter>
#include <QSizeF>
#include <array>
#include <cstdint>

namespace zv {

class cls_VideoFile_handler;

// The capture intervals of a recording's frame slots: bins[k] counts the slots of k ms (1 to
// 99), bins[100] those of 100 ms and more. A slot with an interval of 0 or less, or one beyond
// the 16 bits the interval is shown in, has no bin: it is counted in Odd_Slots.
struct Timing_Histogram {
  std::array<int32_t, 101> Bins{};
  int32_t Odd_Slots = 0;
  int32_t Slots = 0;
  // The largest bin count, 0 when every bin is empty.
  int32_t Largest() const;
};

// Reads every frame slot of the open recording without its picture (frames 1 to the frame
// count, at most 32767) and counts its capture interval.
Timing_Histogram Count_Capture_Deltas(cls_VideoFile_handler& file);

// Draws the histogram onto a picture of the given scale size, over what is there: the white
// base band, a blue bar at x = 4 k for every bin k with slots, reaching the top for the fullest,
// dashed red lines at 20, 40 and 80 ms with their numbers, and the largest count at the top left.
void Draw_Timing_Histogram(QPainter& painter, QSizeF scale, const Timing_Histogram& histogram);

// "File timing analyze": the histogram of the open recording in the timing window, with its
// facts; a beep when no recording is open.
void Timing_Analyze();
// "Timing_method_analyze": the first field of every frame shown in turn until the frame-count
// and the time-stamp methods disagree ("Timing mis-match!").
void Timing_Method_Analyze();
// "Timing Increment analyze": every field shown in turn from the slider's first, "Timing
// increment error!" for each step of the elapsed time that is not 20 ms.
void Timing_Increment_analyze();

}  // namespace zv
