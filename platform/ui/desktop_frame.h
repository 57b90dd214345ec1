#pragma once
// The frame a desktop's window manager puts around a window (title bar and borders), as the
// window manager itself states it on the window. The toolkit works the frame out once and keeps
// it, and can keep a value worked out while the window manager was still framing the window; the
// window's placement asks the window manager each time instead.

#include <QMargins>
#include <QWindow>
#include <optional>

namespace zv {

// The frame's left, top, right and bottom widths, when the window is on an X11 desktop whose
// window manager has stated them; nothing elsewhere (no X11, a window not yet created, a window
// manager that has not framed it yet).
std::optional<QMargins> Desktop_Frame_Extents(const QWindow& window);

}  // namespace zv
