#pragma once
// The anti-aliased line of the overlay (goal line, top delimiter), after Xiaolin Wu: at every
// step along the major axis the pixels across the line are written straight into the surface's
// bytes, the outermost two blended with what is there by the fraction of the line's position.

#include <cstdint>

namespace zv {

class Surface_DC;

// A colour as the surface keeps its pixel bytes: blue, green, red.
struct Colour_Triple {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  friend bool operator==(const Colour_Triple&, const Colour_Triple&) = default;
};

// An end point of the line, in picture pixels from the top-left corner.
struct Wu_Point {
  int16_t x = 0;
  int16_t y = 0;
};

Colour_Triple Colour_To_Triple(int32_t colour);
int32_t Triple_To_Colour(const Colour_Triple& triple);
// (1 - w) x line + w x old, rounded to the nearest byte, halves to even.
uint8_t Blend_Channel(uint8_t line, uint8_t old, float w);
Colour_Triple Blend_Triple(const Colour_Triple& line, const Colour_Triple& old, float w);

// The line from first to second, width pixels thick across (width 2: one solid centre pixel and
// one blended pixel on each side). Equal end points draw nothing; pixels outside the surface are
// left alone. Dashed cuts a steep line into 10-step dashes (the first one 9 steps long); a flat
// line is drawn whole.
void Draw_WuLines(Surface_DC& hDC, Wu_Point first, Wu_Point second, Colour_Triple colour,
                  int16_t width, bool dashed);

}  // namespace zv
