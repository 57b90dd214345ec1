#pragma once
// The three line-doubling kernels (deinterlaceFrame2, deinterlaceFrame, linedouble). They copy
// whole rows of exactly 3 x width bytes. The steps and counters are those the callers rely on;
// in addition no step reads or writes a row outside the picture, so an odd, tiny, zero or
// negative count clips the last step instead of writing one row past the end.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "kernels/body_common.h"

namespace pelk {
namespace {

// One row read once and written to one or two rows that do not overlap it. The C library's copy
// is tuned for large blocks; for rows of a few kilobytes a plain vector loop is faster, and it
// reads the source row once for both copies.
inline void Copy_Row(const uint8_t* s, uint8_t* d, uint8_t* d2, size_t length) {
  size_t i = 0;
#if defined(__AVX2__)
  for (; i + 128 <= length; i += 128) {
    __m256i v[4];
    for (int k = 0; k < 4; ++k) {
      v[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i) + k);
    }
    for (int k = 0; k < 4; ++k) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i) + k, v[k]);
    if (d2 != nullptr) {
      for (int k = 0; k < 4; ++k) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d2 + i) + k, v[k]);
    }
  }
#endif
#if defined(__SSE2__)
  for (; i + 16 <= length; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
    if (d2 != nullptr) _mm_storeu_si128(reinterpret_cast<__m128i*>(d2 + i), v);
  }
#endif
  memcpy(d + i, s + i, length - i);
  if (d2 != nullptr) memcpy(d2 + i, s + i, length - i);
}

inline const uint8_t* Row(const uint8_t* base, int64_t row, size_t length) {
  return base + row * static_cast<ptrdiff_t>(length);
}

inline uint8_t* Row(uint8_t* base, int64_t row, size_t length) {
  return base + row * static_cast<ptrdiff_t>(length);
}

void deinterlaceFrame2_Body(const uint8_t* source, uint8_t* destination, int32_t width,
                            int32_t lines, int32_t field) {
  if (width <= 0 || lines <= 0) return;
  const size_t length = static_cast<size_t>(3) * width;
  // Buffers that overlap at an offset get the row-by-row order of plain block copies.
  const bool tangled = Tangled(destination, source, length * static_cast<size_t>(lines));
  // Field 2 starts at row 1 with the counter two lower; the first step is always made and the
  // steps go on while the counter stays above 0.
  int64_t row = field == 2 ? 1 : 0;
  int64_t counter = field == 2 ? static_cast<int64_t>(lines) - 2 : lines;
  do {
    if (row >= lines) break;
    const uint8_t* from = Row(source, row, length);
    uint8_t* onto = Row(destination, row, length);
    uint8_t* below = row + 1 < lines ? Row(destination, row + 1, length) : nullptr;
    if (tangled) {
      memmove(onto, from, length);
      if (below != nullptr) memmove(below, from, length);
    } else if (onto == from) {
      // The same buffer: the row is in place already.
      if (below != nullptr) Copy_Row(from, below, nullptr, length);
    } else {
      Copy_Row(from, onto, below, length);
    }
    row += 2;
    counter -= 2;
  } while (counter > 0);
}

void deinterlaceFrame_Body(uint8_t* picture, int32_t width, int32_t pairs, int32_t field) {
  if (width <= 0 || pairs <= 0) return;
  const size_t length = static_cast<size_t>(3) * width;
  if (field == 1) {
    // Row 2k+1 onto row 2k+2: one step fewer than pairs, so the last row is never written.
    for (int64_t k = 0; k < static_cast<int64_t>(pairs) - 1; ++k) {
      Copy_Row(Row(picture, 2 * k + 1, length), Row(picture, 2 * k + 2, length), nullptr, length);
    }
  } else {
    for (int64_t k = 0; k < pairs; ++k) {
      Copy_Row(Row(picture, 2 * k, length), Row(picture, 2 * k + 1, length), nullptr, length);
    }
  }
}

void linedouble_Body(uint8_t* picture, int32_t width, int32_t lines) {
  if (width <= 0 || lines <= 0) return;
  const size_t length = static_cast<size_t>(3) * width;
  for (int64_t k = 0; 2 * k + 1 < lines; ++k) {
    Copy_Row(Row(picture, 2 * k, length), Row(picture, 2 * k + 1, length), nullptr, length);
  }
}

}  // namespace
}  // namespace pelk
