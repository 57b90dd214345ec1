#pragma once
// What the kernel bodies share: strides, overlap tests and exact-size vector moves. Like every
// body file this has internal linkage only (see kernels/kernel_bodies.h).

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace pelk {
namespace {

// Rows of the blends, the mirror and the quarter turn are padded to a multiple of 4 bytes.
inline ptrdiff_t Padded_Stride(int32_t width) {
  return (static_cast<ptrdiff_t>(3) * width + 3) & ~static_cast<ptrdiff_t>(3);
}

// Whether the byte ranges [a, a + n) and [b, b + n) share a byte.
inline bool Overlaps(const uint8_t* a, const uint8_t* b, size_t n) {
  const uintptr_t ua = reinterpret_cast<uintptr_t>(a);
  const uintptr_t ub = reinterpret_cast<uintptr_t>(b);
  return ua < ub + n && ub < ua + n;
}

// A destination that is one of the sources is fine for a kernel that reads each pixel before
// writing it; a destination that overlaps a source at an offset makes the result depend on the
// order of the bytes, so such calls take the loops that keep the plain order.
inline bool Tangled(const uint8_t* destination, const uint8_t* source, size_t span) {
  return destination != source && Overlaps(destination, source, span);
}

#if defined(__SSSE3__)
inline void Load48(const uint8_t* p, __m128i v[3]) {
  for (int i = 0; i < 3; ++i) v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
}

inline void Store48(uint8_t* p, const __m128i v[3]) {
  for (int i = 0; i < 3; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + 16 * i), v[i]);
}

// Exactly 12 bytes, so neither end of a row nor its padding is touched.
inline __m128i Load12(const uint8_t* p) {
  uint32_t tail;
  memcpy(&tail, p + 8, 4);
  return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)),
                            _mm_cvtsi32_si128(static_cast<int>(tail)));
}

inline void Store12(uint8_t* p, __m128i v) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
  const uint32_t tail = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
  memcpy(p + 8, &tail, 4);
}

inline __m128i Load16(const uint8_t* p) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

inline void Store16(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
#endif

#if defined(__AVX2__)
inline void Load96(const uint8_t* p, __m256i v[3]) {
  for (int i = 0; i < 3; ++i) {
    v[i] = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + 48 + 16 * i),
                               reinterpret_cast<const __m128i*>(p + 16 * i));
  }
}

inline void Store96(uint8_t* p, const __m256i v[3]) {
  for (int i = 0; i < 3; ++i) {
    _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(p + 48 + 16 * i),
                         reinterpret_cast<__m128i*>(p + 16 * i), v[i]);
  }
}
#endif

}  // namespace
}  // namespace pelk
