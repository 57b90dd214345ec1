#pragma once
// The capture side's JPEG encoder (module mIntelJPEGLibrary), on libturbojpeg. It takes a
// picture as the frame surfaces hold it (24 bits, blue-green-red, rows bottom-up, each row
// `stride` bytes) and writes one JPEG stream into a caller's buffer of fixed capacity.

#include <cstdint>
#include <vector>

namespace zv {

class cDIBSection;

// The error number the encoder raises for every failure of the JPEG library.
inline constexpr int32_t JPEG_Library_Error = 26001;

// The qualities the library takes; a quality outside is moved to the nearer end.
inline constexpr int16_t JPEG_Quality_Min = 1;
inline constexpr int16_t JPEG_Quality_Max = 100;

// A picture's pixels in the frame surface layout.
struct Bgr_Picture {
  const uint8_t* bits = nullptr;  // first byte of the bottom row
  int32_t width = 0;
  int32_t height = 0;
  int32_t stride = 0;  // bytes per row, padding included
};

// Save_JPG_To_Buffer: encodes the picture at `quality` into `buffer`, whose capacity is `size`
// bytes. On success `size` receives the JPEG's byte count and the result is true. A picture
// that cannot be encoded, or a JPEG larger than the capacity, raises error 26001 and leaves
// the buffer's bytes beyond the capacity untouched.
bool Save_JPG_To_Buffer(const Bgr_Picture& picture, uint8_t* buffer, int32_t& size,
                        int16_t quality);

// The surface's picture, as the capture side crops frames into one.
bool Save_JPG_To_Buffer(const cDIBSection& surface, uint8_t* buffer, int32_t& size,
                        int16_t quality);

// The same encode into a vector sized to the JPEG; for tools and tests.
std::vector<uint8_t> Encode_JPEG(const Bgr_Picture& picture, int16_t quality);

// The new quality of the capture side's fitting loop: q x 0.85, halves to even. The sequence
// from any start settles at 3, where it stops falling.
int16_t Lowered_JPEG_Quality(int16_t quality);

}  // namespace zv
