#include "core/ui/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <algorithm>

namespace zv {

namespace {

// A scroll area whose wish is the client's whole size: a window around it asks for room for all
// of the client, and gets less only where the screen has less.
class Client_Scroll_Area final : public QScrollArea {
 public:
  explicit Client_Scroll_Area(QWidget* parent) : QScrollArea(parent) {}

  QSize sizeHint() const override {
    const int frame = 2 * frameWidth();
    const QSize client = widget() ? widget()->size() : QSize(0, 0);
    return client + QSize(frame, frame);
  }
};

// Keeps a window on the screen each time it is shown; by then the desktop has told the size of
// the frame it puts around the window, which a place chosen before the first showing cannot
// count. A window with a scrolled client area is fitted to the screen again as well.
class Screen_Keeper final : public QObject {
 public:
  Screen_Keeper(QWidget& window, bool fit) : QObject(&window), window_(window), fit_(fit) {
    setObjectName(QStringLiteral("zv_screen_keeper"));
    window.installEventFilter(this);
  }
  void Fit() { fit_ = true; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Show) {
      auto* main_window = qobject_cast<QMainWindow*>(&window_);
      if (fit_ && main_window) {
        Fit_To_Screen(*main_window);
      } else {
        Keep_On_Screen(window_);
      }
    }
    return false;
  }

 private:
  QWidget& window_;
  bool fit_;
};

Screen_Keeper& Keeper_Of(QWidget& window) {
  auto* keeper = window.findChild<Screen_Keeper*>(QStringLiteral("zv_screen_keeper"),
                                                  Qt::FindDirectChildrenOnly);
  return keeper ? *keeper : *new Screen_Keeper(window, false);
}

}  // namespace

QRect Available_Area(const QRect& frame) {
  const QScreen* best = QGuiApplication::primaryScreen();
  long long best_area = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->geometry().intersected(frame);
    const long long area = static_cast<long long>(common.width()) * common.height();
    if (area > best_area) {
      best_area = area;
      best = screen;
    }
  }
  return best ? best->availableGeometry() : QRect();
}

QPoint Kept_Inside(const QRect& frame, const QRect& area) {
  auto keep = [](int start, int length, int area_start, int area_length) {
    start = std::min(start, area_start + area_length - length);
    return std::max(start, area_start);
  };
  return QPoint(keep(frame.x(), frame.width(), area.x(), area.width()),
                keep(frame.y(), frame.height(), area.y(), area.height()));
}

QRect Outer_Frame(const QWidget& window) {
  // The frame's top-left is pos(): while a place given before the first showing waits to be
  // applied, frameGeometry() would count the frame once more.
  if (window.isVisible() || window.testAttribute(Qt::WA_Resized)) {
    return QRect(window.pos(), window.frameGeometry().size());
  }
  // The first showing gives an unsized window its size hint.
  const QSize hint = window.sizeHint();
  return QRect(window.pos(),
               hint.isValid() ? hint.expandedTo(window.minimumSize()) : window.size());
}

void Move_On_Screen(QWidget& window, const QPoint& top_left) {
  const QRect frame(top_left, Outer_Frame(window).size());
  const QRect area = Available_Area(frame);
  window.move(area.isEmpty() ? top_left : Kept_Inside(frame, area));
  Keeper_Of(window);
}

void Keep_On_Screen(QWidget& window) { Move_On_Screen(window, Outer_Frame(window).topLeft()); }

void Set_Scrolled_Client(QMainWindow& window, QWidget* client) {
  auto* scroll = new Client_Scroll_Area(&window);
  scroll->setObjectName(window.objectName() + QStringLiteral("_scroll"));
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(false);
  // Mouse moves over the client reach the window through the scroll area, as they did without it.
  scroll->setMouseTracking(true);
  scroll->viewport()->setMouseTracking(true);
  scroll->setWidget(client);
  window.setCentralWidget(scroll);
  Keeper_Of(window).Fit();
}

void Fit_To_Screen(QMainWindow& window) {
  const QRect outer = Outer_Frame(window);
  const QRect area = Available_Area(outer);
  if (area.isEmpty()) return;
  // The title bar and borders the desktop adds (unknown, so none, before the first showing).
  const QSize decoration = window.frameGeometry().size() - window.size();
  const QSize room = area.size() - decoration;
  QSize size = window.sizeHint();
  if (const auto* scroll = qobject_cast<QScrollArea*>(window.centralWidget())) {
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    const bool scrolls_down = size.height() > room.height();
    const bool scrolls_across = size.width() > room.width();
    if (scrolls_down) size.rwidth() += bar;
    if (scrolls_across) size.rheight() += bar;
  }
  window.resize(size.boundedTo(room));
  Keep_On_Screen(window);
}

}  // namespace zv
