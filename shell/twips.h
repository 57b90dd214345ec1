#pragma once
// Controls inside the main window's panels are placed in twips, as the window was designed. Each
// keeps its twips rectangle, so layouts that compute in twips (the marathon layout) get the
// design's own numbers back, not pixel values rounded to 15 twips.

#include <QRect>
#include <QVariant>
#include <QWidget>
#include <cmath>

#include "core/settings.h"

namespace zv {

// Left, top, width and height in twips.
inline void Place_Twips(QWidget* control, int left, int top, int width, int height) {
  control->setProperty("zv_twips", QRect(left, top, width, height));
  control->setGeometry(Twips_To_Pixels(left), Twips_To_Pixels(top), Twips_To_Pixels(width),
                       Twips_To_Pixels(height));
}

inline QRect Twips_Rect(const QWidget* control) {
  const QVariant kept = control->property("zv_twips");
  if (kept.isValid()) return kept.toRect();
  const QRect px = control->geometry();
  return QRect(px.x() * Twips_Per_Pixel, px.y() * Twips_Per_Pixel, px.width() * Twips_Per_Pixel,
               px.height() * Twips_Per_Pixel);
}

inline void Set_Top_Twips(QWidget* control, int top) {
  QRect r = Twips_Rect(control);
  Place_Twips(control, r.x(), top, r.width(), r.height());
}

inline void Set_Height_Twips(QWidget* control, int height) {
  QRect r = Twips_Rect(control);
  Place_Twips(control, r.x(), r.y(), r.width(), height);
}

// Top plus height, in twips.
inline int Bottom_Twips(const QWidget* control) {
  const QRect r = Twips_Rect(control);
  return r.y() + r.height();
}

}  // namespace zv
