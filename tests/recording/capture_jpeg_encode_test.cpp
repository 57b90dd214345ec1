// The capture side's JPEG encoder: bottom-up rows with the surface's stride come out the right
// way up, the caller's buffer capacity is a hard limit, and the fitting loop's qualities.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstring>
#include <vector>

#include "platform/vb_error.h"
#include "recording/jpeg_encode.h"

namespace zv {
namespace {

// Gives the encoder synthetic bottom-up BGR pictures, decodes the result with TurboJPEG and
// compares pixels, which checks row order, stride and channel order together. Two_Colour_Picture
// owns its pixels and View only points at them, so the picture must outlive the view.
// Save_JPG_To_Buffer takes its size argument as the capacity on entry and leaves the JPEG's length
// in it, and Encode_JPEG supplies the reference bytes and sizes for the limit and quality tests.
struct Bgr {
  uint8_t b, g, r;
};

// A bottom-up picture in the surface layout: the top half one colour, the bottom half another.
struct Two_Colour_Picture {
  int32_t width, height, stride;
  // Must stay declared after stride: members are initialised in declaration order, and the
  // constructor sizes this vector from stride.
  std::vector<uint8_t> bits;
  // The stride rounds a row up to a multiple of 4: width 721 gives 2163 bytes, so 2164. The
  // padding byte keeps 0xEE, which would show up as a wrong colour if it were read as a pixel.
  Two_Colour_Picture(int32_t w, int32_t h, Bgr top, Bgr bottom)
      : width(w), height(h), stride((3 * w + 3) & ~3), bits(static_cast<size_t>(stride) * h, 0xEE) {
    for (int32_t row = 0; row < h; ++row) {
      // Row 0 in memory is the picture's lowest: with h = 64 it is picture row 63 and gets the
      // bottom colour.
      const int32_t picture_row = h - 1 - row;
      const Bgr c = picture_row < h / 2 ? top : bottom;
      for (int32_t x = 0; x < w; ++x) {
        uint8_t* p = &bits[static_cast<size_t>(row) * stride + 3 * x];
        p[0] = c.b;
        p[1] = c.g;
        p[2] = c.r;
      }
    }
  }
  Bgr_Picture View() const { return {bits.data(), width, height, stride}; }
};

// Decodes to top-down BGR rows without padding.
std::vector<uint8_t> Decode(const uint8_t* jpeg, size_t size, int& w, int& h) {
  tjhandle d = tjInitDecompress();
  int subsamp = 0, colorspace = 0;
  EXPECT_EQ(tjDecompressHeader3(d, jpeg, size, &w, &h, &subsamp, &colorspace), 0);
  std::vector<uint8_t> out(static_cast<size_t>(w) * h * 3);
  // A pitch of 0 means rows packed without padding, and no flag means the top row comes first.
  EXPECT_EQ(tjDecompress2(d, jpeg, size, out.data(), w, 0, h, TJPF_BGR, 0), 0);
  tjDestroy(d);
  return out;
}

// JPEG is lossy, so each channel may be off by up to 12.
void Expect_Near(const uint8_t* p, Bgr c, const char* where) {
  EXPECT_NEAR(p[0], c.b, 12) << where;
  EXPECT_NEAR(p[1], c.g, 12) << where;
  EXPECT_NEAR(p[2], c.r, 12) << where;
}

TEST(CaptureJpegEncode, BottomUpRowsWithPaddingComeOutUpright) {
  const Bgr red{0, 0, 255}, blue{255, 0, 0};
  for (int32_t width : {720, 721, 37}) {  // strides 2160, 2164 (padded), 112 (padded)
    Two_Colour_Picture pic(width, 64, red, blue);
    std::vector<uint8_t> buffer(200000);
    int32_t size = static_cast<int32_t>(buffer.size());
    ASSERT_TRUE(Save_JPG_To_Buffer(pic.View(), buffer.data(), size, 90));
    ASSERT_GT(size, 0);
    int w = 0, h = 0;
    auto rgb = Decode(buffer.data(), static_cast<size_t>(size), w, h);
    ASSERT_EQ(w, width);
    ASSERT_EQ(h, 64);
    const size_t row = static_cast<size_t>(w) * 3;
    Expect_Near(&rgb[5 * row + 3 * (w / 2)], red, "top");
    // The last column would drift first if the padding were miscounted, and row 60 lies well clear
    // of the colour edge at 32.
    Expect_Near(&rgb[60 * row + 3 * (w - 1)], blue, "bottom, last column");
  }
}

TEST(CaptureJpegEncode, CapacityIsAHardLimit) {
  Two_Colour_Picture pic(64, 48, {10, 200, 30}, {200, 30, 10});
  const std::vector<uint8_t> reference = Encode_JPEG(pic.View(), 75);
  const int32_t exact = static_cast<int32_t>(reference.size());

  // A buffer of exactly the JPEG's size takes it.
  std::vector<uint8_t> buffer(static_cast<size_t>(exact) + 16, 0xA5);
  int32_t size = exact;
  ASSERT_TRUE(Save_JPG_To_Buffer(pic.View(), buffer.data(), size, 75));
  EXPECT_EQ(size, exact);
  EXPECT_TRUE(std::equal(reference.begin(), reference.end(), buffer.begin()));

  // One byte less is the library's failure, and nothing is written beyond the capacity.
  std::fill(buffer.begin(), buffer.end(), 0xA5);
  size = exact - 1;
  try {
    Save_JPG_To_Buffer(pic.View(), buffer.data(), size, 75);
    FAIL() << "no error raised";
  } catch (const VbError& e) {
    EXPECT_EQ(e.number(), JPEG_Library_Error);
  }
  for (size_t i = static_cast<size_t>(exact) - 1; i < buffer.size(); ++i)
    ASSERT_EQ(buffer[i], 0xA5);
}

TEST(CaptureJpegEncode, LowerQualityMakesSmallerFrames) {
  std::vector<uint8_t> bits(static_cast<size_t>(96) * 96 * 3);
  uint32_t s = 7;
  // A fixed seed makes the same noise on every run.
  for (auto& b : bits) b = static_cast<uint8_t>((s = s * 1103515245u + 12345u) >> 24);
  const Bgr_Picture noise{bits.data(), 96, 96, 96 * 3};
  EXPECT_GT(Encode_JPEG(noise, 80).size(), Encode_JPEG(noise, 30).size());
  EXPECT_GT(Encode_JPEG(noise, 30).size(), Encode_JPEG(noise, 3).size());
}

TEST(CaptureJpegEncode, AnEmptyPictureIsRefused) {
  const Bgr_Picture none{nullptr, 0, 0, 0};
  std::vector<uint8_t> buffer(100);
  int32_t size = 100;
  EXPECT_THROW(Save_JPG_To_Buffer(none, buffer.data(), size, 80), VbError);
}

TEST(CaptureJpegEncode, QualitySequenceSettlesAtThree) {
  const std::vector<int16_t> expected = {80, 68, 58, 49, 42, 36, 31, 26, 22, 19,
                                         16, 14, 12, 10, 8,  7,  6,  5,  4,  3};
  std::vector<int16_t> tried = {80};
  // Ends when a quality maps to itself; without such a floor the loop would not stop.
  while (Lowered_JPEG_Quality(tried.back()) != tried.back()) {
    tried.push_back(Lowered_JPEG_Quality(tried.back()));
  }
  EXPECT_EQ(tried, expected);
  // Qualities already below the floor stay as they are and are not raised to 3.
  for (int16_t q : {1, 2, 3}) EXPECT_EQ(Lowered_JPEG_Quality(q), q);
}

}  // namespace
}  // namespace zv
