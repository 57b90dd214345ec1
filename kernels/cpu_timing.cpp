// The processor's cycle counter and its clock rate. The monotonic clock stands in for the
// high-resolution performance counter: it counts nanoseconds, so its frequency is 10^9.
#include <stdint.h>
#include <time.h>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

#include "kernels/pelk_graphics.h"

namespace {

constexpr uint64_t kCounterFrequency = 1000000000u;

bool Read_Counter(uint64_t* now) {
  timespec ts;
  if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0) return false;
  *now = static_cast<uint64_t>(ts.tv_sec) * kCounterFrequency + static_cast<uint64_t>(ts.tv_nsec);
  return true;
}

}  // namespace

extern "C" {

uint64_t GetCycleCount(void) {
#if defined(__x86_64__) || defined(__i386__)
  return __rdtsc();
#else
  // No time-stamp counter to read: the monotonic clock's count is the nearest thing.
  uint64_t now = 0;
  Read_Counter(&now);
  return now;
#endif
}

float CPU_Speed(void) {
#if defined(__x86_64__) || defined(__i386__)
  timespec resolution;
  uint64_t t0 = 0;
  if (clock_getres(CLOCK_MONOTONIC, &resolution) != 0 || !Read_Counter(&t0)) return 0.0f;
  const uint64_t end = t0 + kCounterFrequency;
  const uint64_t c0 = __rdtsc();
  // A busy wait on purpose: sleeping would let the processor clock down mid-measurement.
  uint64_t now = t0;
  while (now < end) {
    if (!Read_Counter(&now)) return 0.0f;
  }
  const uint64_t c1 = __rdtsc();
  const double cycles =
      static_cast<double>(static_cast<int64_t>(c1)) - static_cast<double>(static_cast<int64_t>(c0));
  return static_cast<float>(cycles / 1000000.0);
#else
  return 0.0f;
#endif
}

}  // extern "C"
