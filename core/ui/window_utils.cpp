/*
 * Measures and places widgets, fits and wraps text in picture boxes, and names menu entries so
 * they can be looked up. Set_Window_TopMost and SetFormFullScreen change flags only through
 * Set_Window_Flags_In_Place, which undoes the hiding that Qt does on such a change. Max_Font and
 * Print_Wrapped first give the box its font and then measure, because a width holds only for the
 * font it was taken with.
 */
#include "core/ui/window_utils.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QScreen>
#include <QWindow>

#include "core/error_trap.h"
#include "core/globals.h"
#include "core/waits.h"
#include "platform/dialogs.h"
#include "platform/ui/keep_awake.h"
#include "platform/vb_convert.h"

namespace zv {

QMenu* Named_Menu(QMenuBar* bar, const QString& name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(name);
  menu->menuAction()->setObjectName(name);
  return menu;
}

QAction* Named_Action(QMenu* menu, const QString& name, const QString& caption) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  return action;
}

namespace {

QRect Outer_Geometry(const QWidget& w) { return w.isWindow() ? w.frameGeometry() : w.geometry(); }

// An empty bold leaves the weight as the box has it: Max_Font measures in the box's own weight,
// while Print_Wrapped forces bold.
void Set_Box_Font(Picture_Box& box, const QString& family, double size, std::optional<bool> bold) {
  QFont font = box.font();
  font.setFamily(family);
  font.setPointSizeF(size);
  if (bold) font.setBold(*bold);
  box.setFont(font);
}

}  // namespace

void Set_Window_Flags_In_Place(QWidget& window, Qt::WindowFlags flags) {
  // Equal flags must end here, since setWindowFlags would hide the window even without a change.
  if (window.windowFlags() == flags) return;
  const bool visible = window.isVisible();
  // Visibility and geometry are read first because setWindowFlags hides the window and can lose
  // its position.
  const QRect geometry = window.geometry();
  window.setWindowFlags(flags);
  if (visible) {
    window.setGeometry(geometry);
    window.show();
  }
}

float Right_Edge(const QWidget& control) {
  const QRect r = Outer_Geometry(control);
  // Not QRect::right(), which is one less for historical reasons: x 10 and width 50 give 60 here,
  // where right() gives 59.
  return static_cast<float>(r.x() + r.width());
}

float Bottom_Edge(const QWidget& control) {
  const QRect r = Outer_Geometry(control);
  return static_cast<float>(r.y() + r.height());
}

int16_t Max_Font(Picture_Box& box, const std::string& text) {
  int16_t result = 0;
  VbError error(0);
  const bool ok = Caught(
      [&] {
        const int32_t inner_width = CLng(box.ScaleWidth());
        const int32_t inner_height = CLng(box.ScaleHeight());
        for (int16_t size = 110; size >= 8; size -= 2) {
          Set_Box_Font(box, QStringLiteral("Arial"), size, std::nullopt);
          // Both tests are strict: with an inner width of 200, a text 200 wide does not fit and
          // the next smaller size is tried.
          if (CLng(box.TextWidth(text)) < inner_width &&
              CLng(box.TextHeight(text)) < inner_height) {
            result = size;
            return;
          }
        }
        result = 8;
      },
      &error);
  if (!ok) {
    MsgBox("Max_Font error! " + std::to_string(error.number()) + " " + error.description());
    return 0;
  }
  return result;
}

void Clear_Picture(Picture_Box& box) {
  box.Cls();
  box.Set_Picture(QPixmap());
  box.repaint();
}

void Print_Wrapped(Picture_Box& box, const std::string& text) {
  Set_Box_Font(box, QStringLiteral("Ms Sans Serif"), 8, true);
  const int32_t line_width = CLng(0.9 * box.ScaleWidth());
  Clear_Picture(box);
  const QFontMetricsF metrics(box.font(), &box);
  QString rest = QString::fromStdString(text);
  QString output;
  while (!rest.isEmpty()) {
    qsizetype taken = 0;
    // At least one character per line: a box too narrow for any still comes to an end.
    do {
      // A character outside the basic plane takes two QChars, a surrogate pair; both are taken
      // together so that no line break splits them.
      taken += (rest[taken].isHighSurrogate() && taken + 1 < rest.size()) ? 2 : 1;
    } while (taken < rest.size() && CLng(metrics.horizontalAdvance(rest.left(taken))) < line_width);
    output += rest.left(taken) + QStringLiteral("\r\n");
    rest.remove(0, taken);
  }
  box.CurrentX = 0;
  box.CurrentY = 0;
  box.Print(output.toStdString());
}

void Snapshot_Window() {
  if (QWidget* active = QApplication::activeWindow()) {
    // grab() renders the widget and its children, so the title bar drawn by the window system is
    // not in the image.
    QGuiApplication::clipboard()->setImage(active->grab().toImage());
  }
  Do_Sleep(500, true);
}

void Set_Window_TopMost(QWidget* window) {
  if (!window) return;
  Set_Window_Flags_In_Place(*window, window->windowFlags() | Qt::WindowStaysOnTopHint);
  window->raise();
}

void SetFormFullScreen(QWidget* window) {
  Trapped("SetFormFullScreen of Module Module_canoe", [&] {
    if (!window) Raise(vberr::Object_Variable_Not_Set);
    if (!window->windowHandle()) return;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect full = screen->geometry();
    const bool had_caption = !window->windowFlags().testFlag(Qt::FramelessWindowHint);
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::FramelessWindowHint, had_caption);
    // A window that names its own title-bar buttons (as one without a Close command does)
    // would get its title bar straight back from the toolkit: frameless means without them.
    if (had_caption) flags.setFlag(Qt::CustomizeWindowHint, false);
    Set_Window_Flags_In_Place(*window, flags);
    // The outer frame covers the screen: the inner size is the screen less the frame.
    const QSize frame_extra = window->frameGeometry().size() - window->geometry().size();
    // With a screen of 1920 x 1080 and a frame adding 16 x 39, the inner size becomes 1904 x 1041.
    window->resize(full.size() - frame_extra);
    // For a top-level window move() places the corner of the frame, not of the inner area, which
    // matches the size computed above.
    window->move(full.topLeft());
  });
}

void Press_Shift() { Keep_Awake_Pulse(); }

void Taskbar_Visible(bool show) {
  Trapped("Taskbar_Visible of Module Non_dependant", [&] {
    if (!show) g_Taskbar_Hidden = true;
  });
}

}  // namespace zv
