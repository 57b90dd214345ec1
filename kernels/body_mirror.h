#pragma once
// Mirror of every row in place (FlipImageRGB24).

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "kernels/body_common.h"

namespace pelk {
namespace {

inline void Swap_Pixels(uint8_t* l, uint8_t* r) {
  const uint8_t t0 = l[0], t1 = l[1], t2 = l[2];
  l[0] = r[0];
  l[1] = r[1];
  l[2] = r[2];
  r[0] = t0;
  r[1] = t1;
  r[2] = t2;
}

#if defined(__SSSE3__)
// Reversing 16 pixels (48 bytes, three registers) moves whole pixels across register borders:
// output register k takes bytes from at most two input registers, one shuffle each. The masks
// are worked out here from the pixel rule, not written by hand.
struct Reverse16_Masks {
  alignas(16) int8_t m[3][3][16];  // [output register][input register][byte]
};

constexpr Reverse16_Masks Make_Reverse16_Masks() {
  Reverse16_Masks k{};
  for (int out = 0; out < 3; ++out) {
    for (int in = 0; in < 3; ++in) {
      for (int j = 0; j < 16; ++j) {
        const int byte = out * 16 + j;
        const int from = 3 * (15 - byte / 3) + byte % 3;
        k.m[out][in][j] = static_cast<int8_t>(from / 16 == in ? from % 16 : -128);
      }
    }
  }
  return k;
}

constexpr Reverse16_Masks kReverse16 = Make_Reverse16_Masks();

inline __m128i Mask(const int8_t* m) { return _mm_load_si128(reinterpret_cast<const __m128i*>(m)); }

constexpr bool Mask_Used(int out, int in) {
  for (int j = 0; j < 16; ++j) {
    if (kReverse16.m[out][in][j] >= 0) return true;
  }
  return false;
}

// Which input registers feed which output register, checked against the masks.
static_assert(!Mask_Used(0, 0) && Mask_Used(0, 1) && Mask_Used(0, 2));
static_assert(Mask_Used(1, 0) && Mask_Used(1, 1) && Mask_Used(1, 2));
static_assert(Mask_Used(2, 0) && Mask_Used(2, 1) && !Mask_Used(2, 2));

inline __m128i Pick(__m128i in, int out, int from) {
  return _mm_shuffle_epi8(in, Mask(kReverse16.m[out][from]));
}

// out = the 16 pixels of in in reverse order.
inline void Reverse16(const __m128i in[3], __m128i out[3]) {
  out[0] = _mm_or_si128(Pick(in[1], 0, 1), Pick(in[2], 0, 2));
  out[1] = _mm_or_si128(_mm_or_si128(Pick(in[0], 1, 0), Pick(in[1], 1, 1)), Pick(in[2], 1, 2));
  out[2] = _mm_or_si128(Pick(in[0], 2, 0), Pick(in[1], 2, 1));
}
#endif

#if defined(__AVX2__)
// Two blocks of 16 pixels at once, one in each half of the registers: the shuffles stay within
// their halves, so the same masks serve both.
inline __m256i Pick(__m256i in, int out, int from) {
  return _mm256_shuffle_epi8(in, _mm256_broadcastsi128_si256(Mask(kReverse16.m[out][from])));
}

inline void Reverse16x2(const __m256i in[3], __m256i out[3]) {
  out[0] = _mm256_or_si256(Pick(in[1], 0, 1), Pick(in[2], 0, 2));
  out[1] =
      _mm256_or_si256(_mm256_or_si256(Pick(in[0], 1, 0), Pick(in[1], 1, 1)), Pick(in[2], 1, 2));
  out[2] = _mm256_or_si256(Pick(in[0], 2, 0), Pick(in[1], 2, 1));
}

// The 48-byte blocks at `low` and `high` as the two halves of three registers.
inline void Load48x2(const uint8_t* low, const uint8_t* high, __m256i v[3]) {
  for (int k = 0; k < 3; ++k) {
    v[k] = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(high + 16 * k),
                               reinterpret_cast<const __m128i*>(low + 16 * k));
  }
}

inline void Store48x2(uint8_t* low, uint8_t* high, const __m256i v[3]) {
  for (int k = 0; k < 3; ++k) {
    _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(high + 16 * k),
                         reinterpret_cast<__m128i*>(low + 16 * k), v[k]);
  }
}
#endif

#if defined(__SSSE3__)
// The row is walked in from both ends, and the processor's own prefetch follows the end walking
// backwards less well than a forward stream: the bytes of the row `ahead` that lie where this
// row is worked on are asked for meanwhile, so that row is in the cache when its turn comes.
inline void Prefetch_Ends(const uint8_t* ahead, size_t left, size_t right, size_t bytes) {
  for (size_t k = 0; k < bytes; k += 64) {
    _mm_prefetch(reinterpret_cast<const char*>(ahead + left + k), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(ahead + right + k), _MM_HINT_T0);
  }
}
#endif

// `ahead`: a later row of the picture, or this row itself for the last rows.
inline void Flip_Row(uint8_t* p, size_t width, [[maybe_unused]] const uint8_t* ahead) {
  size_t i = 0;
#if defined(__AVX2__)
  // Thirty-two pixels from each end: the left blocks at i and i + 16 trade places with the
  // right blocks at width - 16 - i and width - 32 - i, which is also how their halves line up.
  for (; 2 * (i + 32) <= width; i += 32) {
    Prefetch_Ends(ahead, 3 * i, 3 * (width - 32 - i), 96);
    uint8_t* l0 = p + 3 * i;
    uint8_t* l1 = p + 3 * (i + 16);
    uint8_t* r0 = p + 3 * (width - 16 - i);
    uint8_t* r1 = p + 3 * (width - 32 - i);
    __m256i lv[3], rv[3], lo[3], ro[3];
    Load48x2(l0, l1, lv);
    Load48x2(r0, r1, rv);
    Reverse16x2(lv, lo);
    Reverse16x2(rv, ro);
    Store48x2(l0, l1, ro);
    Store48x2(r0, r1, lo);
  }
#endif
#if defined(__SSSE3__)
  // Sixteen pixels from each end at a time while the two blocks stay apart.
  for (; 2 * (i + 16) <= width; i += 16) {
    Prefetch_Ends(ahead, 3 * i, 3 * (width - 16 - i), 48);
    uint8_t* l = p + 3 * i;
    uint8_t* r = p + 3 * (width - 16 - i);
    __m128i lv[3], rv[3], lo[3], ro[3];
    Load48(l, lv);
    Load48(r, rv);
    Reverse16(lv, lo);
    Reverse16(rv, ro);
    Store48(l, ro);
    Store48(r, lo);
  }
#endif
  for (; i < width / 2; ++i) Swap_Pixels(p + 3 * i, p + 3 * (width - 1 - i));
}

void FlipImageRGB24_Body(uint8_t* picture, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  const ptrdiff_t stride = Padded_Stride(width);
  // Two rows ahead: far enough for the cache to have the row in time, near enough to keep it.
  constexpr int32_t kAhead = 2;
  for (int32_t r = 0; r < height; ++r) {
    uint8_t* row = picture + stride * r;
    Flip_Row(row, static_cast<size_t>(width), r + kAhead < height ? row + kAhead * stride : row);
  }
}

}  // namespace
}  // namespace pelk
