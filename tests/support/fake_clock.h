#pragma once
// A clock for tests: the tick and the local date-time stand still until the test moves them,
// and a Sleep_Ms moves both forward instead of waiting. Installed for its lifetime.
//
//   Fake_Clock clock;                        // tick 0, 2024-05-18 10:00:00.000
//   clock.Set_Tick(0xFFFFFFF0u);             // just before the wrap
//   clock.Set_Now(2024, 5, 18, 23, 59, 59);  // weekday follows from the date
//   clock.Advance(20);                       // tick wraps, the date rolls over

#include <cstdint>

#include "platform/clock.h"

namespace zv {

class Fake_Clock final : public Clock_Source {
 public:
  Fake_Clock();
  ~Fake_Clock() override;
  Fake_Clock(const Fake_Clock&) = delete;
  Fake_Clock& operator=(const Fake_Clock&) = delete;

  void Set_Tick(uint32_t tick) { tick_ = tick; }
  void Set_Now(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
               int millisecond = 0);
  // Moves the tick and the date-time forward together.
  void Advance(uint32_t ms);
  // The total of every Sleep_Ms asked of this clock.
  uint64_t Slept_Ms() const { return slept_; }
  // When set, each Tick_Ms read also moves the clock on by this many milliseconds, for code
  // that polls the tick in a loop without sleeping.
  void Set_Auto_Advance(uint32_t ms_per_read) { auto_advance_ = ms_per_read; }

  uint32_t Tick_Ms() override;
  Local_Date_Time Now() override { return now_; }
  void Sleep_Ms(uint32_t ms) override;

 private:
  uint32_t tick_ = 0;
  uint32_t auto_advance_ = 0;
  uint64_t slept_ = 0;
  Local_Date_Time now_;
  Clock_Source* previous_ = nullptr;
};

}  // namespace zv
