// The elapsed time of a field by either timing method, on the 40 ms grid, with halves rounded to
// the even frame and every 32-bit step checked.
#include "viewer/frame_time.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <ostream>
#include <string>

#include "core/formatting.h"
#include "tests/support/run_time_error.h"

namespace zv {
namespace {

// One row of the table: the inputs to the timing calculation, then the expected elapsed time, the
// stamp difference rounded to the grid, and rounding, which is rounded minus unrounded.
struct Time_Case {
  const char* what;
  bool frame_count;
  int32_t start_events, capture_events, start_mill, capture_mill;
  int16_t field;
  int32_t elapsed, rounded, rounding;
};

void PrintTo(const Time_Case& c, std::ostream* os) { *os << c.what; }

class Frame_Time_Table : public ::testing::TestWithParam<Time_Case> {};

TEST_P(Frame_Time_Table, GivesTheElapsedTime) {
  const Time_Case& c = GetParam();
  Frame_Time_Sample s;
  s.Frame_count = c.frame_count;
  s.Start_HDMI_events = c.start_events;
  s.Capture_HDMI_events = c.capture_events;
  s.RGB_startmill = c.start_mill;
  s.QV3_Capture_mill = c.capture_mill;
  s.Field_To_Show = c.field;
  Frame_Time_State t;
  Compute_Frame_Time(s, t);
  EXPECT_EQ(t.m_Elapsed_Mill, c.elapsed);
  EXPECT_EQ(t.m_Elapsed_Rounded_Mill, c.rounded);
  EXPECT_EQ(t.m_Rounding_Mill, c.rounding);
  // Both methods' intermediate values are checked whichever one the row selects, so a count row
  // still expects its stamp difference, such as 580.
  EXPECT_EQ(t.m_Elapsed_Stamp_Mill, c.capture_mill - c.start_mill);
  // This is plain int arithmetic, so a row's counter difference must stay within 53687091 either
  // way, or the expectation itself would overflow.
  EXPECT_EQ(t.m_HDMI_Events_Mill, (c.capture_events - c.start_events) * 40);
  EXPECT_EQ(t.m_Start_Mill, c.start_mill);
  EXPECT_EQ(t.m_Capture_Mill, c.capture_mill);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Frame_Time_Table,
    ::testing::Values(
        // 580 / 40 = 14.5 rounds to 14; 620 / 40 = 15.5 rounds to 16.
        Time_Case{"stamp 14.5", false, 0, 0, 1234000, 1234580, 1, 560, 560, -20},
        Time_Case{"stamp 15.5", false, 0, 0, 1234000, 1234620, 1, 640, 640, 20},
        Time_Case{"stamp 14.5 second field", false, 0, 0, 1234000, 1234580, 2, 580, 560, -20},
        // Before the start: R(-14.5) is -14.
        Time_Case{"stamp -14.5", false, 0, 0, 1234580, 1234000, 1, -560, -560, 20},
        Time_Case{"stamp -14.5 second field", false, 0, 0, 1234580, 1234000, 2, -540, -560, 20},
        Time_Case{"stamp off grid", false, 0, 0, 0, 61447, 1, 61440, 61440, -7},
        Time_Case{"count", true, 1000, 1250, 0, 580, 1, 10000, 560, -20},
        Time_Case{"count second field", true, 1000, 1250, 0, 580, 2, 10020, 560, -20},
        Time_Case{"count before the start", true, 1250, 1000, 0, 0, 1, -10000, 0, 0},
        Time_Case{"count without start counter", true, 0, 53687091, 0, 0, 1, 2147483640, 0, 0}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores and must be unique. "stamp 14.5"
      // becomes stamp_14_5 and "stamp -14.5" becomes stamp__14_5, so the minus sign still tells
      // them apart.
      std::string name = info.param.what;
      for (char& ch : name) {
        // The cast matters because isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return name;
    });

TEST(Frame_Time, OverflowIsErrorSixAndLaterMembersKeepTheirValues) {
  Frame_Time_State t;
  t.m_Start_Mill = 11;
  t.m_Elapsed_Mill = 22;
  Frame_Time_Sample s;
  s.Frame_count = true;
  s.Capture_HDMI_events = 53687092;  // x 40 passes the 32-bit range
  EXPECT_EQ(test::Error_Of([&] { Compute_Frame_Time(s, t); }), 6);
  // The start time still holds its preset value, so the counter product is worked out before that
  // member is assigned.
  EXPECT_EQ(t.m_Start_Mill, 11);
  EXPECT_EQ(t.m_Elapsed_Mill, 22);

  // A failure further on leaves the members before it computed.
  s.Capture_HDMI_events = 10;
  // 1 - INT32_MIN is 2147483649, just past the range, so now the stamp subtraction fails, after
  // the counter product (10 x 40 = 400) and the start time have been stored.
  s.RGB_startmill = INT32_MIN;
  s.QV3_Capture_mill = 1;
  EXPECT_EQ(test::Error_Of([&] { Compute_Frame_Time(s, t); }), 6);
  EXPECT_EQ(t.m_HDMI_Events_Mill, 400);
  EXPECT_EQ(t.m_Start_Mill, INT32_MIN);
  EXPECT_EQ(t.m_Elapsed_Mill, 22);
}

TEST(Frame_Time, CheckedArithmetic) {
  EXPECT_EQ(Add_Long(INT32_MAX - 20, 20), INT32_MAX);
  EXPECT_EQ(test::Error_Of([] { Add_Long(INT32_MAX - 19, 20); }), 6);
  EXPECT_EQ(Sub_Long(INT32_MIN + 1, 1), INT32_MIN);
  EXPECT_EQ(test::Error_Of([] { Sub_Long(INT32_MIN, 1); }), 6);
  // The product is -2147483680, below INT32_MIN by 32, so the check covers the negative end too.
  EXPECT_EQ(test::Error_Of([] { Mul_Long(-53687092, 40); }), 6);
}

// A time before the reference gives dashes, and an equal one counts as zero. The last case shows
// that the subtraction is range-checked: INT32_MAX - (-1) raises error 6 instead of wrapping to a
// negative difference.
TEST(Frame_Time, DeltaText) {
  EXPECT_EQ(Delta_Time_Text(29980, 30000), "---");
  EXPECT_EQ(Delta_Time_Text(30000, 30000), Display_Mill_Time(0, false));
  EXPECT_EQ(Delta_Time_Text(31240, 30000), Display_Mill_Time(1240, false));
  EXPECT_EQ(test::Error_Of([] { Delta_Time_Text(INT32_MAX, -1); }), 6);
}

// Four digits is a minimum width: shorter numbers are padded with zeros, longer ones are not cut.
TEST(Frame_Time, FrameNumberText) {
  EXPECT_EQ(Frame_Number_Text(1), "0001");
  EXPECT_EQ(Frame_Number_Text(123), "0123");
  EXPECT_EQ(Frame_Number_Text(12345), "12345");
}

}  // namespace
}  // namespace zv
