#pragma once
// The clocks the program reads: the system millisecond tick (timeGetTime), the local date and
// time, and the waits built on them. Tests inject a clock; a fake clock's sleep advances it.

#include <cstdint>

namespace zv {

struct Local_Date_Time {
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
  int weekday = 0;  // 1 = Sunday ... 7 = Saturday, as the original's Weekday()
};

class Clock_Source {
 public:
  virtual ~Clock_Source() = default;
  // Milliseconds on a monotonic clock, modulo 2^32 (wraps like the original's tick).
  virtual uint32_t Tick_Ms() = 0;
  virtual Local_Date_Time Now() = 0;
  // Blocks the calling thread for about ms milliseconds.
  virtual void Sleep_Ms(uint32_t ms) = 0;
};

// Installs a clock; returns the one it replaces (nullptr for the system clock). nullptr puts the
// system clock back. Tests install tests/support/fake_clock.h, which does this for them.
Clock_Source* Set_Clock_Source(Clock_Source* clock);
// The real clock: CLOCK_MONOTONIC for the tick, the system's local time zone for Now().
Clock_Source& System_Clock_Source();

// A moment of the system's calendar clock (seconds since the epoch) as local date and time.
// A leap second shows as the last second of its minute: the original's clock never showed 60.
Local_Date_Time Local_Date_Time_Of(int64_t epoch_seconds, int millisecond = 0);

// timeGetTime: the millisecond tick as the signed 32-bit value the program computes with.
int32_t Get_Time_Mill();
// The local time of day in milliseconds since midnight.
int32_t Local_Time_Mill();
Local_Date_Time Now_Local();
void Sleep_Ms(uint32_t ms);

}  // namespace zv
