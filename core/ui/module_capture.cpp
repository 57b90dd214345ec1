#include "core/ui/module_capture.h"

#include <QPixmap>

namespace zv {

QImage Capture_Form(QWidget& form) {
  return Capture_Window(form, 0, 0, form.width(), form.height());
}

QImage Capture_Window(QWidget& window, int left, int top, int width, int height) {
  // The window paints itself into the picture: what another window covers of it is still in it.
  const QRect wanted = QRect(left, top, width, height).intersected(window.rect());
  if (wanted.isEmpty()) return QImage();
  return window.grab(wanted).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace zv
