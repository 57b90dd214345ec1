#pragma once
// The windows were laid out in twips for the Windows "MS Sans Serif" faces. Left to fontconfig,
// those names fall back to a wider face and captions sized for them are cut off at their right
// edge; Liberation Sans keeps Arial's widths, which are close to the design's.

namespace zv {
// Maps the design's sans-serif face names onto Liberation Sans for every font made afterwards.
// Calling it again changes nothing.
void Install_Design_Fonts();
}  // namespace zv
