#pragma once
// cDIBSection: the program's off-screen picture. Every decoded frame, line-doubled or turned
// field and the overlay with the lane marks lives in one. 24 bits per pixel, bytes blue, green,
// red; rows bottom-up (the first row in memory is the picture's bottom row), each row padded to a
// multiple of 4 bytes (BytesPerScanLine).
//
// The pixel bytes are handed to the JPEG decoder and the image kernels by address
// (DIBSectionBitsPtr) and drawn on through the surface's device context, hDC(): a painter layer
// over the same bytes (recording/surface_dc.h). The address is valid from a successful Create
// until the next Create or ClearUp.
//
// Width and Height report the size last asked of Create, also after a failed Create or ClearUp.
// The pixel members neither read nor write while the surface has no pixel memory.

#include <cstdint>
#include <memory>
#include <string>

#include "recording/surface_dc.h"

class QImage;
class QPaintDevice;
class QPainter;
class QSizeF;

namespace zv {

// The bitmap information record: the 40-byte header followed by one colour entry that stays
// zero, as the bitmap file and the drawing calls take it.
struct Bitmap_Info_Header {
  int32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // positive: rows bottom-up
  int16_t biPlanes = 1;
  int16_t biBitCount = 24;
  int32_t biCompression = 0;  // uncompressed
  int32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
static_assert(sizeof(Bitmap_Info_Header) == 40);

struct Bitmap_Info {
  Bitmap_Info_Header bmiHeader;
  uint8_t bmiColors[4] = {0, 0, 0, 0};
};
static_assert(sizeof(Bitmap_Info) == 44);

class cDIBSection {
 public:
  cDIBSection() = default;
  ~cDIBSection();
  cDIBSection(const cDIBSection&) = delete;
  cDIBSection& operator=(const cDIBSection&) = delete;

  // Three values kept for the owner; nothing in the surface uses them.
  void Capture_events(int32_t v) { capture_events_ = v; }
  int32_t Capture_events() const { return capture_events_; }
  void Capture_Local(int32_t v) { capture_local_ = v; }
  int32_t Capture_Local() const { return capture_local_; }
  void Capture_Mill(int32_t v) { capture_mill_ = v; }
  int32_t Capture_Mill() const { return capture_mill_; }

  // The owner's label; the surface only keeps it.
  void ID_string(const std::string& id) { id_string_ = id; }

  // The scaled-drawing handle: opened lazily by the drawing members, kept across Create.
  bool UseDrawDib() const { return drawdib_ != 0; }
  void UseDrawDib(bool bState);

  // Fills the information record for lWidth x lHeight and makes the pixel memory; hDib gets its
  // handle (0 when it could not be made). A width or image size past the signed 32-bit range
  // raises error 6.
  bool CreateDIB(int32_t lWidth, int32_t lHeight, int32_t& hDib);
  // Makes the surface a copy of a picture, at the picture's size.
  void CreateFromPicture(const QImage& picThis);
  // Frees the old surface, then makes the pixel memory and its device context. The new pixels
  // are not cleared by the surface (fresh memory comes zeroed).
  bool Create(int32_t lWidth, int32_t lHeight);

  int32_t BytesPerScanLine() const;
  int32_t Width() const { return info_.bmiHeader.biWidth; }
  int32_t Height() const { return info_.bmiHeader.biHeight; }
  const Bitmap_Info* pBitmapInfo() const { return &info_; }
  int32_t SizeImage() const { return info_.bmiHeader.biSizeImage; }
  const Bitmap_Info* Addr_InfoHeader() const { return &info_; }
  int16_t BitCount() const { return info_.bmiHeader.biBitCount; }
  int16_t ClrImportant() const { return static_cast<int16_t>(info_.bmiHeader.biClrImportant); }
  int16_t ClrUsed() const { return static_cast<int16_t>(info_.bmiHeader.biClrUsed); }
  int32_t Compression() const { return info_.bmiHeader.biCompression; }
  int16_t Planes() const { return info_.bmiHeader.biPlanes; }
  int16_t SizeInfoHeader() const { return 40; }
  int32_t XPelsPerMeter() const { return info_.bmiHeader.biXPelsPerMeter; }
  int32_t YPelsPerMeter() const { return info_.bmiHeader.biYPelsPerMeter; }

  // Mean brightness (blue + green + red) and mean deviation from it, over the first pixel of
  // every fifth memory row; 0 for a surface of height 0.
  int16_t Image_Brightness() const;
  int16_t Image_Contrast() const;
  // 0.59 green + 0.30 red + 0.11 blue of the pixel at x, y (y from the picture's top). Error 6
  // for x beyond 10922, error 9 outside the surface.
  float Pixel_Luminance(int32_t x, int32_t y) const;

  // Copies a block of another surface's picture into this one at 0, 0; a negative width or
  // height takes this surface's.
  void LoadPictureBlt(const Surface_DC& lHDC, int32_t lSrcLeft, int32_t lSrcTop, int32_t lSrcWidth,
                      int32_t lSrcHeight, uint32_t eRop = raster_op::SRCCOPY);
  // Writes the surface as a bitmap file; true when the whole file was written. A file that
  // cannot be created raises error 17 with the system's text for the reason.
  bool SavePicture(const std::string& sFileName) const;

  // The scaled draws into a picture box. The box is a paint device (its size is the box's
  // ScaleWidth x ScaleHeight) or a painter already active on one together with that size.
  void DIB_DrawDib(QPaintDevice& box);
  void DIB_DrawDib2(QPaintDevice& box, int16_t src_top, int16_t src_left, int16_t src_width,
                    int16_t src_height);
  void DIB_DrawDib2(QPainter& box, const QSizeF& scale_size, int16_t src_top, int16_t src_left,
                    int16_t src_width, int16_t src_height);
  // The whole surface into a rectangle of another painter; a negative width or height takes
  // the surface's. A failure shows "DIB_paintpicture error".
  void DIB_PaintPicture(QPainter& lHDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
                        int32_t lDestHeight, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                        uint32_t eRop = raster_op::SRCCOPY);
  void PaintPicture(QPainter& lHDC, int32_t lDestLeft, int32_t lDestTop, int32_t lDestWidth,
                    int32_t lDestHeight, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                    uint32_t eRop = raster_op::SRCCOPY);
  void StretchPicture(QPaintDevice& box);

  // The device context (nullptr when the surface has none), the section's handle (0 when
  // none) and the pixel address (nullptr when none).
  Surface_DC* hDC() const { return dc_.get(); }
  int32_t hDib() const { return hdib_; }
  uint8_t* DIBSectionBitsPtr() const { return bits_.get(); }

  // Noise: grey noise, or green and red noise over no blue.
  void RandomiseBits(bool bGray);
  // Every pixel one colour value (0x00BBGGRR); the row padding is left alone. A value outside 0
  // to 16777215 raises error 6.
  void Fill_with_RGB(int32_t Fill_color);
  void ClearUp();
  // A resized copy (bilinear), or nullptr when the new surface cannot be made. Height first.
  std::unique_ptr<cDIBSection> Resample(int32_t lNewHeight, int32_t lNewWidth) const;

 private:
  struct Free_Bits {
    void operator()(uint8_t* p) const;
  };
  // The byte at byte column col of memory row row; error 9 outside the surface.
  uint8_t Byte_At(int64_t col, int64_t row) const;
  uint8_t& Byte_At(int64_t col, int64_t row);
  void Resample_DIB(cDIBSection& target) const;

  Bitmap_Info info_;
  std::unique_ptr<uint8_t, Free_Bits> bits_;
  std::unique_ptr<Surface_DC> dc_;
  int32_t hdib_ = 0;
  int32_t drawdib_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::string id_string_;
  int32_t capture_mill_ = 0;
  int32_t capture_local_ = 0;
  int32_t capture_events_ = 0;
  bool drawing_ = false;
};

}  // namespace zv
