#pragma once
// The seven picture kernels exist once per instruction set: a baseline every x86-64 (and any
// other) processor runs, and faster forms for processors with SSSE3 or AVX2. All forms give the
// same bytes; the exports pick the fastest one the processor runs on each call, and the tests hold
// every form that runs here against a plain reference.

#include <stdint.h>

namespace pelk {

struct Kernel_Path {
  const char* name;
  void (*ABlend)(const uint8_t* first_source, uint8_t* destination, const uint8_t* second_source,
                 int32_t width, int32_t height, int32_t alpha);
  void (*LBlend)(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                 int32_t mode);
  void (*FlipImageRGB24)(uint8_t* picture, int32_t width, int32_t height);
  void (*Rotate90)(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                   int32_t flag);
  // The line-doubling kernels write no row outside the picture, whatever the counts.
  void (*deinterlaceFrame2)(const uint8_t* source, uint8_t* destination, int32_t width,
                            int32_t lines, int32_t field);
  void (*deinterlaceFrame)(uint8_t* picture, int32_t width, int32_t pairs, int32_t field);
  void (*linedouble)(uint8_t* picture, int32_t width, int32_t lines);
};

extern const Kernel_Path Baseline_Path;
#if defined(__x86_64__) || defined(__i386__)
extern const Kernel_Path Ssse3_Path;
extern const Kernel_Path Avx2_Path;
#endif

// The fastest form this processor runs.
const Kernel_Path& Best_Path();

// Every form this processor runs, the baseline first; returns how many (at most 3).
int Usable_Paths(const Kernel_Path* out[3]);

}  // namespace pelk
