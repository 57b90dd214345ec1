// The frame time arithmetic; see frame_time.h.
#include "viewer/frame_time.h"

#include <cstdio>

#include "core/formatting.h"
#include "platform/vb_error.h"

namespace zv {

// The builtin reports a result that does not fit instead of running into undefined signed
// overflow.
int32_t Add_Long(int32_t a, int32_t b) {
  int32_t r = 0;
  if (__builtin_add_overflow(a, b, &r)) Raise(vberr::Overflow);
  return r;
}

int32_t Sub_Long(int32_t a, int32_t b) {
  int32_t r = 0;
  if (__builtin_sub_overflow(a, b, &r)) Raise(vberr::Overflow);
  return r;
}

int32_t Mul_Long(int32_t a, int32_t b) {
  int32_t r = 0;
  if (__builtin_mul_overflow(a, b, &r)) Raise(vberr::Overflow);
  return r;
}

void Compute_Frame_Time(const Frame_Time_Sample& sample, Frame_Time_State& state) {
  // Worked out even when the time stamp method is selected, so an overflow here stops that method
  // too. 1250 events after the start give 50000 ms.
  state.m_HDMI_Events_Mill =
      Mul_Long(Sub_Long(sample.Capture_HDMI_events, sample.Start_HDMI_events), Frame_Mill);
  state.m_Start_Mill = sample.RGB_startmill;
  state.m_Capture_Mill = sample.QV3_Capture_mill;
  state.m_Elapsed_Stamp_Mill = Sub_Long(state.m_Capture_Mill, state.m_Start_Mill);
  // Division in double precision, rounded half to even, back onto the grid (checked).
  state.m_Elapsed_Rounded_Mill =
      Round_To_Multiple(state.m_Elapsed_Stamp_Mill, static_cast<int16_t>(Frame_Mill));
  // A stamp of 12345 ms rounds to 309 frames, 12360 ms, and leaves 15 here.
  state.m_Rounding_Mill = Sub_Long(state.m_Elapsed_Rounded_Mill, state.m_Elapsed_Stamp_Mill);
  state.m_Elapsed_Mill =
      sample.Frame_count ? state.m_HDMI_Events_Mill : state.m_Elapsed_Rounded_Mill;
  // Follows the choice of method, so both get the 20 ms: 12360 becomes 12380.
  if (sample.Field_To_Show == 2) state.m_Elapsed_Mill = Add_Long(state.m_Elapsed_Mill, Field_Mill);
}

std::string Delta_Time_Text(int32_t elapsed, int32_t reference) {
  // Checked before the sign is looked at: a difference below the 32-bit range raises error 6
  // rather than giving "---".
  const int32_t delta = Sub_Long(elapsed, reference);
  if (delta < 0) return "---";
  return Display_Mill_Time(delta, false);
}

std::string Frame_Number_Text(int32_t field) {
  char text[16];
  if (field < 0) {
    // Widened before negating, because the lowest 32-bit value has no positive counterpart. The
    // sign stands outside the four digits: -5 gives "-0005".
    std::snprintf(text, sizeof text, "-%04lld", -static_cast<long long>(field));
  } else {
    std::snprintf(text, sizeof text, "%04d", field);
  }
  return text;
}

}  // namespace zv
