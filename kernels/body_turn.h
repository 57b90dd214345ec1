#pragma once
// Quarter turn and transpose into a second buffer (Rotate90).

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include "kernels/body_common.h"

namespace pelk {
namespace {

// The picture is walked in square tiles so that the rows read and the rows written by one tile
// stay in the cache together. A tile of 64 rows gives each destination row 192 bytes, three whole
// cache lines, so no line is left half written for the next tile to finish.
constexpr int32_t kTile = 64;

struct Turn {
  const uint8_t* src;
  uint8_t* dst;
  ptrdiff_t src_stride;
  ptrdiff_t dst_stride;
  int32_t width;
  int32_t height;
  bool quarter;  // flag 0: source row r lands in column height - 1 - r; else in column r
};

inline void Turn_Pixel(const Turn& t, int32_t r, int32_t x) {
  const int32_t column = t.quarter ? t.height - 1 - r : r;
  const uint8_t* s = t.src + t.src_stride * r + 3 * static_cast<ptrdiff_t>(x);
  uint8_t* d = t.dst + t.dst_stride * x + 3 * static_cast<ptrdiff_t>(column);
  d[0] = s[0];
  d[1] = s[1];
  d[2] = s[2];
}

#if defined(__SSSE3__)
// Four pixels of four source rows: each pixel is widened to 4 bytes, the 4 x 4 block of 32-bit
// lanes is transposed, and each column is narrowed back to 12 bytes of one destination row.
// Away from the edges the loads and stores are whole 16-byte moves. A load then reads 4 bytes
// of the next pixels of the same row. A store writes 4 bytes too many into the columns of the
// next two source rows (after the 12 bytes for the transpose, before them for the quarter turn);
// every destination row receives its columns in the order of the source rows, so those bytes
// are written again with their own pixels later in the same call.
inline void Turn_Block4(const Turn& t, int32_t r, int32_t x) {
  const __m128i widen = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const bool wide_load = x + 6 <= t.width;
  const bool wide_store = r + 6 <= t.height;
  __m128i narrow;
  if (t.quarter) {
    narrow = wide_store ? _mm_setr_epi8(-1, -1, -1, -1, 12, 13, 14, 8, 9, 10, 4, 5, 6, 0, 1, 2)
                        : _mm_setr_epi8(12, 13, 14, 8, 9, 10, 4, 5, 6, 0, 1, 2, -1, -1, -1, -1);
  } else {
    narrow = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  }
  const uint8_t* s = t.src + t.src_stride * r + 3 * static_cast<ptrdiff_t>(x);
  __m128i a[4];
  for (int k = 0; k < 4; ++k) {
    const uint8_t* row = s + t.src_stride * k;
    a[k] = _mm_shuffle_epi8(wide_load ? Load16(row) : Load12(row), widen);
  }
  const __m128i t0 = _mm_unpacklo_epi32(a[0], a[1]);
  const __m128i t1 = _mm_unpackhi_epi32(a[0], a[1]);
  const __m128i t2 = _mm_unpacklo_epi32(a[2], a[3]);
  const __m128i t3 = _mm_unpackhi_epi32(a[2], a[3]);
  const __m128i c[4] = {_mm_unpacklo_epi64(t0, t2), _mm_unpackhi_epi64(t0, t2),
                        _mm_unpacklo_epi64(t1, t3), _mm_unpackhi_epi64(t1, t3)};
  const int32_t column = t.quarter ? t.height - 4 - r : r;
  uint8_t* d = t.dst + t.dst_stride * x + 3 * static_cast<ptrdiff_t>(column);
  if (!wide_store) {
    for (int j = 0; j < 4; ++j) Store12(d + t.dst_stride * j, _mm_shuffle_epi8(c[j], narrow));
  } else if (t.quarter) {
    for (int j = 0; j < 4; ++j) Store16(d - 4 + t.dst_stride * j, _mm_shuffle_epi8(c[j], narrow));
  } else {
    for (int j = 0; j < 4; ++j) Store16(d + t.dst_stride * j, _mm_shuffle_epi8(c[j], narrow));
  }
}

#if defined(__AVX2__)
// Four pixels of eight source rows, rows r..r+3 in the low half of each register and r+4..r+7
// in the high half: the same widening and transposition run in both halves at once, and each
// half goes to its 12 bytes of the destination row as a 16-byte move of its own (a permutation
// across the halves costs more than the second store on some processor families). The 4 extra
// bytes of each move land in the columns of the next two source rows, which are written again
// later as with the 4-row blocks; the half written second covers those of the first.
inline void Turn_Block8(const Turn& t, int32_t r, int32_t x) {
  const __m256i widen = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 0, 1,
                                         2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  // Transpose: each half's 12 bytes first, the low half (rows r..r+3) at the row's start.
  // Quarter turn: each half's 12 bytes last, the high half (rows r+7..r+4) at the row's start.
  const __m256i narrow =
      t.quarter ? _mm256_setr_epi8(-1, -1, -1, -1, 12, 13, 14, 8, 9, 10, 4, 5, 6, 0, 1, 2, -1, -1,
                                   -1, -1, 12, 13, 14, 8, 9, 10, 4, 5, 6, 0, 1, 2)
                : _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2,
                                   4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const bool wide_load = x + 6 <= t.width;
  const uint8_t* s = t.src + t.src_stride * r + 3 * static_cast<ptrdiff_t>(x);
  __m256i a[4];
  for (int k = 0; k < 4; ++k) {
    const uint8_t* low = s + t.src_stride * k;
    const uint8_t* high = low + 4 * t.src_stride;
    const __m256i rows = wide_load ? _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(high),
                                                         reinterpret_cast<const __m128i*>(low))
                                   : _mm256_set_m128i(Load12(high), Load12(low));
    a[k] = _mm256_shuffle_epi8(rows, widen);
  }
  const __m256i t0 = _mm256_unpacklo_epi32(a[0], a[1]);
  const __m256i t1 = _mm256_unpackhi_epi32(a[0], a[1]);
  const __m256i t2 = _mm256_unpacklo_epi32(a[2], a[3]);
  const __m256i t3 = _mm256_unpackhi_epi32(a[2], a[3]);
  const __m256i c[4] = {_mm256_unpacklo_epi64(t0, t2), _mm256_unpackhi_epi64(t0, t2),
                        _mm256_unpacklo_epi64(t1, t3), _mm256_unpackhi_epi64(t1, t3)};
  const int32_t column = t.quarter ? t.height - 8 - r : r;
  uint8_t* d = t.dst + t.dst_stride * x + 3 * static_cast<ptrdiff_t>(column);
  for (int j = 0; j < 4; ++j) {
    const __m256i row = _mm256_shuffle_epi8(c[j], narrow);
    uint8_t* dj = d + t.dst_stride * j;
    if (t.quarter) {
      Store16(dj + 8, _mm256_castsi256_si128(row));
      Store16(dj - 4, _mm256_extracti128_si256(row, 1));
    } else {
      Store16(dj, _mm256_castsi256_si128(row));
      Store16(dj + 12, _mm256_extracti128_si256(row, 1));
    }
  }
}
#endif
#endif

inline void Turn_Tile(const Turn& t, int32_t r0, int32_t r1, int32_t x0, int32_t x1) {
  int32_t r = r0;
#if defined(__AVX2__)
  // Blocks of eight rows while their wide stores stay inside the destination rows.
  for (; r + 8 <= r1 && r + 11 <= t.height; r += 8) {
    int32_t x = x0;
    for (; x + 4 <= x1; x += 4) Turn_Block8(t, r, x);
    for (; x < x1; ++x) {
      for (int32_t k = 0; k < 8; ++k) Turn_Pixel(t, r + k, x);
    }
  }
#endif
#if defined(__SSSE3__)
  for (; r + 4 <= r1; r += 4) {
    int32_t x = x0;
    for (; x + 4 <= x1; x += 4) Turn_Block4(t, r, x);
    for (; x < x1; ++x) {
      for (int32_t k = 0; k < 4; ++k) Turn_Pixel(t, r + k, x);
    }
  }
#endif
  for (; r < r1; ++r) {
    for (int32_t x = x0; x < x1; ++x) Turn_Pixel(t, r, x);
  }
}

void Rotate90_Body(const uint8_t* src, uint8_t* dst, int32_t width, int32_t height, int32_t flag) {
  if (width <= 0 || height <= 0) return;
  const Turn t{src, dst, Padded_Stride(width), Padded_Stride(height), width, height, flag == 0};
  for (int32_t r0 = 0; r0 < height; r0 += kTile) {
    const int32_t r1 = height - r0 < kTile ? height : r0 + kTile;
    for (int32_t x0 = 0; x0 < width; x0 += kTile) {
      const int32_t x1 = width - x0 < kTile ? width : x0 + kTile;
      Turn_Tile(t, r0, r1, x0, x1);
    }
  }
}

}  // namespace
}  // namespace pelk
