#pragma once
// Cross-fade of two pictures (ABlend).

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "kernels/body_common.h"

namespace pelk {
namespace {

// For alpha 0 to 30 the weighted sum stays below 7651, so 16-bit lanes hold it and the
// division by 30 becomes a multiply-high. Each byte depends on its own two source bytes only,
// so a destination equal to a source is no loop-carried dependence.
inline void Blend_Run_Narrow(const uint8_t* a, uint8_t* d, const uint8_t* b, size_t n, uint16_t fa,
                             uint16_t fb) {
  size_t i = 0;
#if defined(__SSSE3__)
  // Bytes of the two sources interleaved in pairs meet the weights (alpha, 30 - alpha) in one
  // multiply-add; x / 30 for x <= 7650 is (x * 34953) >> 20.
  const int16_t weights = static_cast<int16_t>(fa | (fb << 8));
  const int16_t magic = static_cast<int16_t>(34953);
#if defined(__AVX2__)
  const __m256i w32 = _mm256_set1_epi16(weights);
  const __m256i m32 = _mm256_set1_epi16(magic);
  for (; i + 32 <= n; i += 32) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + i));
    const __m256i lo = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(va, vb), w32);
    const __m256i hi = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(va, vb), w32);
    const __m256i qlo = _mm256_srli_epi16(_mm256_mulhi_epu16(lo, m32), 4);
    const __m256i qhi = _mm256_srli_epi16(_mm256_mulhi_epu16(hi, m32), 4);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(qlo, qhi));
  }
#endif
  const __m128i w16 = _mm_set1_epi16(weights);
  const __m128i m16 = _mm_set1_epi16(magic);
  for (; i + 16 <= n; i += 16) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
    const __m128i lo = _mm_maddubs_epi16(_mm_unpacklo_epi8(va, vb), w16);
    const __m128i hi = _mm_maddubs_epi16(_mm_unpackhi_epi8(va, vb), w16);
    const __m128i qlo = _mm_srli_epi16(_mm_mulhi_epu16(lo, m16), 4);
    const __m128i qhi = _mm_srli_epi16(_mm_mulhi_epu16(hi, m16), 4);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(qlo, qhi));
  }
#endif
#pragma GCC ivdep
  for (; i < n; ++i) {
    const uint16_t sum = static_cast<uint16_t>(a[i] * fa + b[i] * fb);
    d[i] = static_cast<uint8_t>(sum / 30);
  }
}

// Any other alpha: the sum wraps as 32-bit signed arithmetic does, the quotient truncates
// toward zero and its low byte is kept.
inline uint8_t Blend_Byte_Wide(uint8_t a, uint8_t b, uint32_t fa, uint32_t fb) {
  const int32_t sum = static_cast<int32_t>(a * fa + b * fb);
  return static_cast<uint8_t>(sum / 30);
}

inline void Blend_Run_Wide(const uint8_t* a, uint8_t* d, const uint8_t* b, size_t n, uint32_t fa,
                           uint32_t fb) {
#pragma GCC ivdep
  for (size_t i = 0; i < n; ++i) d[i] = Blend_Byte_Wide(a[i], b[i], fa, fb);
}

inline void Blend_Run_In_Order(const uint8_t* a, uint8_t* d, const uint8_t* b, size_t n,
                               uint32_t fa, uint32_t fb) {
  for (size_t i = 0; i < n; ++i) d[i] = Blend_Byte_Wide(a[i], b[i], fa, fb);
}

void ABlend_Body(const uint8_t* first, uint8_t* dst, const uint8_t* second, int32_t width,
                 int32_t height, int32_t alpha) {
  if (width <= 0 || height <= 0) return;
  const ptrdiff_t stride = Padded_Stride(width);
  const size_t row = static_cast<size_t>(3) * width;
  const size_t span = static_cast<size_t>(stride) * (height - 1) + row;
  const bool tangled = Tangled(dst, first, span) || Tangled(dst, second, span);
  // Without padding the rows are one run, which suits narrow pictures better.
  size_t run = row;
  int32_t runs = height;
  if (static_cast<size_t>(stride) == row) {
    run = span;
    runs = 1;
  }
  const uint32_t fa = static_cast<uint32_t>(alpha);
  const uint32_t fb = 30u - fa;
  for (int32_t r = 0; r < runs; ++r) {
    const ptrdiff_t off = stride * r;
    if (tangled) {
      Blend_Run_In_Order(first + off, dst + off, second + off, run, fa, fb);
    } else if (alpha >= 0 && alpha <= 30) {
      Blend_Run_Narrow(first + off, dst + off, second + off, run, static_cast<uint16_t>(fa),
                       static_cast<uint16_t>(fb));
    } else {
      Blend_Run_Wide(first + off, dst + off, second + off, run, fa, fb);
    }
  }
}

}  // namespace
}  // namespace pelk
