/*
 * Keeps a tick and a local date-time that move only on request, and serves them as the clock
 * source from construction to destruction. Date arithmetic goes through a millisecond time point
 * and back, so carries and the weekday come from the calendar. Advance moves both values, while
 * Set_Now changes the date-time alone.
 */
#include "tests/support/fake_clock.h"

#include <chrono>

namespace zv {
namespace {

using namespace std::chrono;

Local_Date_Time From_Time_Point(sys_time<milliseconds> t) {
  const auto day = floor<days>(t);
  const year_month_day ymd{day};
  const hh_mm_ss<milliseconds> hms{t - day};
  Local_Date_Time out;
  out.year = static_cast<int>(ymd.year());
  out.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  out.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  out.hour = static_cast<int>(hms.hours().count());
  out.minute = static_cast<int>(hms.minutes().count());
  out.second = static_cast<int>(hms.seconds().count());
  out.millisecond = static_cast<int>(hms.subseconds().count());
  // c_encoding counts Sunday as 0, so the field runs from 1 for Sunday to 7 for Saturday:
  // 2024-05-18 gives 7.
  out.weekday = static_cast<int>(weekday{day}.c_encoding()) + 1;
  return out;
}

sys_time<milliseconds> To_Time_Point(const Local_Date_Time& n) {
  const sys_days day{year{n.year} / month{static_cast<unsigned>(n.month)} /
                     std::chrono::day{static_cast<unsigned>(n.day)}};
  return day + hours{n.hour} + minutes{n.minute} + seconds{n.second} + milliseconds{n.millisecond};
}

}  // namespace

Fake_Clock::Fake_Clock() {
  Set_Now(2024, 5, 18, 10, 0, 0);
  previous_ = Set_Clock_Source(this);
}

// Nested clocks must go in reverse order of construction, since each puts back the source it
// found.
Fake_Clock::~Fake_Clock() { Set_Clock_Source(previous_); }

void Fake_Clock::Set_Now(int year, int month, int day, int hour, int minute, int second,
                         int millisecond) {
  Local_Date_Time n;
  n.year = year, n.month = month, n.day = day;
  n.hour = hour, n.minute = minute, n.second = second, n.millisecond = millisecond;
  // The round trip sets the weekday, which n lacks, and carries an overlong time: 23:59:60 becomes
  // 00:00:00 the next day.
  now_ = From_Time_Point(To_Time_Point(n));
}

void Fake_Clock::Advance(uint32_t ms) {
  tick_ += ms;  // wraps modulo 2^32 like the real tick
  now_ = From_Time_Point(To_Time_Point(now_) + milliseconds{ms});
}

uint32_t Fake_Clock::Tick_Ms() {
  // Taken before the automatic step: from tick 0 with a step of 5, successive reads give 0, 5, 10.
  const uint32_t t = tick_;
  if (auto_advance_) Advance(auto_advance_);
  return t;
}

void Fake_Clock::Sleep_Ms(uint32_t ms) {
  slept_ += ms;
  Advance(ms);
}

}  // namespace zv
