#include "core/ui/screen_fit.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ui/desktop_frame.h"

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

// Keeps a window on the screen each time it is shown, and puts it where the program wants it
// once the desktop has told the frame it puts around the window. On a desktop whose window
// manager adds a title bar and borders, that frame is known only after the window is first
// mapped: a place or a size chosen before then could not count it, so the window is placed and
// fitted again at that moment. A window with a scrolled client area is fitted to the screen again
// as well.
class Screen_Keeper final : public QObject {
 public:
  Screen_Keeper(QWidget& window, bool fit) : QObject(&window), window_(window), fit_(fit) {
    setObjectName(QStringLiteral("zv_screen_keeper"));
    window.installEventFilter(this);
  }
  void Fit() { fit_ = true; }

  // Where the program or the operator last put the window's outer frame; the window's own
  // place when neither has.
  QPoint Wanted() const { return wanted_ ? *wanted_ : Outer_Frame(window_).topLeft(); }
  void Want(const QPoint& top_left) { wanted_ = top_left; }

  // Puts the frame at top_left. Before the desktop has framed the window, the frame's place is
  // asked for as such, so the title bar lands there, not above it.
  void Put(const QPoint& top_left) {
    put_ = top_left;
    puts_.Add(top_left);
    QWindow* handle = window_.windowHandle();
    if (handle && !Framed()) {
      asked_ = true;
      handle->setFramePosition(top_left);
    } else if (Outer_Frame(window_).topLeft() != top_left) {
      if (handle) {
        // The client's place from the frame the desktop has told: the widget's own idea of its
        // frame can lag behind it.
        const QMargins margins = Frame_Margins(window_);
        window_.setGeometry(
            QRect(top_left + QPoint(margins.left(), margins.top()), window_.size()));
      } else {
        window_.move(top_left);
      }
    }
  }

  void On_Frame_Known(std::function<void()> action) { on_frame_.push_back(std::move(action)); }
  void Asked_Size(const QSize& size) { sizes_.Add(size); }

  // The frame's margins the desktop last told in whole.
  QMargins Margins() const { return margins_; }

  // Margins the toolkit works out from the frame window while the desktop is still sizing it
  // can come out below zero: those are no frame's.
  static bool Whole(const QMargins& margins) {
    return margins.left() >= 0 && margins.top() >= 0 && margins.right() >= 0 &&
           margins.bottom() >= 0;
  }

  // The place last asked of a desktop that has not framed the window yet.
  std::optional<QPoint> Pending() const {
    if (asked_ && !Framed()) return put_;
    return std::nullopt;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_) {
      if (event->type() == QEvent::Show) {
        Watch_Handle();
        Keep();
      } else if (event->type() == QEvent::Resize && fit_ && Framed() &&
                 sizes_.Answers_Earlier(window_.size())) {
        // A late answer to an earlier fitting: the window takes it for its size, so the fitting
        // is asked for again.
        QTimer::singleShot(0, this, [this] { Keep(); });
      } else if (event->type() == QEvent::Move && Framed() && placed_framed_ &&
                 window_.isVisible()) {
        // A place the program did not ask for is the operator's (or the desktop's): it is the
        // one to keep from now on. The desktop answers the program's own moves later, and
        // after other moves of the program's: any place put shortly before is the program's.
        // Until the window has been put in place with its frame known, a place is the desktop's
        // first placing, which the program's own place overrides.
        const QPoint at = Outer_Frame(window_).topLeft();
        if (!puts_.Contains(at)) {
          wanted_ = at;
          put_ = at;
        }
      }
    } else if (watched == handle_ && (event->type() == QEvent::Expose ||
                                      event->type() == QEvent::Move ||
                                      event->type() == QEvent::Resize)) {
      const bool first = !framed_ && handle_->isExposed();
      Check_Margins();
      if (first) {
        // A desktop may tell the frame only after the window is on the screen, with nothing
        // more for the window to notice: it is looked at again a few times.
        for (const int ms : {200, 600, 1500, 3000, 6000}) {
          QTimer::singleShot(ms, this, [this] { Check_Margins(); });
        }
      }
    }
    return false;
  }

 private:
  bool Framed() const { return framed_ && handle_ == window_.windowHandle(); }

  void Check_Margins() {
    if (!handle_) return;
    const QMargins margins = Frame_Margins(window_);
    if (!Whole(margins)) return;
    if (margins != margins_ || (!framed_ && handle_->isExposed())) {
      margins_ = margins;
      if (handle_->isExposed()) framed_ = true;
      // Not from inside the desktop's own notification: the window's geometry is settled once
      // the event has been handled.
      QTimer::singleShot(0, this, [this] { Frame_Known(); });
    }
  }

  void Watch_Handle() {
    QWindow* handle = window_.windowHandle();
    if (!handle || handle == handle_) return;
    // A window made anew (new flags, a new owner) is framed anew.
    if (handle_) handle_->removeEventFilter(this);
    handle_ = handle;
    framed_ = false;
    placed_framed_ = false;
    margins_ = QMargins();
    handle_->installEventFilter(this);
  }

  void Keep() {
    auto* main_window = qobject_cast<QMainWindow*>(&window_);
    if (fit_ && main_window) {
      Fit_To_Screen(*main_window);
    } else {
      Keep_On_Screen(window_);
    }
  }

  void Frame_Known() {
    if (!window_.isVisible()) return;
    Keep();
    if (Framed()) placed_framed_ = true;
    for (const auto& action : on_frame_) action();
  }

  QWidget& window_;
  bool fit_;
  std::optional<QPoint> wanted_;
  QPoint put_;
  Lately_Asked<QPoint> puts_;
  Lately_Asked<QSize> sizes_;
  bool asked_ = false;
  QPointer<QWindow> handle_;
  QMargins margins_;
  bool framed_ = false;
  bool placed_framed_ = false;
  std::vector<std::function<void()>> on_frame_;
};

Screen_Keeper& Keeper_Of(QWidget& window) {
  auto* keeper = window.findChild<Screen_Keeper*>(QStringLiteral("zv_screen_keeper"),
                                                  Qt::FindDirectChildrenOnly);
  return keeper ? *keeper : *new Screen_Keeper(window, false);
}

const Screen_Keeper* Keeper_Of(const QWidget& window) {
  return window.findChild<const Screen_Keeper*>(QStringLiteral("zv_screen_keeper"),
                                                Qt::FindDirectChildrenOnly);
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
  // A window not made yet keeps a place given to it as its frame's (pos()). A place asked of the
  // desktop before it has framed the window counts until the desktop has framed it; after that
  // the frame lies around the client by the margins the desktop states.
  const Screen_Keeper* keeper = Keeper_Of(window);
  const QMargins margins = Frame_Margins(window);
  QPoint at = window.pos();
  if (keeper && keeper->Pending()) {
    at = *keeper->Pending();
  } else if (window.windowHandle()) {
    // The client's place less the frame the desktop has told, which the widget's own frame may
    // not count yet.
    at = window.geometry().topLeft() - QPoint(margins.left(), margins.top());
  }
  if (window.isVisible() || window.testAttribute(Qt::WA_Resized)) {
    return QRect(at, window.size().grownBy(margins));
  }
  // The first showing gives an unsized window its size hint.
  const QSize hint = window.sizeHint();
  return QRect(at,
               hint.isValid() ? hint.expandedTo(window.minimumSize()) : window.size());
}

QMargins Frame_Margins(const QWidget& window) {
  const QWindow* handle = window.windowHandle();
  if (handle) {
    if (const std::optional<QMargins> stated = Desktop_Frame_Extents(*handle)) return *stated;
  }
  const QMargins margins = handle ? handle->frameMargins() : QMargins();
  if (Screen_Keeper::Whole(margins)) return margins;
  const Screen_Keeper* keeper = Keeper_Of(window);
  return keeper ? keeper->Margins() : QMargins();
}

QPoint On_Screen_Place(const QWidget& window, const QPoint& top_left) {
  const QRect frame(top_left, Outer_Frame(window).size());
  const QRect area = Available_Area(frame);
  return area.isEmpty() ? top_left : Kept_Inside(frame, area);
}

void Move_On_Screen(QWidget& window, const QPoint& top_left) {
  Screen_Keeper& keeper = Keeper_Of(window);
  keeper.Want(top_left);
  keeper.Put(On_Screen_Place(window, top_left));
}

void Keep_On_Screen(QWidget& window) {
  Screen_Keeper& keeper = Keeper_Of(window);
  keeper.Put(On_Screen_Place(window, keeper.Wanted()));
}

QPoint Wanted_Place(const QWidget& window) {
  const Screen_Keeper* keeper = Keeper_Of(window);
  return keeper ? keeper->Wanted() : Outer_Frame(window).topLeft();
}

void Put_Window(QWidget& window, const QPoint& top_left) { Keeper_Of(window).Put(top_left); }

void On_Frame_Known(QWidget& window, std::function<void()> action) {
  Keeper_Of(window).On_Frame_Known(std::move(action));
}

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
  const QSize decoration = Outer_Frame(window).size() - window.size();
  const QSize room = area.size() - decoration;
  QSize size = window.sizeHint();
  if (const auto* scroll = qobject_cast<QScrollArea*>(window.centralWidget())) {
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    const bool scrolls_down = size.height() > room.height();
    const bool scrolls_across = size.width() > room.width();
    if (scrolls_down) size.rwidth() += bar;
    if (scrolls_across) size.rheight() += bar;
  }
  const QSize fitted = size.boundedTo(room);
  Keeper_Of(window).Asked_Size(fitted);
  window.resize(fitted);
  Keep_On_Screen(window);
}

}  // namespace zv
