// The waits, on the fake clock: they wait as long as asked, across the tick's wrap, and handle
// the program's pending events only when asked to.
#include "core/waits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include "tests/support/fake_clock.h"

namespace zv {
namespace {

// Posts an event handler that runs only when someone handles the pending events.
struct Pending_Handler {
  Pending_Handler() {
    QTimer::singleShot(0, QCoreApplication::instance(), [this] { ran = true; });
  }
  ~Pending_Handler() { QCoreApplication::processEvents(); }
  bool ran = false;
};

TEST(Waits_Test, NothingOrLessReturnsAtOnce) {
  Fake_Clock clock;
  Do_Sleep(0, true);
  Do_Sleep(-5, false);
  EXPECT_EQ(clock.Slept_Ms(), 0u);
}

TEST(Waits_Test, WithoutPumpingItSleepsTheTimeAndHandlesNoEvent) {
  struct Case {
    uint32_t start_tick;
    int32_t ms;
  };
  // The second starts just before the tick wraps: the wait neither hangs nor ends early.
  for (const Case c : {Case{1000, 100}, Case{0xFFFFFFC0u, 100}, Case{5, 95}}) {
    Fake_Clock clock;
    clock.Set_Tick(c.start_tick);
    Pending_Handler handler;
    Do_Sleep(c.ms, false);
    EXPECT_GE(clock.Slept_Ms(), static_cast<uint64_t>(c.ms));
    EXPECT_LT(clock.Slept_Ms(), static_cast<uint64_t>(c.ms) + 10);
    EXPECT_FALSE(handler.ran);
  }
}

TEST(Waits_Test, WithPumpingOtherHandlersRunDuringTheWait) {
  Fake_Clock clock;
  Pending_Handler handler;
  Do_Sleep(500, true);
  EXPECT_TRUE(handler.ran);
  EXPECT_GE(clock.Slept_Ms(), 500u);
  EXPECT_LT(clock.Slept_Ms(), 503u);
}

TEST(Waits_Test, FlushHandlesEventsAfterAboutASecond) {
  Fake_Clock clock;
  Pending_Handler handler;
  Flush_DV_events();
  EXPECT_TRUE(handler.ran);
  EXPECT_EQ(clock.Slept_Ms(), 1000u);
}

}  // namespace
}  // namespace zv
