/*
 * Blends, mirrors, rotates and line-doubles 24-bit pictures with plain loops whose result can be
 * traced by hand. The blends, the flip and the rotation step from row to row by Ref_Padded_Stride
 * and leave the padding bytes unwritten. The three line-doubling functions work on packed rows
 * instead and go through Copy_Row_If_Inside, which drops a copy that would leave the picture.
 * Nothing is kept between calls, and a picture without pixels is left as it is.
 */
#include "tests/kernels/scalar_reference.h"

#include <utility>

namespace zv::test {

// Widened before the multiplication, since 3 x width can pass 32 bits. Width 5 gives (15 + 3) / 4
// * 4 = 16; width 4 stays at 12.
int64_t Ref_Padded_Stride(int32_t width) { return (3 * int64_t{width} + 3) / 4 * 4; }

void Ref_ABlend(const uint8_t* first_source, uint8_t* destination, const uint8_t* second_source,
                int32_t width, int32_t height, int32_t alpha) {
  if (width <= 0 || height <= 0) return;
  const int64_t stride = Ref_Padded_Stride(width);
  for (int64_t r = 0; r < height; ++r) {
    for (int64_t i = 0; i < 3 * int64_t{width}; ++i) {
      const int64_t at = r * stride + i;
      const int64_t wide =
          first_source[at] * int64_t{alpha} + second_source[at] * (30 - int64_t{alpha});
      // Only the low 32 bits reach the division. An alpha outside 0 to 30 makes one weight
      // negative: alpha 40 over bytes 0 and 200 gives -2000, then -66, stored as 190.
      const auto sum = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(wide)));
      const int32_t quotient = sum / 30;  // C++ division truncates toward zero
      destination[at] = static_cast<uint8_t>(static_cast<uint32_t>(quotient) & 0xFFu);
    }
  }
}

namespace {
int Luminance(const uint8_t* p) { return (81 * p[1] + 18 * p[2] + p[0]) / 100; }
}  // namespace

void Ref_LBlend(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                int32_t mode) {
  if (width <= 0 || height <= 0) return;
  const int64_t stride = Ref_Padded_Stride(width);
  for (int64_t r = 0; r < height; ++r) {
    for (int64_t x = 0; x < width; ++x) {
      const uint8_t* s = source + r * stride + 3 * x;
      uint8_t* d = destination + r * stride + 3 * x;
      const int ys = Luminance(s);
      const int yd = Luminance(d);
      // With yd = 100, mode 1 copies from ys = 131 up and mode 2 up to 129; 130 is copied by
      // neither, and other modes copy nothing.
      const bool copy = (mode == 1 && ys > yd + 30) || (mode == 2 && ys < yd + 30);
      if (copy) {
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
  }
}

void Ref_FlipImageRGB24(uint8_t* picture, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return;
  const int64_t stride = Ref_Padded_Stride(width);
  for (int64_t r = 0; r < height; ++r) {
    uint8_t* row = picture + r * stride;
    // An odd width leaves the middle pixel in place.
    for (int64_t i = 0; i < width / 2; ++i) {
      for (int c = 0; c < 3; ++c) std::swap(row[3 * i + c], row[3 * (width - 1 - i) + c]);
    }
  }
}

void Ref_Rotate90(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                  int32_t flag) {
  if (width <= 0 || height <= 0) return;
  const int64_t source_stride = Ref_Padded_Stride(width);
  const int64_t destination_stride = Ref_Padded_Stride(height);
  for (int64_t r = 0; r < height; ++r) {
    for (int64_t x = 0; x < width; ++x) {
      // Source row r becomes a destination column, so the destination is `height` pixels wide and
      // `width` rows high. With height 3, row 0 lands in column 2 for flag 0, otherwise in column
      // 0.
      const int64_t column = flag != 0 ? r : height - 1 - r;
      for (int c = 0; c < 3; ++c) {
        destination[x * destination_stride + 3 * column + c] =
            source[r * source_stride + 3 * x + c];
      }
    }
  }
}

namespace {
// Row `from` of `source` onto row `to` of `destination`, when both lie within `rows` rows.
void Copy_Row_If_Inside(const uint8_t* source, int64_t from, uint8_t* destination, int64_t to,
                        int64_t rows, int32_t width) {
  if (from < 0 || from >= rows || to < 0 || to >= rows) return;
  const int64_t length = 3 * int64_t{width};
  for (int64_t i = 0; i < length; ++i) destination[to * length + i] = source[from * length + i];
}
}  // namespace

void Ref_deinterlaceFrame2(const uint8_t* source, uint8_t* destination, int32_t width,
                           int32_t lines, int32_t field) {
  if (width <= 0) return;
  int64_t position = field == 2 ? 1 : 0;
  // Six lines with field 2 copy row 1 to 1 and 2, then row 3 to 3 and 4; rows 0 and 5 are not
  // written.
  int64_t counter = field == 2 ? int64_t{lines} - 2 : lines;
  do {
    Copy_Row_If_Inside(source, position, destination, position, lines, width);
    Copy_Row_If_Inside(source, position, destination, position + 1, lines, width);
    position += 2;
    counter -= 2;
  } while (counter > 0);
}

void Ref_deinterlaceFrame(uint8_t* picture, int32_t width, int32_t pairs, int32_t field) {
  if (width <= 0) return;
  // Field 1 copies odd rows down, one step fewer: three pairs give 1 to 2 and 3 to 4.
  int64_t steps = field == 1 ? int64_t{pairs} - 1 : pairs;
  for (int64_t k = 0; steps > 0; ++k, --steps) {
    const int64_t from = field == 1 ? 2 * k + 1 : 2 * k;
    Copy_Row_If_Inside(picture, from, picture, from + 1, 2 * int64_t{pairs}, width);
  }
}

void Ref_linedouble(uint8_t* picture, int32_t width, int32_t lines) {
  if (width <= 0) return;
  int64_t counter = lines;
  int64_t k = 0;
  // With 5 lines the third pass would write row 5, which is outside, so row 4 stays undoubled.
  do {
    Copy_Row_If_Inside(picture, 2 * k, picture, 2 * k + 1, lines, width);
    ++k;
    counter -= 2;
  } while (counter > 0);
}

}  // namespace zv::test
