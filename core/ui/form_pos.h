#pragma once
// Stored window positions for Qt windows: the windows keep the original's twips in section
// "windowpos" (core/settings.h), converted at 15 twips per pixel.

#include <QWidget>

namespace zv {

// Stores the window's outer frame (left, top, width, height) under its objectName.
void Store_Window_Pos(const QWidget& window);
// Moves the window to the stored left and top (width and height stay: no window applies them).
void Restore_Window_Pos(QWidget& window);

}  // namespace zv
