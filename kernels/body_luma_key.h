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
// The main form on 32 pixels (96 bytes), which needs no shuffle to find the luminances. For a
// 32-byte part of the block at offset o, a multiply-add on the bytes at o and another on the
// bytes at o + 2 give, added word by word, word k the weighted sum of bytes o + 2k .. o + 2k + 3
// under weights that follow the 3-byte period of the pixels: every pixel starting at o + 2k or
// o + 2k + 1 has its whole sum there, and the words where no pixel starts get weight 0. Each
// pixel's copy mask so lies within a byte of the pixel's own place, and an output half needs
// only its own 16 bytes of the masks and the byte before them: one move of the halves, one byte
// alignment and one in-half byte shuffle spread them. The block reads 2 bytes after its
// 96 bytes; the caller keeps them within the row.

// Byte weights for the part at `o` (the first load) and at o + 2 (the second), by the word's
// place: a pixel starting at the word (blue, green | red, next blue) or one byte after it
// (last red, blue | green, red).
struct Period_Weights {
  alignas(32) int8_t at[3][2][32];
};

constexpr Period_Weights Make_Period_Weights() {
  Period_Weights w{};
  for (int part = 0; part < 3; ++part) {
    for (int k = 0; k < 16; ++k) {
      const int start = 32 * part + 2 * k;
      int8_t* first = &w.at[part][0][2 * k];
      int8_t* second = &w.at[part][1][2 * k];
      if (start % 3 == 0) {
        first[0] = 1, first[1] = 81, second[0] = 18, second[1] = 0;
      } else if (start % 3 == 2) {
        first[0] = 0, first[1] = 1, second[0] = 81, second[1] = 18;
      }
    }
  }
  return w;
}

constexpr Period_Weights kPeriod_Weights = Make_Period_Weights();

// Every pixel of the block is summed whole in exactly one word, with its own weights only.
constexpr bool Each_Pixel_Summed_Once() {
  int summed[32] = {};
  for (int part = 0; part < 3; ++part) {
    for (int k = 0; k < 16; ++k) {
      const int at = 32 * part + 2 * k;
      const int8_t w[4] = {
          kPeriod_Weights.at[part][0][2 * k], kPeriod_Weights.at[part][0][2 * k + 1],
          kPeriod_Weights.at[part][1][2 * k], kPeriod_Weights.at[part][1][2 * k + 1]};
      if (w[0] == 0 && w[1] == 0 && w[2] == 0 && w[3] == 0) continue;
      const int pixel = (at + 1) / 3;
      for (int b = 0; b < 4; ++b) {
        const int byte = at + b;
        const int want = byte / 3 != pixel ? 0 : byte % 3 == 0 ? 1 : byte % 3 == 1 ? 81 : 18;
        if (w[b] != want) return false;
      }
      if (pixel >= 32) return false;
      ++summed[pixel];
    }
  }
  for (int p = 0; p < 32; ++p) {
    if (summed[p] != 1) return false;
  }
  return true;
}
static_assert(Each_Pixel_Summed_Once());

// Byte j of output part k takes, from the masks aligned to start one byte before its half, a
// byte of the word that holds its pixel: that word covers the even byte at or just before the
// pixel's start, and its later byte is taken unless it lies past the window.
struct Window_Spread_Masks {
  alignas(32) int8_t m[3][32];
};

constexpr Window_Spread_Masks Make_Window_Spread_Masks() {
  Window_Spread_Masks k{};
  for (int part = 0; part < 3; ++part) {
    for (int h = 0; h < 2; ++h) {
      const int window = 32 * part + 16 * h - 1;
      for (int j = 0; j < 16; ++j) {
        const int start = 3 * ((32 * part + 16 * h + j) / 3);
        const int even = start - start % 2;
        const int at = even + 1 <= window + 15 ? even + 1 : even;
        k.m[part][16 * h + j] = static_cast<int8_t>(at - window);
      }
    }
  }
  return k;
}

constexpr Window_Spread_Masks kWindow_Spread = Make_Window_Spread_Masks();

constexpr bool Every_Mask_Is_In_Its_Window() {
  for (int part = 0; part < 3; ++part) {
    for (int j = 0; j < 32; ++j) {
      if (kWindow_Spread.m[part][j] < 0 || kWindow_Spread.m[part][j] > 15) return false;
    }
  }
  return true;
}
static_assert(Every_Mask_Is_In_Its_Window());

// The weights of one part. The first is loaded once and held in a register for both pictures,
// where the compiler would otherwise read it from memory again for its second use; the second
// is left to the compiler, as holding both crowds the registers and measured slower.
struct Part_Weights {
  __m256i first, second;
};

template <int Part>
inline Part_Weights Load_Part_Weights() {
  Part_Weights w{_mm256_load_si256(reinterpret_cast<const __m256i*>(kPeriod_Weights.at[Part][0])),
                 _mm256_load_si256(reinterpret_cast<const __m256i*>(kPeriod_Weights.at[Part][1]))};
  __asm__("" : "+x"(w.first));
  return w;
}

// 100 x luminance x 41944 / 2^16 per pixel word of the part whose bytes are `first`, with
// `second` the bytes 2 further on: the luminance is that value / 64, truncated.
inline __m256i Scaled_Luminance_Part(__m256i first, __m256i second, const Part_Weights& w) {
  const __m256i sums = _mm256_add_epi16(_mm256_maddubs_epi16(first, w.first),
                                        _mm256_maddubs_epi16(second, w.second));
  return _mm256_mulhi_epu16(sums, _mm256_set1_epi16(static_cast<int16_t>(41944)));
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

// Copy masks of one 32-byte part from its bytes in both pictures (`s`, `d`) and the bytes 2
// further on.
template <int Mode, int Index>
inline __m256i Take_Part(__m256i s, __m256i s2, __m256i d, __m256i d2) {
  const Part_Weights w = Load_Part_Weights<Index>();
  return Take<Mode>(Scaled_Luminance_Part(s, s2, w), Scaled_Luminance_Part(d, d2, w));
}

// The masks of each output part, from those of its own part and of the part before it.
template <int Index>
inline __m256i Spread_Part(__m256i take, __m256i before_take) {
  const __m256i before = Index == 0 ? _mm256_permute2x128_si256(take, take, 0x08)
                                    : _mm256_permute2x128_si256(before_take, take, 0x21);
  return _mm256_shuffle_epi8(
      _mm256_alignr_epi8(take, before, 15),
      _mm256_load_si256(reinterpret_cast<const __m256i*>(kWindow_Spread.m[Index])));
}

template <int Mode>
inline void Luma_Block32_Wide(const uint8_t* s, uint8_t* d) {
  const auto at = [](const uint8_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  };
  const __m256i s0 = at(s), s1 = at(s + 32), s2 = at(s + 64);
  const __m256i d0 = at(d), d1 = at(d + 32), d2 = at(d + 64);
  const __m256i t0 = Take_Part<Mode, 0>(s0, at(s + 2), d0, at(d + 2));
  const __m256i t1 = Take_Part<Mode, 1>(s1, at(s + 34), d1, at(d + 34));
  const __m256i t2 = Take_Part<Mode, 2>(s2, at(s + 66), d2, at(d + 66));
  __m256i* out = reinterpret_cast<__m256i*>(d);
  _mm256_storeu_si256(out, _mm256_blendv_epi8(d0, s0, Spread_Part<0>(t0, t0)));
  _mm256_storeu_si256(out + 1, _mm256_blendv_epi8(d1, s1, Spread_Part<1>(t1, t0)));
  _mm256_storeu_si256(out + 2, _mm256_blendv_epi8(d2, s2, Spread_Part<2>(t2, t1)));
}
#endif

template <int Mode>
inline void Luma_Row(const uint8_t* s, uint8_t* d, size_t width) {
  size_t x = 0;
#if defined(__AVX2__)
  // The main blocks read 2 bytes past their end, which the last ones of a row do not have.
  for (; x + 33 <= width; x += 32) Luma_Block32_Wide<Mode>(s + 3 * x, d + 3 * x);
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
