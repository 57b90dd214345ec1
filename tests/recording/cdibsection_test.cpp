/*
 * Checks a 24-bit bitmap surface from creation to saving, mostly by comparing raw bytes in its
 * memory with values worked out by hand. Two coordinate systems meet here: painter, pixel and
 * block-copy calls count rows from the top of the picture, while the bits pointer starts at the
 * bottom row. A top-row check therefore reads memory row Height() - 1. Colours passed as numbers
 * hold red in the low byte, yet the bytes lie blue, green, red. Each test builds its own surfaces
 * and must have a successful Create before it reads pixels.
 */
#include "recording/cdibsection.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cstring>

#include "platform/vb_error.h"
#include "tests/recording/scratch_folder.h"
#include "tests/support/run_time_error.h"

namespace zv {
namespace {

using test::Error_Of;

// Memory row r, pixel x, as blue-green-red bytes.
std::array<uint8_t, 3> Bytes_At(const cDIBSection& s, int row, int x) {
  // Rows lie a full stride apart, padding included: on a surface 3 pixels wide, row 1 starts at
  // byte 12, not 9. Neither index is checked, and the surface must have memory, because the
  // pointer is null after a failed Create or a ClearUp.
  const uint8_t* p = s.DIBSectionBitsPtr() + row * s.BytesPerScanLine() + 3 * x;
  return {p[0], p[1], p[2]};
}

TEST(cDIBSection, RowStrideAndImageSize) {
  struct Case {
    int32_t width, height, stride, size;
  };
  // A row takes 3 bytes per pixel, rounded up to a multiple of 4. 720 gives 2160 with no padding,
  // 721 gives 2163 and so 2164, and a width of 1 gives 3 and so 4. The image size is stride times
  // height, such as 8 x 3 = 24 for 2 x 3.
  for (const Case& c : {Case{720, 576, 2160, 1244160}, Case{721, 576, 2164, 1246464},
                        Case{1, 1, 4, 4}, Case{2, 3, 8, 24}, Case{576, 720, 1728, 1244160}}) {
    cDIBSection s;
    ASSERT_TRUE(s.Create(c.width, c.height));
    EXPECT_EQ(s.BytesPerScanLine(), c.stride) << c.width;
    EXPECT_EQ(s.SizeImage(), c.size) << c.width;
    EXPECT_EQ(s.Width(), c.width);
    EXPECT_EQ(s.Height(), c.height);
    EXPECT_EQ(s.pBitmapInfo()->bmiHeader.biSize, 40);
    EXPECT_EQ(s.BitCount(), 24);
    EXPECT_EQ(s.Planes(), 1);
    EXPECT_EQ(s.Compression(), 0);
    EXPECT_NE(s.hDC(), nullptr);
    EXPECT_NE(s.hDib(), 0);
  }
}

TEST(cDIBSection, FailedCreateAndClearUpKeepTheRequestedSize) {
  cDIBSection s;
  ASSERT_TRUE(s.Create(8, 6));
  // The failed call still drops the 8 x 6 surface made before it, so a caller can't fall back on
  // the old pixels. Only the requested numbers remain.
  EXPECT_FALSE(s.Create(0, 5));
  EXPECT_EQ(s.Width(), 0);
  EXPECT_EQ(s.Height(), 5);
  EXPECT_EQ(s.hDC(), nullptr);
  EXPECT_EQ(s.hDib(), 0);
  EXPECT_EQ(s.DIBSectionBitsPtr(), nullptr);
  // Pixel members on a surface without memory touch nothing.
  s.Fill_with_RGB(255);
  EXPECT_EQ(s.Image_Brightness(), 0);
  EXPECT_FALSE(s.SavePicture("unused.bmp"));

  ASSERT_TRUE(s.Create(8, 6));
  // The size outlives the memory, so a nonzero Width() doesn't prove that there are pixels; the
  // bits pointer does.
  s.ClearUp();
  EXPECT_EQ(s.Width(), 8);
  EXPECT_EQ(s.Height(), 6);
  EXPECT_EQ(s.DIBSectionBitsPtr(), nullptr);
  // Sizes past the 32-bit range overflow instead of wrapping.
  EXPECT_EQ(Error_Of([&] { s.Create(0x7FFFFFFF, 1); }), vberr::Overflow);
  // Here the row length still fits, 268435456 x 3 = 805306368. It is the product with 16 rows that
  // passes the 32-bit limit, whereas the case above already fails on one row.
  EXPECT_EQ(Error_Of([&] { s.Create(0x10000000, 16); }), vberr::Overflow);
}

TEST(cDIBSection, CreateKeepsTheDrawingHandleOpenOrClosed) {
  cDIBSection s;
  ASSERT_TRUE(s.Create(4, 4));
  EXPECT_FALSE(s.UseDrawDib());
  ASSERT_TRUE(s.Create(4, 4));
  EXPECT_FALSE(s.UseDrawDib());
  // With an argument the call sets the state, without one it reads it. Create carries an open
  // handle over to the new surface, and ClearUp closes it.
  s.UseDrawDib(true);
  ASSERT_TRUE(s.Create(5, 5));
  EXPECT_TRUE(s.UseDrawDib());
  s.ClearUp();
  EXPECT_FALSE(s.UseDrawDib());
}

TEST(cDIBSection, PainterDrawsFromTheTopLeftIntoBottomUpRows) {
  cDIBSection s;
  ASSERT_TRUE(s.Create(10, 6));
  s.Fill_with_RGB(0);
  QPainter& p = s.hDC()->Painter();
  p.setPen(QColor(255, 0, 0));
  p.drawLine(0, 0, 9, 0);                             // the picture's top row
  p.fillRect(QRect(0, 5, 10, 1), QColor(0, 0, 255));  // its bottom row
  p.drawLine(3, 1, 3, 2);  // a short vertical line: rows 1 and 2 of column 3
  // Picture row y is memory row last - y. With 6 rows, the vertical line on picture rows 1 and 2
  // lands in memory rows 4 and 3, and memory row 2 must stay black.
  const int last = s.Height() - 1;
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(Bytes_At(s, last, x), (std::array<uint8_t, 3>{0, 0, 255})) << x;
    EXPECT_EQ(Bytes_At(s, 0, x), (std::array<uint8_t, 3>{255, 0, 0})) << x;
  }
  EXPECT_EQ(Bytes_At(s, last - 1, 3), (std::array<uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ(Bytes_At(s, last - 2, 3), (std::array<uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ(Bytes_At(s, last - 3, 3), (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(Bytes_At(s, last - 2, 4), (std::array<uint8_t, 3>{0, 0, 0}));
  // GetPixel takes picture coordinates and returns red in the low byte, so the red line reads
  // 0x0000FF and the blue bottom row 0xFF0000. Column 10 is one past the last and gives
  // CLR_INVALID.
  EXPECT_EQ(s.hDC()->GetPixel(3, 2), 0x0000FFu);
  EXPECT_EQ(s.hDC()->GetPixel(0, 5), 0xFF0000u);
  EXPECT_EQ(s.hDC()->GetPixel(10, 0), CLR_INVALID);
  EXPECT_TRUE(s.hDC()->SetPixelV(9, 0, 0x00FF00));
  EXPECT_EQ(Bytes_At(s, last, 9), (std::array<uint8_t, 3>{0, 255, 0}));

  // An upright picture drawn through the painter stays upright.
  QImage picture(10, 6, QImage::Format_RGB32);
  picture.fill(Qt::black);
  // Only the top row is green, so a picture drawn upside down would show green in memory row 0
  // instead of the last row.
  for (int x = 0; x < 10; ++x) picture.setPixel(x, 0, qRgb(0, 255, 0));
  p.drawImage(QRect(0, 0, 10, 6), picture);
  EXPECT_EQ(Bytes_At(s, last, 5), (std::array<uint8_t, 3>{0, 255, 0}));
  EXPECT_EQ(Bytes_At(s, 0, 5), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST(cDIBSection, ScaledDrawPutsTheSurfaceTopAtTheCanvasTop) {
  cDIBSection s;
  ASSERT_TRUE(s.Create(4, 4));
  s.Fill_with_RGB(0);
  s.hDC()->Painter().fillRect(QRect(0, 0, 4, 1), QColor(255, 0, 0));
  s.hDC()->Painter().fillRect(QRect(0, 3, 4, 1), QColor(0, 0, 255));

  QImage box(8, 8, QImage::Format_RGB32);
  box.fill(Qt::white);
  // Four rows stretched over eight give each source row two box rows: 0 and 1 are red, 2 to 5
  // black, 6 and 7 blue.
  s.DIB_DrawDib2(box, 0, 0, 4, 4);
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(box.pixel(x, 0), qRgb(255, 0, 0)) << x;
    EXPECT_EQ(box.pixel(x, 1), qRgb(255, 0, 0)) << x;
    EXPECT_EQ(box.pixel(x, 3), qRgb(0, 0, 0)) << x;
    EXPECT_EQ(box.pixel(x, 7), qRgb(0, 0, 255)) << x;
  }
  // A source rectangle of the lower half fills the whole box.
  box.fill(Qt::white);
  // The source's top row comes before its left column in the arguments. Rows 2 and 3 are taken
  // here, four box rows each, so the change from black to blue falls between box rows 3 and 4.
  s.DIB_DrawDib2(box, 2, 0, 4, 2);
  EXPECT_EQ(box.pixel(0, 0), qRgb(0, 0, 0));
  EXPECT_EQ(box.pixel(0, 7), qRgb(0, 0, 255));
  EXPECT_EQ(box.pixel(0, 3), qRgb(0, 0, 0));
  EXPECT_EQ(box.pixel(0, 4), qRgb(0, 0, 255));
}

TEST(cDIBSection, BlockCopiesAreExact) {
  cDIBSection a, b;
  ASSERT_TRUE(a.Create(5, 3));
  ASSERT_TRUE(b.Create(5, 3));
  a.RandomiseBits(true);
  b.Fill_with_RGB(0);
  // The two -1 arguments ask for the whole picture. The comparison below covers the 15 pixel bytes
  // of each row and leaves out the padding byte.
  b.LoadPictureBlt(*a.hDC(), 0, 0, -1, -1);
  for (int row = 0; row < 3; ++row) {
    for (int x = 0; x < 5; ++x) EXPECT_EQ(Bytes_At(a, row, x), Bytes_At(b, row, x));
  }
  // A block from the picture's top-left lands at the top-left.
  b.Fill_with_RGB(0);
  // Picture row 0 is memory row 2 of 3. The block is 2 pixels wide and starts at column 1, so
  // target pixel 1 receives source pixel 0 while target pixel 0 stays black.
  ASSERT_TRUE(Bit_Blt(*b.hDC(), 1, 0, 2, 1, *a.hDC(), 0, 0));
  EXPECT_EQ(Bytes_At(b, 2, 1), Bytes_At(a, 2, 0));
  EXPECT_EQ(Bytes_At(b, 2, 0), (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_FALSE(Bit_Blt(*b.hDC(), 0, 0, 1, 1, *a.hDC(), 0, 0, 0x12345678));
}

TEST(cDIBSection, FillWritesPixelsAndLeavesThePadding) {
  cDIBSection s;
  ASSERT_TRUE(s.Create(3, 2));  // 9 bytes of pixels, 3 of padding per row
  // The marker byte shows whether a fill runs past the pixels: it must survive at bytes 9 to 11 of
  // each row.
  std::memset(s.DIBSectionBitsPtr(), 0x77, static_cast<size_t>(s.SizeImage()));
  s.Fill_with_RGB(255);
  for (int row = 0; row < 2; ++row) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Bytes_At(s, row, x), (std::array<uint8_t, 3>{0, 0, 255}));
    for (int pad = 9; pad < 12; ++pad) {
      EXPECT_EQ(s.DIBSectionBitsPtr()[row * 12 + pad], 0x77);
    }
  }
  s.Fill_with_RGB(0x123456);
  EXPECT_EQ(Bytes_At(s, 0, 0), (std::array<uint8_t, 3>{0x12, 0x34, 0x56}));
  // Colours run from 0 to 0xFFFFFF; these two calls try the values just outside either end.
  EXPECT_EQ(Error_Of([&] { s.Fill_with_RGB(-1); }), vberr::Overflow);
  EXPECT_EQ(Error_Of([&] { s.Fill_with_RGB(0x1000000); }), vberr::Overflow);
}

TEST(cDIBSection, MeasuresAndTheirLimits) {
  cDIBSection s;
  ASSERT_TRUE(s.Create(4, 11));  // samples at memory rows 0, 5, 10
  s.Fill_with_RGB(0);
  uint8_t* bits = s.DIBSectionBitsPtr();
  const int stride = s.BytesPerScanLine();
  // One channel is set per sampled row, each time a different one. Brightness is the plain mean of
  // the channel sums, (30 + 90 + 180) / 3 = 100, and contrast the mean distance from it.
  bits[0] = 30;                 // row 0: sum 30
  bits[5 * stride + 2] = 90;    // row 5: sum 90
  bits[10 * stride + 1] = 180;  // row 10: sum 180
  EXPECT_EQ(s.Image_Brightness(), 100);
  EXPECT_EQ(s.Image_Contrast(), 53);  // (70 + 10 + 80) / 3 = 53.3
  // Row 10 in memory is the picture's top row.
  EXPECT_FLOAT_EQ(s.Pixel_Luminance(0, 0), 0.59f * 180);
  EXPECT_EQ(Error_Of([&] { s.Pixel_Luminance(4, 0); }), vberr::Subscript_Out_Of_Range);
  EXPECT_EQ(Error_Of([&] { s.Pixel_Luminance(0, 11); }), vberr::Subscript_Out_Of_Range);
  // 10923 x 3 = 32769 is just over the 16-bit limit of 32767, so this column ends in an overflow
  // and not in the subscript error that column 4 gives.
  EXPECT_EQ(Error_Of([&] { s.Pixel_Luminance(10923, 0); }), vberr::Overflow);
}

TEST(cDIBSection, ResampleCopiesOrInterpolates) {
  cDIBSection s;
  ASSERT_TRUE(s.Create(3, 2));
  s.RandomiseBits(false);
  // Height comes first: the surface is 3 wide and 2 high, so this asks for its own size and must
  // return identical pixels.
  auto same = s.Resample(2, 3);
  ASSERT_NE(same, nullptr);
  for (int row = 0; row < 2; ++row) {
    for (int x = 0; x < 3; ++x) EXPECT_EQ(Bytes_At(*same, row, x), Bytes_At(s, row, x));
  }
  // 2 x 2 with blue 0, 100 in the bottom row and 200, 255 above, to 4 x 4.
  cDIBSection q;
  ASSERT_TRUE(q.Create(2, 2));
  q.Fill_with_RGB(0);
  // A row of 2 pixels takes 6 bytes and is padded to 8, so offsets 8 and 11 are the blue bytes of
  // the upper row.
  uint8_t* b = q.DIBSectionBitsPtr();
  b[0] = 0;
  b[3] = 100;
  b[8] = 200;
  b[11] = 255;
  auto big = q.Resample(4, 4);
  ASSERT_NE(big, nullptr);
  // Scale 1/4: row 1 (fy 0.25) between 0 and 200 gives 50; column 2 (fx 0.5) of row 0 gives 50.
  EXPECT_EQ(Bytes_At(*big, 0, 0)[0], 0);
  EXPECT_EQ(Bytes_At(*big, 1, 0)[0], 50);
  EXPECT_EQ(Bytes_At(*big, 0, 2)[0], 50);
  // Row 3, column 3: a = 150, b = 216, 150 x 0.25 + 216 x 0.75 = 199.5, halves to even.
  EXPECT_EQ(Bytes_At(*big, 3, 3)[0], 200);
  EXPECT_EQ(q.Resample(0, 4), nullptr);

  cDIBSection thin;
  ASSERT_TRUE(thin.Create(1, 4));
  // A source one pixel wide has no right-hand neighbour to interpolate with, which raises an
  // error, unlike the zero size above that returns null.
  EXPECT_EQ(Error_Of([&] { thin.Resample(2, 2); }), vberr::Subscript_Out_Of_Range);
}

TEST(cDIBSection, SavePictureWritesABitmapFile) {
  test::Scratch_Folder dir;
  cDIBSection s;
  ASSERT_TRUE(s.Create(2, 2));
  s.Fill_with_RGB(0x0000FF);
  ASSERT_TRUE(s.SavePicture(dir / "two.bmp"));
  const std::vector<uint8_t> file = test::File_Bytes(dir / "two.bmp");
  // The pixels start at byte 58 and take two rows of 8 bytes, 58 + 16 = 74. The numbers checked
  // below fit in one byte, so reading the low byte of each little-endian field is enough.
  ASSERT_EQ(file.size(), 74u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(file[2], 74);
  EXPECT_EQ(file[10], 58);
  EXPECT_EQ(file[14], 40);
  EXPECT_EQ(file[18], 2);   // width
  EXPECT_EQ(file[22], 2);   // height, positive: bottom-up
  EXPECT_EQ(file[28], 24);  // bits per pixel
  EXPECT_EQ(file[34], 16);  // image size
  EXPECT_EQ(file[58 + 2], 255);
  // A path that can't be opened raises an error, while a surface without memory makes the same
  // method return false. Callers have to handle both.
  EXPECT_EQ(Error_Of([&] { s.SavePicture(dir / "missing/x.bmp"); }), 17);
}

}  // namespace
}  // namespace zv
