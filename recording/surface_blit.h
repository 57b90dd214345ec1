#pragma once
// The scaled draw of a surface onto a picture box held as a 32-bit image in memory, done in one
// pass over the box's pixels: each box pixel takes the nearest surface pixel, the rows turned
// upright on the way. It stands in for the general painter draw, which first converts the whole
// surface into a temporary 32-bit picture (on other threads, with an allocation) and then
// scales that: for a frame drawn at every field step that is most of the step's time.

#include <QRectF>

class QImage;
class QPainter;

namespace zv {

class Surface_DC;

// The 32-bit image of its own that the painter draws on, straight, unclipped and opaque, into
// which a pass may write pixels itself; null when the painter is not such a one.
QImage* Writable_Image_Of(QPainter& painter);

// Draws the source rectangle of the surface's picture (top-left origin) over dest of the
// painter's image, as the general draw does with no smoothing. Does nothing and gives false
// when the painter is not one this pass stands for (not on a 32-bit image of its own, clipped,
// turned or scaled by its own transform, translucent, smoothing a scaled picture, or with a
// rectangle that is not whole pixels or not within the surface); the caller then draws the
// general way.
bool Draw_Surface_Direct(QPainter& target, const QRectF& dest, const Surface_DC& src,
                         const QRectF& source);

}  // namespace zv
