#pragma once
// The device context of a surface (cDIBSection): a painter over the surface's own pixel bytes.
//
// The bytes stay where the surface keeps them: 24 bits per pixel in the order blue, green, red,
// rows bottom-up (memory row 0 is the picture's bottom row), each row padded to 4 bytes. The
// JPEG decoder and the image kernels write them directly; the painter draws into the same bytes,
// so what one writes the other sees at once, with nothing copied.
//
// Drawing coordinates count from the picture's top-left corner, as they did on the original's
// device contexts: the painter carries a vertical flip. Text and images drawn through it come out
// upright in the picture. Fills, rectangles, horizontal and vertical lines of any width land on
// the same pixels as on a top-down device (a line at y = 0 lands in the last memory row);
// diagonal lines and curves may differ by a pixel where the rasterizer breaks a tie. Single
// pixels go through SetPixelV: QPainter::drawPoint lands one pixel off under a flip.
//
// The painter is made on first use and kept for the surface's life, so a pen, brush or font set
// on it stays set between calls, as objects selected into a device context did. It belongs to the
// surface: never begin another QPainter on Memory_Image(), and never keep a copy of that image.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRectF>
#include <cstdint>
#include <memory>

class QColor;

namespace zv {

// Raster operations of the block copies, with the values the original passed.
namespace raster_op {
inline constexpr uint32_t SRCCOPY = 0x00CC0020;
inline constexpr uint32_t SRCPAINT = 0x00EE0086;
inline constexpr uint32_t SRCAND = 0x008800C6;
inline constexpr uint32_t SRCINVERT = 0x00660046;
inline constexpr uint32_t NOTSRCCOPY = 0x00330008;
inline constexpr uint32_t DSTINVERT = 0x00550009;
inline constexpr uint32_t BLACKNESS = 0x00000042;
inline constexpr uint32_t WHITENESS = 0x00FF0062;
}  // namespace raster_op

// What GetPixel answers for a point outside the surface.
inline constexpr uint32_t CLR_INVALID = 0xFFFFFFFF;

// A colour value as the drawing calls take it: red in bits 0-7, green in 8-15, blue in 16-23.
QColor Colour_To_QColor(int32_t colour);
int32_t QColor_To_Colour(const QColor& colour);

class Surface_DC {
 public:
  // bits must hold stride x height bytes and outlive this object; stride is a multiple of 4.
  Surface_DC(uint8_t* bits, int32_t width, int32_t height, int32_t stride);
  ~Surface_DC();
  Surface_DC(const Surface_DC&) = delete;
  Surface_DC& operator=(const Surface_DC&) = delete;

  // The surface's painter, in picture coordinates (top-left origin). Begun on first use.
  QPainter& Painter();
  // Ends the painter; the next Painter() starts afresh with the default pen, brush and font.
  void End_Painting();
  bool Painting() const { return painter_ != nullptr; }

  // The bytes as an image in memory order: image row 0 is the picture's bottom row.
  const QImage& Memory_Image() const { return image_; }

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Stride() const { return stride_; }
  uint8_t* Bits() const { return bits_; }

  // The pixel at x, y (top-left origin) as a colour value; CLR_INVALID outside the surface.
  uint32_t GetPixel(int32_t x, int32_t y) const;
  // Sets one pixel; false outside the surface.
  bool SetPixelV(int32_t x, int32_t y, int32_t colour);

 private:
  uint8_t* bits_;
  int32_t width_, height_, stride_;
  QImage image_;
  std::unique_ptr<QPainter> painter_;
};

// BitBlt between two surfaces: the w x h block at sx, sy of src onto x, y of dst, both in
// picture coordinates, clipped to both surfaces, byte-exact. A raster operation this layer does
// not know leaves dst unchanged and gives false, as the call did.
bool Bit_Blt(Surface_DC& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface_DC& src,
             int32_t sx, int32_t sy, uint32_t rop = raster_op::SRCCOPY);

// The scaled draw (DrawDibDraw, StretchBlt): the source rectangle of the surface's picture
// (top-left origin) drawn over dest on any painter, the picture's top at dest's top. The surface's
// bytes are drawn where they lie; nothing is copied. Raster operations other than SRCCOPY map to
// the painter's raster composition modes.
void Draw_Surface(QPainter& target, const QRectF& dest, const Surface_DC& src, const QRectF& source,
                  uint32_t rop = raster_op::SRCCOPY);

}  // namespace zv
