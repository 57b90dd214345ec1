// The DV decoding layer: a DV25 frame encoded here from a known picture decodes to its colours,
// top of the picture in the surface's last row.
#include "recording/dv_decode.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "recording/cdibsection.h"
#include "tests/fixtures/dv_builder.h"
#include "tests/fixtures/dv_encode.h"

namespace zv {
namespace {

// Red above, blue below.
test::Rgb Halves(int, int y, int height) {
  // Here y counts from the top of the picture, so red must end up in the high memory rows of a
  // bottom-up surface.
  return y < height / 2 ? test::Rgb{230, 20, 20} : test::Rgb{20, 20, 230};
}

// The expected values follow the byte order in memory, blue first. DV compression is lossy, so
// each channel may be off by up to 24 levels, far less than the distance between 20 and 230.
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
    // The surface is handed over without a Create, so Decode has to give it the frame's size. A
    // fresh decoder per system keeps the expected decode count at 1.
    cDIBSection surface;
    ASSERT_TRUE(decoder.Decode(frame.data(), frame.size(), surface));
    EXPECT_EQ(surface.Width(), 720);
    EXPECT_EQ(surface.Height(), height);
    const uint8_t* bits = surface.DIBSectionBitsPtr();
    const int32_t stride = surface.BytesPerScanLine();
    // Memory row height - 10 is picture row 9, well inside the red half, and 3 * 360 is the byte
    // offset of the middle pixel.
    Expect_Near(bits + static_cast<size_t>(height - 10) * stride + 3 * 360, 20, 20, 230);  // top
    Expect_Near(bits + 10 * static_cast<size_t>(stride) + 3 * 360, 230, 20, 20);           // bottom
    EXPECT_EQ(decoder.Decodes(), 1);
  }
}

// The decoder's own planes of a frame, through libavcodec without the layer.
struct Planes {
  // Chroma is repeated up to full resolution, so one index, row * width + x, addresses the same
  // pixel in the three vectors. When decoding fails, the vectors stay empty and the sizes 0.
  std::vector<uint8_t> y, u, v;
  int width = 0, height = 0, cw = 0, ch = 0;
};

Planes Decode_Planes(const std::vector<uint8_t>& frame) {
  Planes p;
  const AVCodec* dv = avcodec_find_decoder(AV_CODEC_ID_DVVIDEO);
  AVCodecContext* context = avcodec_alloc_context3(dv);
  AVPacket* packet = av_packet_alloc();
  AVFrame* out = av_frame_alloc();
  if (avcodec_open2(context, dv, nullptr) == 0 &&
      av_new_packet(packet, static_cast<int>(frame.size())) == 0) {
    // The packet has its own buffer, which av_new_packet allocates with the padding libavcodec
    // requires behind the input; the vector's memory doesn't promise that.
    std::copy(frame.begin(), frame.end(), packet->data);
    if (avcodec_send_packet(context, packet) == 0 && avcodec_receive_frame(context, out) == 0) {
      p.width = out->width;
      p.height = out->height;
      // cw and ch are shifts, not divisors. In 4:1:1 four pixels across share a sample, so pixel
      // 10 uses sample 10 >> 2 = 2. In 4:2:0 two across and two down share one, so it uses sample
      // 5.
      p.cw = out->format == AV_PIX_FMT_YUV411P ? 2 : 1;
      p.ch = out->format == AV_PIX_FMT_YUV420P ? 1 : 0;
      for (int row = 0; row < p.height; ++row) {
        // Lines in a decoded frame may be longer than the picture is wide, so the rows are copied
        // one at a time by linesize.
        const uint8_t* y = out->data[0] + row * out->linesize[0];
        p.y.insert(p.y.end(), y, y + p.width);
        const uint8_t* u = out->data[1] + (row >> p.ch) * out->linesize[1];
        const uint8_t* v = out->data[2] + (row >> p.ch) * out->linesize[2];
        for (int x = 0; x < p.width; ++x) {
          p.u.push_back(u[x >> p.cw]);
          p.v.push_back(v[x >> p.cw]);
        }
      }
    }
  }
  av_frame_free(&out);
  av_packet_free(&packet);
  avcodec_free_context(&context);
  return p;
}

// Every pixel of the layer's picture within one level of the exact BT.601 studio-range
// conversion of the decoder's planes, over a picture whose colours run through the whole cube
// (so the conversion's limits at 0 and 255 are met).
TEST(DV_Decoding, EveryPixelIsTheExactConversionOfTheDecodersPlanes) {
  for (const bool pal : {true, false}) {
    SCOPED_TRACE(pal);
    const std::vector<uint8_t> frame = test::Encode_DV_Frame(
        [](int x, int y) {
          // Red runs from 0 to 255 across the width. Blue falls from 255 to 0 over 576 rows, but
          // with 480 rows it ends at 255 - 212 = 43.
          return test::Rgb{static_cast<uint8_t>(x * 255 / 719),
                           static_cast<uint8_t>((x / 16 + y) * 7 % 256),
                           static_cast<uint8_t>(255 - y * 255 / 575 % 256)};
        },
        pal);
    const Planes planes = Decode_Planes(frame);
    // Stops the test if Decode_Planes failed, since its width is then 0 and there is nothing to
    // compare with.
    ASSERT_EQ(planes.width, 720);
    DV_Decoder decoder;
    cDIBSection surface;
    ASSERT_TRUE(decoder.Decode(frame.data(), frame.size(), surface));
    ASSERT_EQ(surface.Height(), planes.height);
    int worst = 0;
    for (int row = 0; row < planes.height; ++row) {
      const uint8_t* out =
          surface.DIBSectionBitsPtr() +
          static_cast<size_t>(planes.height - 1 - row) * surface.BytesPerScanLine();
      for (int x = 0; x < planes.width; ++x) {
        const size_t at = static_cast<size_t>(row) * planes.width + x;
        // Luma 16 maps to 0 and 235 to 219 x 1.164383 = 255. Chroma is centred on 128, and the
        // subtraction is done in int, so it can go negative.
        const double c = 1.164383 * (planes.y[at] - 16);
        const double d = planes.u[at] - 128;
        const double e = planes.v[at] - 128;
        const double exact[3] = {c + 2.017232 * d, c - 0.391762 * d - 0.812968 * e,
                                 c + 1.596027 * e};
        for (int k = 0; k < 3; ++k) {
          // Values outside the range are legitimate and must be clamped: luma 255 with neutral
          // chroma gives 278, which becomes 255. The limits are long because clamp needs one type
          // and lround returns long.
          const int want = static_cast<int>(std::clamp(std::lround(exact[k]), 0L, 255L));
          // Keeping just the largest difference gives one failure per system instead of up to
          // 1244160 for a PAL frame.
          worst = std::max(worst, std::abs(out[3 * x + k] - want));
        }
      }
    }
    EXPECT_LE(worst, 1);
  }
}

TEST(DV_Decoding, BytesThatAreNotAFrameLeaveTheSurface) {
  DV_Decoder decoder;
  cDIBSection surface;
  surface.Create(720, 576);
  std::vector<uint8_t> junk(144000, 0x55);
  // Only the length passed counts here: the buffer is as large as a PAL frame, but the decoder is
  // told of 100 bytes.
  EXPECT_FALSE(decoder.Decode(junk.data(), 100, surface));
  EXPECT_FALSE(decoder.Decode(nullptr, 0, surface));
  EXPECT_EQ(surface.Width(), 720);
}

}  // namespace
}  // namespace zv
