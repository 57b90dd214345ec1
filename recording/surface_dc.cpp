#include "recording/surface_dc.h"

#include <QColor>
#include <QTransform>
#include <algorithm>
#include <cstring>
#include <vector>

#include "recording/surface_blit.h"

namespace zv {

namespace {

// The painter maps picture row y to memory row height - 1 - y. The plain flip (y -> height - y)
// puts filled areas right but sends one-pixel lines one row off, because Qt lights the pixel
// below and right of an aliased line; lifting the flip by 1/256 of a pixel puts lines where a
// top-down device puts them, and leaves fills, outlines and images where they were.
constexpr double Flip_Lift = 1.0 / 256.0;

// The memory row of a picture row.
inline int32_t Memory_Row(int32_t height, int32_t y) { return height - 1 - y; }

QPainter::CompositionMode Composition_For(uint32_t rop) {
  switch (rop) {
    case raster_op::SRCPAINT:
      return QPainter::RasterOp_SourceOrDestination;
    case raster_op::SRCAND:
      return QPainter::RasterOp_SourceAndDestination;
    case raster_op::SRCINVERT:
      return QPainter::RasterOp_SourceXorDestination;
    case raster_op::NOTSRCCOPY:
      return QPainter::RasterOp_NotSource;
    default:
      return QPainter::CompositionMode_Source;
  }
}

}  // namespace

QColor Colour_To_QColor(int32_t colour) {
  const auto c = static_cast<uint32_t>(colour);
  return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                static_cast<int>((c >> 16) & 0xFF));
}

int32_t QColor_To_Colour(const QColor& colour) {
  return static_cast<int32_t>(static_cast<uint32_t>(colour.red()) |
                              static_cast<uint32_t>(colour.green()) << 8 |
                              static_cast<uint32_t>(colour.blue()) << 16);
}

Surface_DC::Surface_DC(uint8_t* bits, int32_t width, int32_t height, int32_t stride)
    : bits_(bits),
      width_(width),
      height_(height),
      stride_(stride),
      image_(bits, width, height, stride, QImage::Format_BGR888) {}

Surface_DC::~Surface_DC() { End_Painting(); }

QPainter& Surface_DC::Painter() {
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setTransform(QTransform(1, 0, 0, -1, 0, height_ - Flip_Lift));
  }
  return *painter_;
}

void Surface_DC::End_Painting() {
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

uint32_t Surface_DC::GetPixel(int32_t x, int32_t y) const {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  const uint8_t* p = bits_ + static_cast<ptrdiff_t>(Memory_Row(height_, y)) * stride_ + 3 * x;
  return static_cast<uint32_t>(p[2]) | static_cast<uint32_t>(p[1]) << 8 |
         static_cast<uint32_t>(p[0]) << 16;
}

bool Surface_DC::SetPixelV(int32_t x, int32_t y, int32_t colour) {
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  uint8_t* p = bits_ + static_cast<ptrdiff_t>(Memory_Row(height_, y)) * stride_ + 3 * x;
  const auto c = static_cast<uint32_t>(colour);
  p[0] = static_cast<uint8_t>(c >> 16);
  p[1] = static_cast<uint8_t>(c >> 8);
  p[2] = static_cast<uint8_t>(c);
  return true;
}

bool Bit_Blt(Surface_DC& dst, int32_t x, int32_t y, int32_t w, int32_t h, const Surface_DC& src,
             int32_t sx, int32_t sy, uint32_t rop) {
  using namespace raster_op;
  const bool uses_source = rop != DSTINVERT && rop != BLACKNESS && rop != WHITENESS;
  if (rop != SRCCOPY && rop != SRCPAINT && rop != SRCAND && rop != SRCINVERT && rop != NOTSRCCOPY &&
      uses_source) {
    return false;
  }
  if (!dst.Bits() || (uses_source && !src.Bits())) return false;
  // Clip the block to the destination, and to the source where the operation reads it.
  int64_t x0 = x, y0 = y, x1 = int64_t{x} + w, y1 = int64_t{y} + h;
  const int64_t dx_to_src = int64_t{sx} - x, dy_to_src = int64_t{sy} - y;
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, dst.Width());
  y1 = std::min<int64_t>(y1, dst.Height());
  if (uses_source) {
    x0 = std::max<int64_t>(x0, -dx_to_src);
    y0 = std::max<int64_t>(y0, -dy_to_src);
    x1 = std::min<int64_t>(x1, src.Width() - dx_to_src);
    y1 = std::min<int64_t>(y1, src.Height() - dy_to_src);
  }
  if (x0 >= x1 || y0 >= y1) return true;
  const size_t row_bytes = static_cast<size_t>(3 * (x1 - x0));
  // A copy within one surface may overlap itself: take the source rows first.
  std::vector<uint8_t> staged;
  if (uses_source && src.Bits() == dst.Bits()) {
    staged.resize(row_bytes * static_cast<size_t>(y1 - y0));
    for (int64_t row = y0; row < y1; ++row) {
      const uint8_t* s =
          src.Bits() + static_cast<ptrdiff_t>(src.Height() - 1 - (row + dy_to_src)) * src.Stride() +
          3 * (x0 + dx_to_src);
      std::memcpy(staged.data() + static_cast<size_t>(row - y0) * row_bytes, s, row_bytes);
    }
  }
  for (int64_t row = y0; row < y1; ++row) {
    uint8_t* d =
        dst.Bits() + static_cast<ptrdiff_t>(dst.Height() - 1 - row) * dst.Stride() + 3 * x0;
    const uint8_t* s = nullptr;
    if (!staged.empty()) {
      s = staged.data() + static_cast<size_t>(row - y0) * row_bytes;
    } else if (uses_source) {
      s = src.Bits() + static_cast<ptrdiff_t>(src.Height() - 1 - (row + dy_to_src)) * src.Stride() +
          3 * (x0 + dx_to_src);
    }
    switch (rop) {
      case SRCCOPY:
        std::memmove(d, s, row_bytes);
        break;
      case SRCPAINT:
        for (size_t i = 0; i < row_bytes; ++i) d[i] |= s[i];
        break;
      case SRCAND:
        for (size_t i = 0; i < row_bytes; ++i) d[i] &= s[i];
        break;
      case SRCINVERT:
        for (size_t i = 0; i < row_bytes; ++i) d[i] ^= s[i];
        break;
      case NOTSRCCOPY:
        for (size_t i = 0; i < row_bytes; ++i) d[i] = static_cast<uint8_t>(~s[i]);
        break;
      case DSTINVERT:
        for (size_t i = 0; i < row_bytes; ++i) d[i] = static_cast<uint8_t>(~d[i]);
        break;
      case BLACKNESS:
        std::memset(d, 0, row_bytes);
        break;
      default:
        std::memset(d, 0xFF, row_bytes);
        break;
    }
  }
  return true;
}

void Draw_Surface(QPainter& target, const QRectF& dest, const Surface_DC& src, const QRectF& source,
                  uint32_t rop) {
  if (!src.Bits() || !target.isActive()) return;
  // A frame shown at every field step onto a box held as a 32-bit image: one direct pass.
  if (rop == raster_op::SRCCOPY && Draw_Surface_Direct(target, dest, src, source)) return;
  // The image rows run bottom-up, so the source rectangle is taken from the bottom and drawn
  // with a flip: the picture's top row ends at dest's top edge.
  const QRectF from(source.x(), src.Height() - source.y() - source.height(), source.width(),
                    source.height());
  target.save();
  target.setCompositionMode(Composition_For(rop));
  target.translate(dest.x(), dest.y() + dest.height());
  target.scale(1, -1);
  target.drawImage(QRectF(0, 0, dest.width(), dest.height()), src.Memory_Image(), from);
  target.restore();
}

}  // namespace zv
