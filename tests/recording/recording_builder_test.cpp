// The test recording builder itself: its frames must be what the tests say they are.
#include "tests/fixtures/recording_builder.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstring>

namespace zv {
namespace {

// The picture a JPEG stream decodes to, top row first, red-green-blue.
test::Rgb_Picture Decode(const std::vector<uint8_t>& jpeg) {
  // If the header cannot be read, the picture stays as default-constructed and the callers' size
  // checks fail. The handle is destroyed on either path.
  tjhandle handle = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  test::Rgb_Picture out;
  if (tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &width, &height, &subsampling,
                          &colorspace) == 0) {
    out = test::Rgb_Picture(width, height);
    // A pitch of 0 means rows packed without padding, and no flags means the top row comes first.
    tjDecompress2(handle, jpeg.data(), jpeg.size(), out.rgb.data(), width, 0, height, TJPF_RGB, 0);
  }
  tjDestroy(handle);
  return out;
}

// JPEG is lossy, so each channel may differ by up to 11.
bool Near(test::Rgb a, test::Rgb b) {
  return std::abs(a.r - b.r) < 12 && std::abs(a.g - b.g) < 12 && std::abs(a.b - b.b) < 12;
}

TEST(RecordingBuilder, JpegFramesDecodeToTheirPictures) {
  const test::Rgb red{230, 20, 20}, blue{20, 20, 230};
  // Both sides are odd, so the picture does not fill whole JPEG blocks. Rows 2 and 15 are checked
  // because they lie well away from the colour change in the middle.
  const test::Rgb_Picture halves = test::Rgb_Picture::Halves(33, 17, red, blue);
  for (const test::Jpeg_Options& options :
       {test::Jpeg_Options{}, test::Jpeg_Options{90, false, true, false},
        test::Jpeg_Options{90, false, false, true}}) {
    const test::Rgb_Picture back = Decode(test::Make_JPEG(halves, options));
    ASSERT_EQ(back.width, 33);
    ASSERT_EQ(back.height, 17);
    EXPECT_TRUE(Near(back.At(16, 2), red));
    EXPECT_TRUE(Near(back.At(16, 15), blue));
  }
  const test::Rgb_Picture grey = Decode(test::Make_JPEG(halves, {90, true, false, false}));
  // Equal red and blue show a grey pixel; in the source picture they are 230 and 20 here.
  EXPECT_EQ(grey.At(0, 0).r, grey.At(0, 0).b);
}

TEST(RecordingBuilder, RawFramesUseTheSurfaceLayout) {
  test::Rgb_Picture p(3, 2);
  p.Set(0, 0, {1, 2, 3});  // top-left
  p.Set(2, 1, {7, 8, 9});  // bottom-right
  const std::vector<uint8_t> raw = test::Make_Raw_Frame(p);
  // Three pixels take 9 bytes, padded to the next multiple of 4. Two such rows make 24.
  ASSERT_EQ(test::Raw_Stride(3), 12);
  ASSERT_EQ(raw.size(), 24u);
  // The bottom row comes first, blue-green-red, padded with zeros.
  EXPECT_EQ(raw[6], 9);
  EXPECT_EQ(raw[7], 8);
  EXPECT_EQ(raw[8], 7);
  EXPECT_EQ(raw[9] | raw[10] | raw[11], 0);
  EXPECT_EQ(raw[12], 3);
  EXPECT_EQ(raw[14], 1);
}

TEST(RecordingBuilder, RecordingBytesFollowTheLayout) {
  test::Recording_Plan plan;
  plan.width = 7;  // odd: rows padded
  plan.height = 4;
  plan.frames = 2;
  plan.jpeg = false;
  plan.interlaced = false;
  plan.rotated = true;
  test::Recording_Builder rec = test::Make_Recording(plan);
  // Rows of 7 pixels take 21 bytes, padded to 24, and there are 4 of them.
  EXPECT_EQ(rec.area_size, 24 * 4);
  const std::vector<uint8_t> bytes = rec.Bytes();
  ASSERT_EQ(bytes.size(), 32016u + 2 * (96 + 58));
  EXPECT_EQ(0, std::memcmp(bytes.data(), "QVK3", 4));
  EXPECT_EQ(0, std::memcmp(bytes.data() + 32012, "QVKX", 4));
  // A slot is 96 bytes of area plus 58 around it, 154 in all.
  const size_t slot2 = 32016 + 154;
  EXPECT_EQ(0, std::memcmp(bytes.data() + slot2, "RGBS", 4));
  EXPECT_EQ(0, std::memcmp(bytes.data() + slot2 + 40, "RGBE", 4));
  EXPECT_EQ(0, std::memcmp(bytes.data() + slot2 + 54 + 96, "RGBF", 4));
  EXPECT_EQ(bytes[slot2 + 46], 96);  // D
  // The low three bytes of slot 2's capture time, lowest first; 1000040 fits in them.
  EXPECT_EQ(bytes[slot2 + 8] | bytes[slot2 + 9] << 8 | bytes[slot2 + 10] << 16, 1000040);
  EXPECT_NE(rec.xml.find("<RGB_rotated>t</RGB_rotated>"), std::string::npos);
  EXPECT_NE(rec.xml.find("<RGB_interlaced>False</RGB_interlaced>"), std::string::npos);
  EXPECT_NE(rec.xml.find("<RGB_sample_size>154</RGB_sample_size>"), std::string::npos);
  EXPECT_NE(rec.xml.find("<RGB_fourcc>RGB24</RGB_fourcc>"), std::string::npos);
}

}  // namespace
}  // namespace zv
