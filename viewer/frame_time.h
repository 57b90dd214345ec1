#pragma once
// The elapsed race time of the field on screen, by either timing method, as pure arithmetic.
//
// The recording runs on a fixed grid of 25 interlaced frames per second: a frame lasts 40 ms and
// its second field is shown 20 ms after its first. Two clocks give a field its time:
//   frame count      the capture event counter of the frame less the heat's start counter,
//                    times 40 ms;
//   frame timestamp  the frame's capture time stamp less the heat's start on the same clock,
//                    rounded to the nearest whole frame (halves to the even frame), times 40 ms.
// Both are worked out for every field whichever is selected, so the diagnostics can show both.
//
// Every sum, difference and product is checked: a result beyond 32 bits is run-time error 6,
// never a wrapped number. A race time that silently wrapped would be a wrong result on the sheet.

#include <cstdint>
#include <string>

namespace zv {

inline constexpr int32_t Frame_Mill = 40;
inline constexpr int32_t Field_Mill = 20;

// Checked 32-bit arithmetic: a result outside the 32-bit range raises error 6.
int32_t Add_Long(int32_t a, int32_t b);
int32_t Sub_Long(int32_t a, int32_t b);
int32_t Mul_Long(int32_t a, int32_t b);

// What one time computation reads: the heat's start and the frame slot read last.
struct Frame_Time_Sample {
  int32_t Start_HDMI_events = 0;    // start event counter of heat 1 (0 when the header has none)
  int32_t Capture_HDMI_events = 0;  // event counter of the frame slot read last
  int32_t RGB_startmill = 0;        // heat start on the capture computer's millisecond clock
  int32_t QV3_Capture_mill = 0;     // capture time stamp of the slot on the same clock
  int16_t Field_To_Show = 1;        // 2: the second field of its frame is on screen
  bool Frame_count = false;         // the frame-count method is selected
};

// The time state the main window keeps between computations, in milliseconds.
struct Frame_Time_State {
  int32_t m_HDMI_Events_Mill = 0;      // frame-count value
  int32_t m_Start_Mill = 0;            // heat start on the capture clock
  int32_t m_Capture_Mill = 0;          // capture time stamp of the frame
  int32_t m_Elapsed_Stamp_Mill = 0;    // capture less start
  int32_t m_Elapsed_Rounded_Mill = 0;  // time-stamp value: the above on the 40 ms grid
  int32_t m_Rounding_Mill = 0;         // rounded less raw
  int32_t m_Elapsed_Mill = 0;          // the selected method's value, + 20 for a second field
};

// Works out the state from the sample, member by member in the order above. An overflow raises
// error 6 at the step where it happens: the members before it keep their new values, the ones
// after it their old ones.
void Compute_Frame_Time(const Frame_Time_Sample& sample, Frame_Time_State& state);

// The delta label's text: "---" when the elapsed time is before the reference, else the race
// time of the difference (untrimmed). The difference is checked (error 6).
std::string Delta_Time_Text(int32_t elapsed, int32_t reference);

// The field-number label's text: at least four digits with leading zeros ("0123", "12345").
std::string Frame_Number_Text(int32_t field);

}  // namespace zv
