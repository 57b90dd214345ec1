/*
 * Routes the tick, the local time and the waits through one replaceable clock. Current chooses
 * between the installed clock and the system one at the moment of the call, so a swap counts from
 * the next call on. The installed clock is not owned here and must live until another replaces it.
 */
#include "platform/clock.h"

#include <time.h>

#include <cerrno>

namespace zv {
namespace {

class System_Clock final : public Clock_Source {
 public:
  uint32_t Tick_Ms() override {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t ms =
        static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
    // Keeps the low 32 bits, so the tick goes from 4294967295 back to 0 after about 49.7 days.
    return static_cast<uint32_t>(ms);
  }

  Local_Date_Time Now() override {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return Local_Date_Time_Of(ts.tv_sec, static_cast<int>(ts.tv_nsec / 1000000));
  }

  void Sleep_Ms(uint32_t ms) override {
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // A signal ends nanosleep early with the unslept time in left, so the next round waits only
    // for the rest.
    while (nanosleep(&left, &left) == -1 && errno == EINTR) {
    }
  }
};

System_Clock g_system_clock;
Clock_Source* g_clock = nullptr;

Clock_Source& Current() { return g_clock ? *g_clock : g_system_clock; }

}  // namespace

Clock_Source* Set_Clock_Source(Clock_Source* clock) {
  Clock_Source* old = g_clock;
  g_clock = clock;
  return old;
}

Clock_Source& System_Clock_Source() { return g_system_clock; }

Local_Date_Time Local_Date_Time_Of(int64_t epoch_seconds, int millisecond) {
  const auto seconds = static_cast<time_t>(epoch_seconds);
  tm local{};
  localtime_r(&seconds, &local);
  Local_Date_Time when;
  when.year = local.tm_year + 1900;
  when.month = local.tm_mon + 1;
  when.day = local.tm_mday;
  when.hour = local.tm_hour;
  when.minute = local.tm_min;
  when.second = local.tm_sec > 59 ? 59 : local.tm_sec;
  when.millisecond = millisecond;
  when.weekday = local.tm_wday + 1;
  return when;
}

// Ticks from 2147483648 up come out negative, beginning at -2147483648.
int32_t Get_Time_Mill() { return static_cast<int32_t>(Current().Tick_Ms()); }

int32_t Local_Time_Mill() {
  const Local_Date_Time n = Current().Now();
  return n.hour * 3600000 + n.minute * 60000 + n.second * 1000 + n.millisecond;
}

Local_Date_Time Now_Local() { return Current().Now(); }

void Sleep_Ms(uint32_t ms) { Current().Sleep_Ms(ms); }

}  // namespace zv
