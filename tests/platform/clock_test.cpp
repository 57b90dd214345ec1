/*
 * Checks that the tick, the local date and the sleep come from a Fake_Clock while one is alive,
 * and from the system again after it is destroyed. Each fake is a local object, so its scope
 * bounds the replacement and it must exist before the first read. Sleeping moves the fake tick,
 * which lets waits be measured without real delay.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "tests/support/fake_clock.h"

namespace zv {
namespace {

// A caller as the program has them: waits on the tick, with unsigned wrap-safe arithmetic.
int32_t Wait_And_Measure(uint32_t ms) {
  const int32_t start = Get_Time_Mill();
  Sleep_Ms(ms);
  return Get_Time_Mill() - start;
}

TEST(Clock, An_Injected_Time_Reaches_The_Caller) {
  Fake_Clock clock;
  clock.Set_Tick(1000);
  clock.Set_Now(2024, 2, 29, 13, 14, 15, 160);
  EXPECT_EQ(Get_Time_Mill(), 1000);
  EXPECT_EQ(Local_Time_Mill(), 13 * 3600000 + 14 * 60000 + 15 * 1000 + 160);
  const auto now = Now_Local();
  EXPECT_EQ(now.year, 2024);
  EXPECT_EQ(now.month, 2);
  EXPECT_EQ(now.day, 29);
  EXPECT_EQ(now.weekday, 5);  // Thursday
  EXPECT_EQ(Wait_And_Measure(250), 250);
  EXPECT_EQ(clock.Slept_Ms(), 250u);
}

TEST(Clock, Fake_Tick_Wraps_And_Date_Rolls_Over) {
  Fake_Clock clock;
  clock.Set_Tick(0xFFFFFFF0u);
  clock.Set_Now(2023, 12, 31, 23, 59, 59, 990);
  // 0xFFFFFFF0 lies 16 below 2^32, so it reads as -16 in int32_t; 20 ms later the tick is 4.
  EXPECT_EQ(Get_Time_Mill(), -16);
  clock.Advance(20);
  EXPECT_EQ(Get_Time_Mill(), 4);
  const auto now = Now_Local();
  EXPECT_EQ(now.year, 2024);
  EXPECT_EQ(now.month, 1);
  EXPECT_EQ(now.day, 1);
  EXPECT_EQ(now.millisecond, 10);
  EXPECT_EQ(now.weekday, 2);  // Monday
}

TEST(Clock, Auto_Advance_Lets_A_Polling_Loop_End) {
  Fake_Clock clock;
  clock.Set_Auto_Advance(5);
  const int32_t start = Get_Time_Mill();
  int reads = 0;
  while (Get_Time_Mill() - start < 100) ++reads;
  // Each read adds 5 ms, so the 19th loop read is 95 past start and counted, while the 20th
  // reaches 100 and ends the loop.
  EXPECT_EQ(reads, 19);
}

TEST(Clock, The_System_Clock_Comes_Back) {
  { Fake_Clock clock; }
  const auto now = Now_Local();
  EXPECT_GE(now.year, 2020);
  EXPECT_GE(now.weekday, 1);
  EXPECT_LE(now.weekday, 7);
  const int32_t a = Get_Time_Mill();
  Sleep_Ms(2);
  EXPECT_GE(static_cast<int32_t>(Get_Time_Mill() - a), 2);
}

}  // namespace
}  // namespace zv
