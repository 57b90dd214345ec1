#pragma once
// Luminance-keyed copy of one picture onto another (LBlend).

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "kernels/body_common.h"

namespace pelk {
namespace {

inline uint32_t Luminance(const uint8_t* p) { return (81u * p[1] + 18u * p[2] + p[0]) / 100u; }

// The destination pixel is always stored, either with its own bytes or the source's: a store
// the compiler may make in vector form, where a conditional one stops it.
template <int Mode>
inline void Luma_Pixel(const uint8_t* p, uint8_t* q) {
  const uint32_t ys = Luminance(p);
  const uint32_t yd = Luminance(q);
  const bool take = Mode == 1 ? ys > yd + 30 : ys < yd + 30;
  const uint8_t b0 = take ? p[0] : q[0];
  const uint8_t b1 = take ? p[1] : q[1];
  const uint8_t b2 = take ? p[2] : q[2];
  q[0] = b0;
  q[1] = b1;
  q[2] = b2;
}

#if defined(__SSSE3__)
// Byte j of output register k takes byte (16k + j) / 3 of a register of 16 per-pixel values:
// one value per pixel spread over the pixel's three bytes.
struct Spread_Masks {
  alignas(16) int8_t m[3][16];
};

constexpr Spread_Masks Make_Spread_Masks() {
  Spread_Masks k{};
  for (int out = 0; out < 3; ++out) {
    for (int j = 0; j < 16; ++j) k.m[out][j] = static_cast<int8_t>((16 * out + j) / 3);
  }
  return k;
}

constexpr Spread_Masks kSpread = Make_Spread_Masks();

// x / 100 for 0 <= x <= 25500 (the largest weighted sum) as a 16-bit multiply-high and shift:
// 41944 / 2^22 exceeds 1/100 by so little that no quotient in that range moves.
inline __m128i Div100(__m128i x) {
  return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<int16_t>(41944))), 6);
}

// Luminances of 16 pixels (48 bytes) as two registers of eight 16-bit lanes. Each group of four
// pixels is moved to 4-byte lanes; one multiply-add gives blue + 81 green and 18 red per pixel,
// and a horizontal add joins the two.
inline void Luminance16(const __m128i v[3], __m128i& lo, __m128i& hi) {
  const __m128i widen = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i weights = _mm_setr_epi8(1, 81, 18, 0, 1, 81, 18, 0, 1, 81, 18, 0, 1, 81, 18, 0);
  const __m128i quads[4] = {v[0], _mm_alignr_epi8(v[1], v[0], 12), _mm_alignr_epi8(v[2], v[1], 8),
                            _mm_srli_si128(v[2], 4)};
  __m128i sums[4];
  for (int q = 0; q < 4; ++q)
    sums[q] = _mm_maddubs_epi16(_mm_shuffle_epi8(quads[q], widen), weights);
  lo = Div100(_mm_hadd_epi16(sums[0], sums[1]));
  hi = Div100(_mm_hadd_epi16(sums[2], sums[3]));
}

template <int Mode>
inline void Luma_Block16(const uint8_t* s, uint8_t* d) {
  __m128i sv[3], dv[3];
  Load48(s, sv);
  Load48(d, dv);
  __m128i ys_lo, ys_hi, yd_lo, yd_hi;
  Luminance16(sv, ys_lo, ys_hi);
  Luminance16(dv, yd_lo, yd_hi);
  const __m128i thirty = _mm_set1_epi16(30);
  yd_lo = _mm_add_epi16(yd_lo, thirty);
  yd_hi = _mm_add_epi16(yd_hi, thirty);
  const __m128i take_lo = Mode == 1 ? _mm_cmpgt_epi16(ys_lo, yd_lo) : _mm_cmpgt_epi16(yd_lo, ys_lo);
  const __m128i take_hi = Mode == 1 ? _mm_cmpgt_epi16(ys_hi, yd_hi) : _mm_cmpgt_epi16(yd_hi, ys_hi);
  const __m128i take = _mm_packs_epi16(take_lo, take_hi);
  __m128i out[3];
  for (int k = 0; k < 3; ++k) {
    const __m128i m =
        _mm_shuffle_epi8(take, _mm_load_si128(reinterpret_cast<const __m128i*>(kSpread.m[k])));
    out[k] = _mm_or_si128(_mm_and_si128(m, sv[k]), _mm_andnot_si128(m, dv[k]));
  }
  Store48(d, out);
}
#endif

#if defined(__AVX2__)
// The same steps on 32 pixels: pixels 0..15 in the low halves of the registers and 16..31 in
// the high halves, so that every shuffle, shift and add stays within its half.

inline __m256i Div100(__m256i x) {
  return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<int16_t>(41944))),
                           6);
}

inline void Luminance32(const __m256i v[3], __m256i& lo, __m256i& hi) {
  const __m256i widen = _mm256_broadcastsi128_si256(
      _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1));
  const __m256i weights = _mm256_broadcastsi128_si256(
      _mm_setr_epi8(1, 81, 18, 0, 1, 81, 18, 0, 1, 81, 18, 0, 1, 81, 18, 0));
  const __m256i quads[4] = {v[0], _mm256_alignr_epi8(v[1], v[0], 12),
                            _mm256_alignr_epi8(v[2], v[1], 8), _mm256_srli_si256(v[2], 4)};
  __m256i sums[4];
  for (int q = 0; q < 4; ++q) {
    sums[q] = _mm256_maddubs_epi16(_mm256_shuffle_epi8(quads[q], widen), weights);
  }
  lo = Div100(_mm256_hadd_epi16(sums[0], sums[1]));
  hi = Div100(_mm256_hadd_epi16(sums[2], sums[3]));
}

template <int Mode>
inline void Luma_Block32(const uint8_t* s, uint8_t* d) {
  __m256i sv[3], dv[3];
  Load96(s, sv);
  Load96(d, dv);
  __m256i ys_lo, ys_hi, yd_lo, yd_hi;
  Luminance32(sv, ys_lo, ys_hi);
  Luminance32(dv, yd_lo, yd_hi);
  const __m256i thirty = _mm256_set1_epi16(30);
  yd_lo = _mm256_add_epi16(yd_lo, thirty);
  yd_hi = _mm256_add_epi16(yd_hi, thirty);
  const __m256i take_lo =
      Mode == 1 ? _mm256_cmpgt_epi16(ys_lo, yd_lo) : _mm256_cmpgt_epi16(yd_lo, ys_lo);
  const __m256i take_hi =
      Mode == 1 ? _mm256_cmpgt_epi16(ys_hi, yd_hi) : _mm256_cmpgt_epi16(yd_hi, ys_hi);
  const __m256i take = _mm256_packs_epi16(take_lo, take_hi);
  __m256i out[3];
  for (int k = 0; k < 3; ++k) {
    const __m256i spread =
        _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(kSpread.m[k])));
    out[k] = _mm256_blendv_epi8(dv[k], sv[k], _mm256_shuffle_epi8(take, spread));
  }
  Store96(d, out);
}
#endif

#if defined(__AVX2__)
// The main form on 32 pixels, which keeps the luminance work inside the halves of the registers
// without the half-by-half loads and stores above. A 32-byte load 4 bytes before a group of 8
// pixels holds pixels 0..3 of the group in its low half and 4..7 in its high half, so one
// in-half shuffle puts each pixel in a 4-byte lane. The pictures are loaded and stored 32 bytes
// at a time, and the copy masks reach that order through two lane moves. The block reads 4 bytes
// after its 96 bytes; the caller keeps them within the row.

// After the luminance compare and the two packs, the mask register holds the masks of 4 pixels
// in each dword: groups 0, 2, 4, 6 (pixels 0..3, 8..11, 16..19, 24..27) in its low half and
// 1, 3, 5, 7 in its high half. Each half of an output register needs the masks of the 6 pixels
// its 16 bytes touch, which lie in two neighbouring groups. One swap of the halves and two dword
// unpacks give registers whose halves hold the groups below; a byte shuffle within each half
// then spreads them. The halves are only swapped once: a general permute across the halves
// costs several times an in-half shuffle on some processors.
//   U = groups 0 1 2 3 | 1 0 3 2        V = groups 4 5 6 7 | 5 4 7 6
// Output 0 takes U, output 1 the low half of U and the high half of V, output 2 V.
struct Block_Spread_Masks {
  alignas(32) int8_t m[3][32];
};

constexpr int kU_Groups[2][4] = {{0, 1, 2, 3}, {1, 0, 3, 2}};
constexpr int kV_Groups[2][4] = {{4, 5, 6, 7}, {5, 4, 7, 6}};

constexpr Block_Spread_Masks Make_Block_Spread_Masks() {
  Block_Spread_Masks k{};
  for (int out = 0; out < 3; ++out) {
    for (int h = 0; h < 2; ++h) {
      const bool from_v = out == 2 || (out == 1 && h == 1);
      const int* groups = from_v ? kV_Groups[h] : kU_Groups[h];
      for (int j = 0; j < 16; ++j) {
        const int pixel = (32 * out + 16 * h + j) / 3;
        int at = -1;
        for (int g = 0; g < 4; ++g) {
          if (groups[g] == pixel / 4) at = 4 * g + pixel % 4;
        }
        k.m[out][16 * h + j] = static_cast<int8_t>(at);
      }
    }
  }
  return k;
}

constexpr Block_Spread_Masks kBlock_Spread = Make_Block_Spread_Masks();

constexpr bool Every_Byte_Has_Its_Mask() {
  for (int out = 0; out < 3; ++out) {
    for (int j = 0; j < 32; ++j) {
      if (kBlock_Spread.m[out][j] < 0) return false;
    }
  }
  return true;
}
static_assert(Every_Byte_Has_Its_Mask());

// 100 x luminance of 8 pixels as dwords, pixels 0..3 in the low half and 4..7 in the high half.
// `v` holds the 4 pixels of each half either from its byte 0 or from its byte 4.
template <int Low_At, int High_At>
inline __m256i Weighted_Sums8(__m256i v) {
  const __m256i widen = _mm256_setr_epi8(
      Low_At + 0, Low_At + 1, Low_At + 2, -1, Low_At + 3, Low_At + 4, Low_At + 5, -1, Low_At + 6,
      Low_At + 7, Low_At + 8, -1, Low_At + 9, Low_At + 10, Low_At + 11, -1, High_At + 0,
      High_At + 1, High_At + 2, -1, High_At + 3, High_At + 4, High_At + 5, -1, High_At + 6,
      High_At + 7, High_At + 8, -1, High_At + 9, High_At + 10, High_At + 11, -1);
  const __m256i weights = _mm256_broadcastsi128_si256(
      _mm_setr_epi8(1, 81, 18, 0, 1, 81, 18, 0, 1, 81, 18, 0, 1, 81, 18, 0));
  return _mm256_maddubs_epi16(_mm256_shuffle_epi8(v, widen), weights);
}

// 100 x luminance of 32 pixels as words, times 41944 / 2^16: the luminance is that value / 64,
// truncated. Pixels 0..3, 8..11 | 4..7, 12..15 in `a` and 16..19, 24..27 | 20..23, 28..31 in
// `b`. The first group is loaded in two halves: a load reaching back before the block would meet
// the store of the block before it, which the processor cannot forward.
inline void Scaled_Luminance32(const uint8_t* p, __m256i& a, __m256i& b) {
  const auto at = [p](int offset) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + offset));
  };
  const __m256i first = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 12),
                                            reinterpret_cast<const __m128i*>(p));
  const __m256i scale = _mm256_set1_epi16(static_cast<int16_t>(41944));
  const __m256i ones = _mm256_set1_epi16(1);
  const auto pixel_sums = [&ones](__m256i x, __m256i y) {
    return _mm256_packs_epi32(_mm256_madd_epi16(x, ones), _mm256_madd_epi16(y, ones));
  };
  a = _mm256_mulhi_epu16(pixel_sums(Weighted_Sums8<0, 0>(first), Weighted_Sums8<4, 0>(at(20))),
                         scale);
  b = _mm256_mulhi_epu16(pixel_sums(Weighted_Sums8<4, 0>(at(44)), Weighted_Sums8<4, 0>(at(68))),
                         scale);
}

// Which pixels to copy, from the scaled luminances (at most 16320) of source and destination.
// With Y = A / 64 truncated, Ys > Yd + 30 exactly when As >= 64 x (Yd + 31), and Ys < Yd + 30
// exactly when As < 64 x (Yd + 30); 64 x Yd is Ad with its low 6 bits cleared.
template <int Mode>
inline __m256i Take(__m256i as, __m256i ad) {
  const __m256i floor = _mm256_and_si256(ad, _mm256_set1_epi16(~63));
  return Mode == 1 ? _mm256_cmpgt_epi16(as, _mm256_add_epi16(floor, _mm256_set1_epi16(64 * 31 - 1)))
                   : _mm256_cmpgt_epi16(_mm256_add_epi16(floor, _mm256_set1_epi16(64 * 30)), as);
}

template <int Mode>
inline void Luma_Block32_Wide(const uint8_t* s, uint8_t* d) {
  __m256i as_a, as_b, ad_a, ad_b;
  Scaled_Luminance32(s, as_a, as_b);
  Scaled_Luminance32(d, ad_a, ad_b);
  const __m256i take_a = Take<Mode>(as_a, ad_a);
  const __m256i take_b = Take<Mode>(as_b, ad_b);
  const __m256i take = _mm256_packs_epi16(take_a, take_b);
  const __m256i swapped = _mm256_permute2x128_si256(take, take, 0x01);
  const __m256i u = _mm256_unpacklo_epi32(take, swapped);
  const __m256i v = _mm256_unpackhi_epi32(take, swapped);
  const __m256i gathered[3] = {u, _mm256_blend_epi32(u, v, 0xF0), v};
  for (int k = 0; k < 3; ++k) {
    const __m256i m = _mm256_shuffle_epi8(
        gathered[k], _mm256_load_si256(reinterpret_cast<const __m256i*>(kBlock_Spread.m[k])));
    const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s) + k);
    const __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d) + k);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d) + k, _mm256_blendv_epi8(dv, sv, m));
  }
}
#endif

template <int Mode>
inline void Luma_Row(const uint8_t* s, uint8_t* d, size_t width) {
  size_t x = 0;
#if defined(__AVX2__)
  // The main blocks read 4 bytes past their end, which the last ones of a row do not have.
  for (; x + 34 <= width; x += 32) Luma_Block32_Wide<Mode>(s + 3 * x, d + 3 * x);
  for (; x + 32 <= width; x += 32) Luma_Block32<Mode>(s + 3 * x, d + 3 * x);
#endif
#if defined(__SSSE3__)
  for (; x + 16 <= width; x += 16) Luma_Block16<Mode>(s + 3 * x, d + 3 * x);
#endif
#pragma GCC ivdep
  for (; x < width; ++x) Luma_Pixel<Mode>(s + 3 * x, d + 3 * x);
}

template <int Mode>
inline void Luma_Row_In_Order(const uint8_t* s, uint8_t* d, size_t width) {
  for (size_t x = 0; x < width; ++x) Luma_Pixel<Mode>(s + 3 * x, d + 3 * x);
}

template <int Mode>
void Luma_Picture(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height) {
  const ptrdiff_t stride = Padded_Stride(width);
  const size_t span = static_cast<size_t>(stride) * (height - 1) + static_cast<size_t>(3) * width;
  const bool tangled = Tangled(dst, src, span);
  for (int32_t r = 0; r < height; ++r) {
    const ptrdiff_t off = stride * r;
    if (tangled) {
      Luma_Row_In_Order<Mode>(src + off, dst + off, static_cast<size_t>(width));
    } else {
      Luma_Row<Mode>(src + off, dst + off, static_cast<size_t>(width));
    }
  }
}

void LBlend_Body(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height, int32_t mode) {
  if (width <= 0 || height <= 0) return;
  if (mode == 1) {
    Luma_Picture<1>(src, dst, width, height);
  } else if (mode == 2) {
    Luma_Picture<2>(src, dst, width, height);
  }
}

}  // namespace
}  // namespace pelk
