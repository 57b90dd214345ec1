#include "recording/surface_blit.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include "recording/surface_dc.h"

namespace zv {

namespace {

// A pixel's three bytes read as the low bytes of a 32-bit number are its blue, green, red.
static_assert(std::endian::native == std::endian::little);

bool Whole(double v) { return v == std::floor(v) && std::abs(v) < (1 << 30); }

// One row of blue-green-red pixels as opaque 32-bit pixels.
void Convert_Row_Plain(const uint8_t* from, uint32_t* onto, int32_t count) {
  for (int32_t x = 0; x < count; ++x, from += 3) {
    onto[x] = 0xFF000000u | static_cast<uint32_t>(from[2]) << 16 |
              static_cast<uint32_t>(from[1]) << 8 | from[0];
  }
}

#if defined(__x86_64__) || defined(__i386__)
// Four pixels a step: their 12 bytes spread into four 32-bit lanes with one byte shuffle. Each
// load takes 16 bytes, so the last pixels of the row, whose load would reach past the row's
// bytes, go the plain way.
__attribute__((target("ssse3"))) void Convert_Row_Ssse3(const uint8_t* from, uint32_t* onto,
                                                        int32_t count) {
  const __m128i spread = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
  const __m128i opaque = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  int32_t x = 0;
  for (; 3 * (x + 4) + 4 <= 3 * count; x += 4) {
    const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3 * x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(onto + x),
                     _mm_or_si128(_mm_shuffle_epi8(bgr, spread), opaque));
  }
  Convert_Row_Plain(from + 3 * x, onto + x, count - x);
}

// Enlarging, four neighbouring box pixels take their pixels from within 12 bytes of the
// surface's row: one 16-byte load and one byte shuffle (a mask per group of four, made once per
// draw) make all four. The caller keeps every load within the surface's memory.
__attribute__((target("ssse3"))) void Gather_Groups_Ssse3(const uint8_t* row,
                                                          const int32_t* group_offsets,
                                                          const uint8_t* masks, size_t groups,
                                                          uint32_t* onto) {
  const __m128i opaque = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  for (size_t g = 0; g < groups; ++g) {
    const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + group_offsets[g]));
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(masks + 16 * g));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(onto + 4 * g),
                     _mm_or_si128(_mm_shuffle_epi8(bgr, mask), opaque));
  }
}

bool Has_Ssse3() {
  static const bool ssse3 = __builtin_cpu_supports("ssse3");
  return ssse3;
}

void Convert_Row(const uint8_t* from, uint32_t* onto, int32_t count) {
  if (Has_Ssse3()) {
    Convert_Row_Ssse3(from, onto, count);
  } else {
    Convert_Row_Plain(from, onto, count);
  }
}
#else
void Convert_Row(const uint8_t* from, uint32_t* onto, int32_t count) {
  Convert_Row_Plain(from, onto, count);
}
bool Has_Ssse3() { return false; }
void Gather_Groups_Ssse3(const uint8_t*, const int32_t*, const uint8_t*, size_t, uint32_t*) {}
#endif

}  // namespace

QImage* Writable_Image_Of(QPainter& painter) {
  if (!painter.isActive()) return nullptr;
  QPaintDevice* device = painter.device();
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied) {
    return nullptr;
  }
  // Written in place: an image whose pixels another copy shares is left to the painter.
  if (!image->isDetached()) return nullptr;
  if (painter.hasClipping() || painter.opacity() != 1.0) return nullptr;
  if (painter.deviceTransform().type() > QTransform::TxTranslate) return nullptr;
  return image;
}

bool Draw_Surface_Direct(QPainter& target, const QRectF& dest, const Surface_DC& src,
                         const QRectF& source) {
  if (!src.Bits()) return false;
  QImage* image = Writable_Image_Of(target);
  if (!image) return false;
  const QPainter::CompositionMode mode = target.compositionMode();
  if (mode != QPainter::CompositionMode_SourceOver && mode != QPainter::CompositionMode_Source) {
    return false;
  }
  const QTransform t = target.deviceTransform();

  const QRectF d = dest.translated(t.dx(), t.dy());
  if (!Whole(d.x()) || !Whole(d.y()) || !Whole(d.width()) || !Whole(d.height()) ||
      !Whole(source.x()) || !Whole(source.y()) || !Whole(source.width()) ||
      !Whole(source.height())) {
    return false;
  }
  const auto sx0 = static_cast<int64_t>(source.x()), sy0 = static_cast<int64_t>(source.y());
  const auto sw = static_cast<int64_t>(source.width()), sh = static_cast<int64_t>(source.height());
  const auto dx0 = static_cast<int64_t>(d.x()), dy0 = static_cast<int64_t>(d.y());
  const auto dw = static_cast<int64_t>(d.width()), dh = static_cast<int64_t>(d.height());
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return true;  // nothing to draw
  if (sx0 < 0 || sy0 < 0 || sx0 + sw > src.Width() || sy0 + sh > src.Height()) return false;
  const bool scaled = sw != dw || sh != dh;
  if (scaled && target.testRenderHint(QPainter::SmoothPixmapTransform)) return false;

  // The part of dest within the image.
  const int64_t x_begin = std::max<int64_t>(dx0, 0);
  const int64_t x_end = std::min<int64_t>(dx0 + dw, image->width());
  const int64_t y_begin = std::max<int64_t>(dy0, 0);
  const int64_t y_end = std::min<int64_t>(dy0 + dh, image->height());
  if (x_begin >= x_end || y_begin >= y_end) return true;

  // Nearest pixel by the centre of each box pixel: box pixel i of dest (0-based) takes source
  // pixel floor((i + 0.5) x s / d), stepped in 32.32 fixed point.
  const uint64_t x_step = (static_cast<uint64_t>(sw) << 32) / static_cast<uint64_t>(dw);
  const uint64_t y_step = (static_cast<uint64_t>(sh) << 32) / static_cast<uint64_t>(dh);
  const int32_t stride = src.Stride();
  const uint8_t* bits = src.Bits();
  uint8_t* out_bits = image->bits();
  const qsizetype out_stride = image->bytesPerLine();
  // The byte offset within a row of the source pixel of each box column, worked out once per
  // draw into a buffer kept for the next draws (it grows only for a wider box).
  const auto columns = static_cast<size_t>(x_end - x_begin);
  thread_local std::vector<int32_t> column_offsets;
  if (scaled) {
    if (column_offsets.size() < columns) column_offsets.resize(columns);
    uint64_t x_pos = x_step / 2 + x_step * static_cast<uint64_t>(x_begin - dx0);
    for (size_t i = 0; i < columns; ++i, x_pos += x_step) {
      column_offsets[i] = static_cast<int32_t>(3 * (sx0 + static_cast<int64_t>(x_pos >> 32)));
    }
  }
  // Enlarged columns (each a surface pixel at most one on from the one before) go by groups of
  // four box pixels, one load and one shuffle each.
  thread_local std::vector<int32_t> group_offsets;
  thread_local std::vector<uint8_t> group_masks;
  const size_t groups = scaled && sw <= dw && Has_Ssse3() ? columns / 4 : 0;
  if (groups > 0) {
    if (group_offsets.size() < groups) group_offsets.resize(groups);
    if (group_masks.size() < 16 * groups) group_masks.resize(16 * groups);
    for (size_t g = 0; g < groups; ++g) {
      const int32_t base = column_offsets[4 * g];
      group_offsets[g] = base;
      for (size_t k = 0; k < 4; ++k) {
        const auto from = static_cast<uint8_t>(column_offsets[4 * g + k] - base);
        uint8_t* mask = &group_masks[16 * g + 4 * k];
        mask[0] = from;
        mask[1] = static_cast<uint8_t>(from + 1);
        mask[2] = static_cast<uint8_t>(from + 2);
        mask[3] = 0x80;  // zero, made opaque afterwards
      }
    }
  }
  const int64_t memory_bytes = static_cast<int64_t>(src.Height()) * stride;
  const int32_t last_memory_row = src.Height() - 1;
  uint64_t y_pos = y_step / 2 + y_step * static_cast<uint64_t>(y_begin - dy0);
  int64_t previous_row = -1;
  for (int64_t y = y_begin; y < y_end; ++y, y_pos += y_step) {
    const int64_t picture_row = sy0 + static_cast<int64_t>(y_pos >> 32);
    auto* out = reinterpret_cast<uint32_t*>(out_bits + y * out_stride) + x_begin;
    // An enlarged picture repeats its rows: the row drawn just before is copied.
    if (picture_row == previous_row) {
      std::memcpy(out, out - out_stride / 4, columns * 4);
      continue;
    }
    previous_row = picture_row;
    // The surface keeps its rows bottom-up.
    const int64_t memory_row = last_memory_row - picture_row;
    const uint8_t* row = bits + memory_row * stride;
    if (!scaled) {
      Convert_Row(row + 3 * (sx0 + x_begin - dx0), out, static_cast<int32_t>(columns));
      continue;
    }
    // A group's 16-byte load reaches up to 13 bytes past its last pixel: groups whose load
    // would pass the end of the surface's memory are left to the pixel-by-pixel way below.
    size_t done = 0;
    if (groups > 0) {
      const int64_t room = memory_bytes - memory_row * stride;
      size_t whole_groups = groups;
      while (whole_groups > 0 && group_offsets[whole_groups - 1] + 16 > room) --whole_groups;
      Gather_Groups_Ssse3(row, group_offsets.data(), group_masks.data(), whole_groups, out);
      done = 4 * whole_groups;
    }
    // Each pixel is taken with one 4-byte load, whose fourth byte belongs to the next pixel or
    // the row's padding; only in the last row of the surface's memory may it lie past the end,
    // and there the last columns are taken byte by byte.
    size_t whole = columns;
    if (memory_row == last_memory_row) {
      while (whole > done && column_offsets[whole - 1] + 4 > stride) --whole;
    }
    for (size_t i = done; i < whole; ++i) {
      uint32_t pixel;
      std::memcpy(&pixel, row + column_offsets[i], 4);
      out[i] = 0xFF000000u | pixel;
    }
    for (size_t i = std::max(whole, done); i < columns; ++i) {
      const uint8_t* p = row + column_offsets[i];
      out[i] =
          0xFF000000u | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
  }
  return true;
}

}  // namespace zv
