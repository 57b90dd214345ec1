// The DV decoding layer: a DV25 frame encoded here from a known picture decodes to its colours,
// top of the picture in the surface's last row.
#include "recording/dv_decode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "recording/cdibsection.h"
#include "tests/fixtures/dv_builder.h"
#include "tests/fixtures/dv_encode.h"

namespace zv {
namespace {

// Red above, blue below.
test::Rgb Halves(int, int y, int height) {
  return y < height / 2 ? test::Rgb{230, 20, 20} : test::Rgb{20, 20, 230};
}

void Expect_Near(const uint8_t* bgr, int b, int g, int r) {
  EXPECT_NEAR(bgr[0], b, 24);
  EXPECT_NEAR(bgr[1], g, 24);
  EXPECT_NEAR(bgr[2], r, 24);
}

TEST(DV_Decoding, KnownColoursBottomUp) {
  for (const bool pal : {true, false}) {
    SCOPED_TRACE(pal);
    const int height = pal ? 576 : 480;
    const std::vector<uint8_t> frame =
        test::Encode_DV_Frame([&](int x, int y) { return Halves(x, y, height); }, pal);
    ASSERT_EQ(frame.size(), pal ? 144000u : 120000u);
    DV_Decoder decoder;
    cDIBSection surface;
    ASSERT_TRUE(decoder.Decode(frame.data(), frame.size(), surface));
    EXPECT_EQ(surface.Width(), 720);
    EXPECT_EQ(surface.Height(), height);
    const uint8_t* bits = surface.DIBSectionBitsPtr();
    const int32_t stride = surface.BytesPerScanLine();
    Expect_Near(bits + static_cast<size_t>(height - 10) * stride + 3 * 360, 20, 20, 230);  // top
    Expect_Near(bits + 10 * static_cast<size_t>(stride) + 3 * 360, 230, 20, 20);           // bottom
    EXPECT_EQ(decoder.Decodes(), 1);
  }
}

TEST(DV_Decoding, BytesThatAreNotAFrameLeaveTheSurface) {
  DV_Decoder decoder;
  cDIBSection surface;
  surface.Create(720, 576);
  std::vector<uint8_t> junk(144000, 0x55);
  EXPECT_FALSE(decoder.Decode(junk.data(), 100, surface));
  EXPECT_FALSE(decoder.Decode(nullptr, 0, surface));
  EXPECT_EQ(surface.Width(), 720);
}

}  // namespace
}  // namespace zv
