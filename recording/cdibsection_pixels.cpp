// The members of cDIBSection that work on pixel bytes one by one: fills, noise, measures,
// resampling and the bitmap file. Every index is checked: outside the surface is error 9,
// never a memory access.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cdibsection.h"

namespace zv {

namespace {

// Lowest byte first whatever the machine's own byte order: 0x1234 is stored as 34 12.
void Put_U16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Put_U32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The information record as the bitmap file holds it (little-endian, 44 bytes).
void Put_Info_Record(uint8_t* p, const Bitmap_Info& info) {
  // Each field goes to a fixed offset instead of the structure being copied whole, so neither
  // padding nor the machine's byte order reaches the file. A negative value keeps its bit pattern
  // through the unsigned cast: -1 becomes FF FF FF FF.
  const Bitmap_Info_Header& h = info.bmiHeader;
  Put_U32(p + 0, static_cast<uint32_t>(h.biSize));
  Put_U32(p + 4, static_cast<uint32_t>(h.biWidth));
  Put_U32(p + 8, static_cast<uint32_t>(h.biHeight));
  Put_U16(p + 12, static_cast<uint16_t>(h.biPlanes));
  Put_U16(p + 14, static_cast<uint16_t>(h.biBitCount));
  Put_U32(p + 16, static_cast<uint32_t>(h.biCompression));
  Put_U32(p + 20, static_cast<uint32_t>(h.biSizeImage));
  Put_U32(p + 24, static_cast<uint32_t>(h.biXPelsPerMeter));
  Put_U32(p + 28, static_cast<uint32_t>(h.biYPelsPerMeter));
  Put_U32(p + 32, h.biClrUsed);
  Put_U32(p + 36, h.biClrImportant);
  std::memcpy(p + 40, info.bmiColors, 4);
}

// The system's text for an error number.
std::string Api_Error_Text(int err) { return err ? std::strerror(err) : std::string(); }

// One complete write; false when the call fails or writes less than asked.
bool Write_Failed(int fd, const uint8_t* data, size_t length) {
  // The result is true on failure and false once all bytes are written. A short write is not a
  // failure: the loop goes on with the remainder.
  while (length > 0) {
    const ssize_t n = ::write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes no bytes counts as failed too; otherwise the loop could spin forever.
    if (n <= 0) return true;
    data += n;
    length -= static_cast<size_t>(n);
  }
  return false;
}

// The original's random generator (a 24-bit linear congruence), seeded from the time of day.
class Vb_Random {
 public:
  explicit Vb_Random(uint32_t seed) : state_(seed & 0xFFFFFF) {}
  float Next() {
    // The product may wrap at 32 bits without harm, because only the low 24 bits are kept. From
    // seed 0 the first state is 12820163, which gives about 0.7641.
    state_ = (state_ * 1140671485u + 12820163u) & 0xFFFFFF;
    return static_cast<float>(state_) / 16777216.0f;
  }

 private:
  uint32_t state_;
};

// Next stays below 1, but rounding to nearest still reaches 255; 0.7641 gives 195.
uint8_t Random_Byte(Vb_Random& rnd) {
  return static_cast<uint8_t>(std::nearbyint(rnd.Next() * 255.0f));
}

}  // namespace

// col counts bytes, not pixels, so callers pass 3 * x + channel, and padding bytes at the end of a
// row are accepted. The 64-bit arguments let callers pass computed positions that are negative or
// too large and have them refused here instead of wrapping.
uint8_t cDIBSection::Byte_At(int64_t col, int64_t row) const {
  if (!bits_ || col < 0 || row < 0 || col >= BytesPerScanLine() || row >= Height()) {
    Raise(vberr::Subscript_Out_Of_Range);
  }
  return bits_.get()[row * BytesPerScanLine() + col];
}

uint8_t& cDIBSection::Byte_At(int64_t col, int64_t row) {
  if (!bits_ || col < 0 || row < 0 || col >= BytesPerScanLine() || row >= Height()) {
    Raise(vberr::Subscript_Out_Of_Range);
  }
  return bits_.get()[row * BytesPerScanLine() + col];
}

void cDIBSection::Fill_with_RGB(int32_t Fill_color) {
  // Checked before the surface is, so a bad colour raises even when there is nothing to fill.
  if (Fill_color < 0 || Fill_color > 0xFFFFFF) Raise(vberr::Overflow);
  if (!bits_) return;
  // Red is the lowest byte of the colour, while pixels are stored blue first: 0xFF8040 gives blue
  // 255, green 128, red 64.
  const auto blue = static_cast<uint8_t>(Fill_color / 65536);
  const auto green = static_cast<uint8_t>((Fill_color % 65536) / 256);
  const auto red = static_cast<uint8_t>(Fill_color % 256);
  const int32_t stride = BytesPerScanLine();
  for (int32_t row = 0; row < Height(); ++row) {
    uint8_t* p = bits_.get() + static_cast<ptrdiff_t>(row) * stride;
    for (int32_t x = 0; x < Width(); ++x, p += 3) {
      p[0] = blue;
      p[1] = green;
      p[2] = red;
    }
  }
}

void cDIBSection::RandomiseBits(bool bGray) {
  if (!bits_) return;
  // The seed changes once per 1000 units of the clock value, so calls within the same step repeat
  // the same noise.
  Vb_Random rnd(static_cast<uint32_t>(Local_Time_Mill() / 1000));
  const int32_t stride = BytesPerScanLine();
  for (int32_t row = 0; row < Height(); ++row) {
    uint8_t* p = bits_.get() + static_cast<ptrdiff_t>(row) * stride;
    for (int32_t x = 0; x < Width(); ++x, p += 3) {
      if (bGray) {
        // One draw serves all three channels, which is what makes the pixel grey.
        p[0] = p[1] = p[2] = Random_Byte(rnd);
      } else {
        p[0] = 0;
        p[1] = Random_Byte(rnd);
        p[2] = Random_Byte(rnd);
      }
    }
  }
}

// Samples the first pixel of every fifth row and averages the sum of its three channels, so the
// result runs from 0 to 765, not 255. A height of 12 reads rows 0, 5 and 10.
int16_t cDIBSection::Image_Brightness() const {
  if (Height() <= 0 || !bits_) return 0;
  double sum = 0;
  int32_t count = 0;
  for (int32_t row = 0; row < Height(); row += 5, ++count) {
    sum += Byte_At(0, row) + Byte_At(1, row) + Byte_At(2, row);
  }
  return CInt(sum / count);
}

// The mean absolute deviation from Image_Brightness, taken over the same rows and on the same 0 to
// 765 scale. Sums of 300, 600 and 300 have mean 400 and deviations 100, 200 and 100, giving 133.
int16_t cDIBSection::Image_Contrast() const {
  if (Height() <= 0 || !bits_) return 0;
  const int16_t mean = Image_Brightness();
  double sum = 0;
  int32_t count = 0;
  for (int32_t row = 0; row < Height(); row += 5, ++count) {
    const int s = Byte_At(0, row) + Byte_At(1, row) + Byte_At(2, row);
    sum += std::abs(mean - s);
  }
  return CInt(sum / count);
}

float cDIBSection::Pixel_Luminance(int32_t x, int32_t y) const {
  if (Height() <= 0 || !bits_) return 0;
  // The byte column was worked out in 16 bits.
  const int64_t col = 3 * int64_t{x};
  // The largest x that passes is 10922 (column 32766). A small negative x passes here and is
  // refused by Byte_At with error 9.
  if (col > 32767 || col < -32768) Raise(vberr::Overflow);
  // y counts from the top but rows are stored bottom first: with height 480, y 0 is row 479.
  const int64_t row = int64_t{Height()} - 1 - y;
  const float blue = Byte_At(col, row);
  const float green = Byte_At(col + 1, row);
  const float red = Byte_At(col + 2, row);
  return 0.59f * green + 0.30f * red + 0.11f * blue;
}

// The height comes first here, but Create takes the width first. Returns null when the target
// cannot be created.
std::unique_ptr<cDIBSection> cDIBSection::Resample(int32_t lNewHeight, int32_t lNewWidth) const {
  auto target = std::make_unique<cDIBSection>();
  if (!target->Create(lNewWidth, lNewHeight)) return nullptr;
  if (lNewWidth == Width() && lNewHeight == Height()) {
    if (dc_) target->LoadPictureBlt(*dc_, 0, 0, -1, -1, raster_op::SRCCOPY);
  } else {
    Resample_DIB(*target);
  }
  return target;
}

void cDIBSection::Resample_DIB(cDIBSection& target) const {
  // Bilinear over the four neighbours, in single precision as the original computed it. The
  // scale divides by the new size, so ix + 1 and iy + 1 stay inside a source of two or more
  // pixels; a source one pixel wide or high reads past its edge and fails with error 9.
  const int32_t new_w = target.Width(), new_h = target.Height();
  // Four pixels widened to eight give a scale of 0.375; the last x, 7, maps to 2.625 and blends
  // source columns 2 and 3.
  const float x_scale = static_cast<float>(Width() - 1) / static_cast<float>(new_w);
  const float y_scale = static_cast<float>(Height() - 1) / static_cast<float>(new_h);
  auto round_even = [](float v) { return std::nearbyint(v); };
  for (int32_t y = 0; y < new_h; ++y) {
    const float fy = static_cast<float>(y) * y_scale;
    const auto iy = static_cast<int64_t>(std::floor(fy));
    const float dy = fy - static_cast<float>(iy);
    for (int32_t x = 0; x < new_w; ++x) {
      const float fx = static_cast<float>(x) * x_scale;
      const auto ix = static_cast<int64_t>(std::floor(fx));
      const float dx = fx - static_cast<float>(ix);
      for (int c = 0; c < 3; ++c) {
        // The vertical blends are rounded to whole values before the horizontal one, so merging
        // the steps would change some results. With a 10, b 20 and dx 0.625, the blend of 16.25 is
        // stored as 16.
        const float a =
            round_even(Byte_At(3 * ix + c, iy) * (1 - dy) + Byte_At(3 * ix + c, iy + 1) * dy);
        const float b = round_even(Byte_At(3 * (ix + 1) + c, iy) * (1 - dy) +
                                   Byte_At(3 * (ix + 1) + c, iy + 1) * dy);
        const float v = std::clamp(round_even(a * (1 - dx) + b * dx), 0.0f, 255.0f);
        target.Byte_At(3 * int64_t{x} + c, y) = static_cast<uint8_t>(v);
      }
    }
  }
}

// A surface without pixels gives false and touches no file. Failure to open raises error 17, while
// a failed write gives false and leaves the partly written file in place.
bool cDIBSection::SavePicture(const std::string& sFileName) const {
  if (!bits_) return false;
  const int fd = ::open(sFileName.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Raise(17, Api_Error_Text(errno));
  uint8_t file_header[14] = {'B', 'M'};
  // 58 is the 14-byte file header plus the 44-byte information record: the pixels start there, and
  // 16 bytes of pixels make a file of 74.
  Put_U32(file_header + 2, static_cast<uint32_t>(SizeImage()) + 58);
  Put_U32(file_header + 10, 58);
  uint8_t info[44];
  Put_Info_Record(info, info_);
  // The order of the three writes is the file layout. After a failure the rest are skipped, but
  // the descriptor is still closed.
  bool failed = Write_Failed(fd, file_header, sizeof file_header);
  if (!failed) failed = Write_Failed(fd, info, sizeof info);
  if (!failed) failed = Write_Failed(fd, bits_.get(), static_cast<size_t>(SizeImage()));
  ::close(fd);
  return !failed;
}

}  // namespace zv
