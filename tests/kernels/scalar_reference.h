#pragma once
// The picture kernels written the plainest way, byte by byte in the order the kernels are
// defined, with 64-bit arithmetic folded to 32 bits where the definition wraps. The library's
// fast forms must give exactly these bytes.

#include <cstdint>

namespace zv::test {

// 3 x width rounded up to a multiple of 4.
int64_t Ref_Padded_Stride(int32_t width);

void Ref_ABlend(const uint8_t* first_source, uint8_t* destination, const uint8_t* second_source,
                int32_t width, int32_t height, int32_t alpha);
void Ref_LBlend(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                int32_t mode);
void Ref_FlipImageRGB24(uint8_t* picture, int32_t width, int32_t height);
void Ref_Rotate90(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                  int32_t flag);

// The line-doubling kernels step for step, with every row outside the picture left alone:
// deinterlaceFrame2's picture has `lines` rows, deinterlaceFrame's 2 x `pairs`.
void Ref_deinterlaceFrame2(const uint8_t* source, uint8_t* destination, int32_t width,
                           int32_t lines, int32_t field);
void Ref_deinterlaceFrame(uint8_t* picture, int32_t width, int32_t pairs, int32_t field);
void Ref_linedouble(uint8_t* picture, int32_t width, int32_t lines);

}  // namespace zv::test
