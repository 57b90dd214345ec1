#include "recording/cdibsection.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QSizeF>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/error_trap.h"
#include "platform/dialogs.h"
#include "platform/vb_error.h"

namespace zv {

namespace {

// The largest pixel memory a surface takes. A size beyond it fails as a section the system
// could not make, rather than reserving memory no frame of this program needs.
constexpr int64_t Max_Surface_Bytes = int64_t{1} << 29;

// Handles only need to be distinct and non-zero while they are held.
int32_t Next_Handle() {
  static int32_t next = 0;
  if (++next <= 0) next = 1;
  return next;
}

}  // namespace

void cDIBSection::Free_Bits::operator()(uint8_t* p) const { std::free(p); }

cDIBSection::~cDIBSection() { ClearUp(); }

void cDIBSection::UseDrawDib(bool bState) {
  if (bState) {
    if (drawdib_ == 0) drawdib_ = Next_Handle();
  } else {
    drawdib_ = 0;
  }
}

int32_t cDIBSection::BytesPerScanLine() const {
  const int64_t row = (3 * int64_t{info_.bmiHeader.biWidth} + 3) & ~int64_t{3};
  if (3 * int64_t{info_.bmiHeader.biWidth} + 3 > std::numeric_limits<int32_t>::max()) {
    Raise(vberr::Overflow);
  }
  return static_cast<int32_t>(row);
}

bool cDIBSection::CreateDIB(int32_t lWidth, int32_t lHeight, int32_t& hDib) {
  info_ = Bitmap_Info{};
  info_.bmiHeader.biWidth = lWidth;
  info_.bmiHeader.biHeight = lHeight;
  const int64_t size = int64_t{BytesPerScanLine()} * lHeight;
  if (size > std::numeric_limits<int32_t>::max() || size < std::numeric_limits<int32_t>::min()) {
    Raise(vberr::Overflow);
  }
  info_.bmiHeader.biSizeImage = static_cast<int32_t>(size);
  hDib = 0;
  if (lWidth > 0 && lHeight > 0 && size <= Max_Surface_Bytes) {
    bits_.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(size), 1)));
    if (bits_) hDib = Next_Handle();
  }
  width_ = lWidth;
  height_ = lHeight;
  return hDib != 0;
}

bool cDIBSection::Create(int32_t lWidth, int32_t lHeight) {
  const bool drawdib_was_open = UseDrawDib();
  ClearUp();
  if (!CreateDIB(lWidth, lHeight, hdib_)) {
    bits_.reset();
    return false;
  }
  dc_ = std::make_unique<Surface_DC>(bits_.get(), lWidth, lHeight, BytesPerScanLine());
  UseDrawDib(drawdib_was_open);
  width_ = lWidth;
  height_ = lHeight;
  return true;
}

void cDIBSection::CreateFromPicture(const QImage& picThis) {
  if (picThis.isNull() || !Create(picThis.width(), picThis.height())) return;
  // The picture is top-down; the surface keeps its rows bottom-up.
  const QImage bgr = picThis.convertToFormat(QImage::Format_BGR888);
  const int32_t stride = BytesPerScanLine();
  for (int32_t y = 0; y < height_; ++y) {
    std::memcpy(bits_.get() + static_cast<ptrdiff_t>(height_ - 1 - y) * stride,
                bgr.constScanLine(y), static_cast<size_t>(3) * width_);
  }
  width_ = picThis.width();
  height_ = picThis.height();
}

void cDIBSection::ClearUp() {
  dc_.reset();
  bits_.reset();
  hdib_ = 0;
  drawdib_ = 0;
}

void cDIBSection::LoadPictureBlt(const Surface_DC& lHDC, int32_t lSrcLeft, int32_t lSrcTop,
                                 int32_t lSrcWidth, int32_t lSrcHeight, uint32_t eRop) {
  if (lSrcWidth < 0) lSrcWidth = Width();
  if (lSrcHeight < 0) lSrcHeight = Height();
  if (dc_) Bit_Blt(*dc_, 0, 0, lSrcWidth, lSrcHeight, lHDC, lSrcLeft, lSrcTop, eRop);
}

void cDIBSection::DIB_DrawDib(QPaintDevice& box) {
  // The original drew into a destination of no size, so nothing showed; keep it a scaled
  // draw of the box-sized top-left block over the whole box, the useful reading of its call.
  UseDrawDib(true);
  if (!dc_) return;
  QPainter painter(&box);
  if (!painter.isActive()) return;
  Draw_Surface(painter, QRectF(0, 0, box.width(), box.height()), *dc_,
               QRectF(0, 0, box.width(), box.height()));
}

void cDIBSection::DIB_DrawDib2(QPaintDevice& box, int16_t src_top, int16_t src_left,
                               int16_t src_width, int16_t src_height) {
  if (drawing_) return;
  QPainter painter(&box);
  if (!painter.isActive()) return;
  DIB_DrawDib2(painter, QSizeF(box.width(), box.height()), src_top, src_left, src_width,
               src_height);
}

void cDIBSection::DIB_DrawDib2(QPainter& box, const QSizeF& scale_size, int16_t src_top,
                               int16_t src_left, int16_t src_width, int16_t src_height) {
  if (drawing_) return;
  drawing_ = true;
  UseDrawDib(true);
  // The box's scale sizes are whole pixels, halves to even.
  const double w = std::nearbyint(scale_size.width());
  const double h = std::nearbyint(scale_size.height());
  if (dc_)
    Draw_Surface(box, QRectF(0, 0, w, h), *dc_, QRectF(src_left, src_top, src_width, src_height));
  drawing_ = false;
}

void cDIBSection::DIB_PaintPicture(QPainter& lHDC, int32_t lDestLeft, int32_t lDestTop,
                                   int32_t lDestWidth, int32_t lDestHeight, int32_t lSrcLeft,
                                   int32_t lSrcTop, uint32_t eRop) {
  const bool ok = Caught([&] {
    UseDrawDib(true);
    if (lDestWidth < 0) lDestWidth = Width();
    if (lDestHeight < 0) lDestHeight = Height();
    // With the scaled-drawing handle open the original stretched the whole surface and
    // ignored the raster operation; the handle is always there in this program.
    (void)eRop;
    if (dc_) {
      Draw_Surface(lHDC, QRectF(lDestLeft, lDestTop, lDestWidth, lDestHeight), *dc_,
                   QRectF(lSrcLeft, lSrcTop, width_, height_));
    }
  });
  if (!ok) MsgBox("DIB_paintpicture error", vbOKOnly);
}

void cDIBSection::PaintPicture(QPainter& lHDC, int32_t lDestLeft, int32_t lDestTop,
                               int32_t lDestWidth, int32_t lDestHeight, int32_t lSrcLeft,
                               int32_t lSrcTop, uint32_t eRop) {
  if (lDestWidth < 0) lDestWidth = Width();
  if (lDestHeight < 0) lDestHeight = Height();
  if (!dc_) return;
  // A block copy: one surface pixel per target pixel.
  Draw_Surface(lHDC, QRectF(lDestLeft, lDestTop, lDestWidth, lDestHeight), *dc_,
               QRectF(lSrcLeft, lSrcTop, lDestWidth, lDestHeight), eRop);
}

void cDIBSection::StretchPicture(QPaintDevice& box) {
  if (!dc_) return;
  QPainter painter(&box);
  if (!painter.isActive()) return;
  Draw_Surface(painter, QRectF(0, 0, box.width(), box.height()), *dc_,
               QRectF(0, 0, Width(), Height()));
}

}  // namespace zv
