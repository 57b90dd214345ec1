/*
 * Draws a thick anti-aliased line straight into a surface's 24-bit pixel bytes. Draw_WuLines steps
 * one pixel at a time along the longer axis, computes the exact position on the other axis and
 * splits it into a whole pixel and a fraction. The fraction weights the two edge pixels against
 * the existing picture, and the pixels between them are overwritten. All writes go through
 * Pixel_At, which does the clipping.
 */
#include "viewer/wu_line.h"

#include <cmath>
#include <cstdlib>

#include "recording/surface_dc.h"

namespace zv {

namespace {

// The pixel bytes at x, y (top-left origin), or nullptr outside the surface.
uint8_t* Pixel_At(const Surface_DC& dc, int32_t x, int32_t y) {
  if (!dc.Bits() || x < 0 || y < 0 || x >= dc.Width() || y >= dc.Height()) return nullptr;
  // Rows are stored bottom-up, so with height 100, y = 0 is stored row 99.
  return dc.Bits() + static_cast<ptrdiff_t>(dc.Height() - 1 - y) * dc.Stride() + 3 * x;
}

void Put(uint8_t* p, const Colour_Triple& c) {
  p[0] = c.blue;
  p[1] = c.green;
  p[2] = c.red;
}

void Blend_Pixel(const Surface_DC& dc, int32_t x, int32_t y, const Colour_Triple& c, float w) {
  uint8_t* p = Pixel_At(dc, x, y);
  if (!p) return;
  Put(p, Blend_Triple(c, Colour_Triple{p[0], p[1], p[2]}, w));
}

void Set_Pixel(const Surface_DC& dc, int32_t x, int32_t y, const Colour_Triple& c) {
  if (uint8_t* p = Pixel_At(dc, x, y)) Put(p, c);
}

}  // namespace

Colour_Triple Colour_To_Triple(int32_t colour) {
  // Red sits in the low byte, so 0x0000FF gives red 255; the top byte is dropped.
  const auto c = static_cast<uint32_t>(colour);
  return Colour_Triple{static_cast<uint8_t>((c >> 16) & 0xFF),
                       static_cast<uint8_t>((c >> 8) & 0xFF), static_cast<uint8_t>(c & 0xFF)};
}

int32_t Triple_To_Colour(const Colour_Triple& triple) {
  return static_cast<int32_t>(uint32_t{triple.red} | uint32_t{triple.green} << 8 |
                              uint32_t{triple.blue} << 16);
}

uint8_t Blend_Channel(uint8_t line, uint8_t old, float w) {
  const float v = (1.0f - w) * static_cast<float>(line) + w * static_cast<float>(old);
  // The default rounding mode rounds halves to the even neighbour.
  const float r = std::nearbyint(v);
  // Clamped first, because converting an out-of-range float to a byte is undefined.
  return static_cast<uint8_t>(r < 0.0f ? 0.0f : (r > 255.0f ? 255.0f : r));
}

Colour_Triple Blend_Triple(const Colour_Triple& line, const Colour_Triple& old, float w) {
  return Colour_Triple{Blend_Channel(line.blue, old.blue, w),
                       Blend_Channel(line.green, old.green, w),
                       Blend_Channel(line.red, old.red, w)};
}

void Draw_WuLines(Surface_DC& hDC, Wu_Point first, Wu_Point second, Colour_Triple colour,
                  int16_t width, bool dashed) {
  // Guarantees that run is at least 1 below, so k / run never divides by zero.
  if (first.x == second.x && first.y == second.y) return;
  const int32_t h = static_cast<int32_t>(std::floor(width / 2.0));
  const int32_t e = width - h;
  const int32_t ax = std::abs(int32_t{second.x} - first.x);
  const int32_t ay = std::abs(int32_t{second.y} - first.y);

  if (ay < ax) {
    const Wu_Point start = first.x < second.x ? first : second;
    const Wu_Point other = first.x < second.x ? second : first;
    const int32_t run = ax;
    const int32_t rise = int32_t{other.y} - start.y;
    for (int32_t k = 0; k <= run; ++k) {
      const auto q = static_cast<float>(static_cast<double>(k) / run * rise);
      // Floor keeps f non-negative on falling lines: q = -0.25 gives whole -1 and f 0.75.
      const float whole = std::floor(q);
      const float f = q - whole;
      const int32_t yc = static_cast<int32_t>(whole) + start.y;
      const int32_t x = start.x + k;
      // The weight is the old pixel's share. With width 2 and f = 0.25, row yc - 1 takes 75% line
      // colour, yc is solid and yc + 1 takes 25%, so total coverage stays at width.
      Blend_Pixel(hDC, x, yc - h, colour, f);
      Blend_Pixel(hDC, x, yc + e, colour, 1.0f - f);
      for (int32_t y = yc - h + 1; y <= yc + e - 1; ++y) Set_Pixel(hDC, x, y, colour);
    }
    return;
  }

  // Exact diagonals also come here. Starting from the upper point makes the dash pattern
  // independent of argument order.
  const Wu_Point start = first.y < second.y ? first : second;
  const Wu_Point other = first.y < second.y ? second : first;
  const int32_t run = ay;
  const int32_t rise = int32_t{other.x} - start.x;
  int32_t dash_count = 0;
  for (int32_t k = 0; k <= run; ++k) {
    if (dashed) {
      ++dash_count;
      // Counts 10 to 20 are skipped, an 11-step gap; count 21 resets to 0 and is itself drawn, so
      // later dashes have 10 steps.
      if (dash_count > 20) {
        dash_count = 0;
      } else if (dash_count >= 10) {
        continue;
      }
    }
    const auto q = static_cast<float>(static_cast<double>(k) / run * rise);
    const float whole = std::floor(q);
    const float f = q - whole;
    const int32_t xc = static_cast<int32_t>(whole) + start.x;
    const int32_t y = start.y + k;
    Blend_Pixel(hDC, xc - h, y, colour, f);
    Blend_Pixel(hDC, xc + e, y, colour, 1.0f - f);
    for (int32_t x = xc - h + 1; x <= xc + e - 1; ++x) Set_Pixel(hDC, x, y, colour);
  }
}

}  // namespace zv
