#pragma once
// Pictures of the program's own windows, for the clipboard and for printing.

#include <QImage>
#include <QWidget>

namespace zv {

// The window as it stands on screen, all of its inside at its own size. The frame and title
// bar are the desktop's, not the window's, and are not in it.
QImage Capture_Form(QWidget& form);

// A rectangle of the window (pixels from its top-left corner), cut to the window.
QImage Capture_Window(QWidget& window, int left, int top, int width, int height);

}  // namespace zv
