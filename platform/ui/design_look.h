#pragma once
// The windows were laid out in twips for the classic Windows look: "MS Sans Serif" faces, and
// frames whose caption sits on the top border with the controls placed just below it.
// - Left to fontconfig, those face names fall back to a wider face, and captions sized for them
//   are cut off at their right edge. Liberation Sans keeps Arial's widths, which are close to
//   the design's.
// - In the default Fusion look a frame's caption stands above its border, so a control placed
//   near the top of a frame lies on the border line. Qt's own "Windows" style draws frames as
//   the layout expects.

namespace zv {
// Maps the design's sans-serif face names onto Liberation Sans for every font made afterwards,
// and gives the application the "Windows" style unless QT_STYLE_OVERRIDE names another.
// Calling it again changes nothing.
void Install_Design_Look();
}  // namespace zv
