#pragma once
// The exports of libPelkGraphics.so: 24-bit picture kernels and processor timing, with C linkage.
// Pixels are 3 bytes in the order blue, green, red; row 0 lies at the lowest address. The blends,
// the mirror and the quarter turn use rows padded to a multiple of 4 bytes; the line-doubling
// kernels use rows of exactly 3 x width bytes. All memory belongs to the caller. The seven picture
// kernels return 1.

#include <stdint.h>

#if defined(PELK_BUILDING_LIBRARY)
#define PELK_EXPORT __attribute__((visibility("default")))
#else
#define PELK_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// Cross-fade: destination = (first x alpha + second x (30 - alpha)) / 30, byte by byte. The
// destination may be either source.
PELK_EXPORT int16_t ABlend(const uint8_t* first_source, uint8_t* destination,
                           const uint8_t* second_source, int32_t width, int32_t height,
                           int32_t alpha);
// A 64-byte block from the C heap holding the release text; the caller gives it back with free().
PELK_EXPORT char* BlendVersion(void);
// The processor's clock rate in MHz, measured over one second; 0 without the counters it needs.
PELK_EXPORT float CPU_Speed(void);
// Mirrors every row in place.
PELK_EXPORT int16_t FlipImageRGB24(uint8_t* picture, int32_t width, int32_t height);
// The processor's time-stamp counter.
PELK_EXPORT uint64_t GetCycleCount(void);
// Copies a source pixel over the destination pixel by their luminances: mode 1 when the
// source is brighter by more than 30, mode 2 when it is not brighter by 30 or more.
PELK_EXPORT int16_t LBlend(const uint8_t* source, uint8_t* destination, int32_t width,
                           int32_t height, int32_t mode);
// Quarter turn (flag 0) or transpose (any other flag) of a width x height picture into a
// height x width one; the two buffers must differ.
PELK_EXPORT int16_t Rotate90(const uint8_t* source, uint8_t* destination, int32_t width,
                             int32_t height, int32_t flag);
// Doubles one field of `lines` rows into a second buffer: field 2 the odd rows, any other value
// the even rows.
PELK_EXPORT int16_t deinterlaceFrame2(const uint8_t* source, uint8_t* destination, int32_t width,
                                      int32_t lines, int32_t field);
// Doubles one field in place over 2 x pairs rows; the second argument is not used.
PELK_EXPORT int16_t deinterlaceFrame(uint8_t* picture, void* ignored, int32_t width, int32_t pairs,
                                     int32_t field);
// Copies each even row onto the odd row after it, in place.
PELK_EXPORT int16_t linedouble(uint8_t* picture, int32_t width, int32_t lines);

#ifdef __cplusplus
}
#endif
