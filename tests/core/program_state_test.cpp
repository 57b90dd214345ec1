/*
 * Checks the uptime text, which depends on the global start tick and the current one, and the
 * fixed build texts.
 */
#include "core/program_state.h"

#include <gtest/gtest.h>

#include "tests/support/fake_clock.h"

namespace zv {
namespace {

TEST(Program_State, Uptime_Text_From_The_Start_Up_Tick) {
  Fake_Clock clock;
  // The global outlives this test, so its value is put back after the table.
  const int32_t saved = g_Init_Mill;
  struct Case {
    uint32_t init, now;
    const char* text;
  } cases[] = {
      {1000, 1004, " 00:00,00"},
      {1000, 66'432, " 01:05,43"},
      {0, 25u * 3'600'000 + 10 * 60'000, " 1:10:00,00"},  // modulo a day
      {0xFFFFFF00u, 65'432 - 256, " 01:05,43"},           // across the tick's wrap
  };
  // The difference is taken modulo 2^32: from -256 to 65176 is 65432 ms.
  for (const auto& c : cases) {
    g_Init_Mill = static_cast<int32_t>(c.init);
    clock.Set_Tick(c.now);
    EXPECT_EQ(Program_Uptime_String(), c.text) << c.init << " " << c.now;
  }
  g_Init_Mill = saved;
}

TEST(Program_State, Build_Identification) {
  EXPECT_EQ(Version_Text(), "5.1.13");
  EXPECT_STREQ(Build_Date, "2017-06-20 17:30");
  EXPECT_STREQ(Program_Title, "Zevarine HDMI");
}

}  // namespace
}  // namespace zv
