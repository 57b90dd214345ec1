// Which form of the picture kernels runs. The processor is asked on every call: the answer is
// cached by the compiler's run time, and the library keeps no state of its own.
#include "kernels/kernel_paths.h"

namespace pelk {

const Kernel_Path& Best_Path() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  // The run time reports AVX2 only when the system also saves the wide registers.
  if (__builtin_cpu_supports("avx2")) return Avx2_Path;
  if (__builtin_cpu_supports("ssse3")) return Ssse3_Path;
#endif
  return Baseline_Path;
}

int Usable_Paths(const Kernel_Path* out[3]) {
  int n = 0;
  out[n++] = &Baseline_Path;
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("ssse3")) out[n++] = &Ssse3_Path;
  if (__builtin_cpu_supports("avx2")) out[n++] = &Avx2_Path;
#endif
  return n;
}

}  // namespace pelk
