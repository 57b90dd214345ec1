// Decoded pixels checked against a reference decode: the accurate (integer) inverse DCT and the
// smooth (fancy) chroma upsampling, asked for by name through the library's own decompression
// interface, which shares nothing with the program's decoder but the library itself. A decoder
// switched to the fast DCT or to the fast upsampling no longer matches, and this test says so.
#include <gtest/gtest.h>
#include <turbojpeg.h>

// jpeglib.h needs size_t and FILE declared before it.
// clang-format off
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>
// clang-format on

#include <cstdint>
#include <string>
#include <vector>

#include "recording/cdibsection.h"
#include "recording/jpeg_decode.h"
#include "tests/fixtures/test_pictures.h"

namespace zv {
namespace {

using test::Rgb;
using test::Rgb_Picture;

// Colour edges across every block and chroma sample, a gradient and fine texture: what the
// chroma upsampling and the inverse DCT each leave their own mark on.
Rgb_Picture Busy_Picture(int w, int h) {
  return Rgb_Picture::From(w, h, [](int x, int y) {
    const bool cell = ((x / 3) + (y / 2)) % 2 == 0;
    const auto texture = static_cast<uint8_t>((x * 37 + y * 91) % 64);
    return cell ? Rgb{static_cast<uint8_t>(200 + texture / 2), 30, static_cast<uint8_t>(6 * x)}
                : Rgb{20, static_cast<uint8_t>(4 * y + texture), 220};
  });
}

std::vector<uint8_t> Encode(const Rgb_Picture& picture, int subsampling, bool progressive) {
  tjhandle handle = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  std::vector<uint8_t> out;
  if (tjCompress2(handle, picture.rgb.data(), picture.width, 0, picture.height, TJPF_RGB, &jpeg,
                  &size, subsampling, 85, progressive ? TJFLAG_PROGRESSIVE : 0) == 0) {
    out.assign(jpeg, jpeg + size);
  } else {
    ADD_FAILURE() << tjGetErrorStr2(handle);
  }
  tjFree(jpeg);
  tjDestroy(handle);
  return out;
}

// The reference: top row first, red, green, blue, no padding.
std::vector<uint8_t> Reference_Decode(const std::vector<uint8_t>& jpeg, int& width, int& height) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&info, TRUE);
  info.out_color_space = JCS_RGB;
  info.dct_method = JDCT_ISLOW;
  info.do_fancy_upsampling = TRUE;
  info.do_block_smoothing = TRUE;
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgb.data() + static_cast<size_t>(info.output_scanline) * width * 3;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return rgb;
}

// The pixels of a decode in the frame surface layout, as the reference holds them.
std::vector<uint8_t> Top_Down_Rgb(const uint8_t* bits, int width, int height, int stride) {
  std::vector<uint8_t> rgb;
  rgb.reserve(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = bits + static_cast<size_t>(height - 1 - y) * stride;
    for (int x = 0; x < width; ++x) {
      rgb.push_back(row[3 * x + 2]);
      rgb.push_back(row[3 * x + 1]);
      rgb.push_back(row[3 * x]);
    }
  }
  return rgb;
}

// The same stream through the library's quick settings, for the check that they differ.
std::vector<uint8_t> Quick_Decode(const std::vector<uint8_t>& jpeg, int width, int height,
                                  int flags) {
  tjhandle handle = tjInitDecompress();
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  EXPECT_EQ(tjDecompress2(handle, jpeg.data(), jpeg.size(), rgb.data(), width, 0, height, TJPF_RGB,
                          flags),
            0);
  tjDestroy(handle);
  return rgb;
}

TEST(Jpeg_Reference, DecodedPixelsEqualTheAccurateReference) {
  struct Case {
    const char* name;
    int width, height, subsampling;
    bool progressive;
  };
  const Case cases[] = {
      {"4:2:0", 48, 32, TJSAMP_420, false},
      // 37 pixels: rows of 111 bytes padded to 112, and a last chroma column of one pixel.
      {"4:2:2 padded rows", 37, 29, TJSAMP_422, false},
      {"4:2:0 progressive", 50, 34, TJSAMP_420, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> jpeg =
        Encode(Busy_Picture(c.width, c.height), c.subsampling, c.progressive);
    int width = 0, height = 0;
    const std::vector<uint8_t> reference = Reference_Decode(jpeg, width, height);
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);

    cDIBSection surface;
    Jpeg_Decoder decoder;
    ASSERT_EQ(decoder.Load_JPG_From_Buffer(surface, jpeg.data(), static_cast<int32_t>(jpeg.size())),
              Jpeg_Decode::OK);
    ASSERT_EQ(surface.Width(), width);
    ASSERT_EQ(surface.Height(), height);
    const std::vector<uint8_t> decoded =
        Top_Down_Rgb(surface.DIBSectionBitsPtr(), width, height, surface.BytesPerScanLine());
    size_t differing = 0;
    for (size_t i = 0; i < decoded.size(); ++i) differing += decoded[i] != reference[i];
    EXPECT_EQ(differing, 0u);

    // The pictures tell the quick settings from the accurate ones, so the check above has teeth.
    EXPECT_NE(Quick_Decode(jpeg, width, height, TJFLAG_FASTDCT), reference);
    EXPECT_NE(Quick_Decode(jpeg, width, height, TJFLAG_FASTUPSAMPLE), reference);
  }
}

}  // namespace
}  // namespace zv
