#include "core/ui/window_hooks.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QWheelEvent>
#include <QWindow>

#include "core/error_trap.h"
#include "core/ui/window_utils.h"

namespace zv {

namespace {

int32_t Mouse_Keys(const QWheelEvent& wheel) {
  int32_t keys = 0;
  const Qt::MouseButtons b = wheel.buttons();
  const Qt::KeyboardModifiers m = wheel.modifiers();
  if (b.testFlag(Qt::LeftButton)) keys |= 0x01;
  if (b.testFlag(Qt::RightButton)) keys |= 0x02;
  if (m.testFlag(Qt::ShiftModifier)) keys |= 0x04;
  if (m.testFlag(Qt::ControlModifier)) keys |= 0x08;
  if (b.testFlag(Qt::MiddleButton)) keys |= 0x10;
  if (b.testFlag(Qt::BackButton)) keys |= 0x20;
  if (b.testFlag(Qt::ForwardButton)) keys |= 0x40;
  return keys;
}

// Sits on the application and watches the hooked window's own top-level window: each wheel
// event from the window system passes there exactly once, before it is handed on to the
// control under the pointer and, unhandled, up through its parents.
class Wheel_Hook final : public QObject {
 public:
  explicit Wheel_Hook(QWidget* window) : QObject(QCoreApplication::instance()), window_(window) {}
  bool Hooks_Live_Window() const { return !window_.isNull(); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel || !window_ || watched != window_->windowHandle()) {
      return false;
    }
    const auto* wheel = static_cast<const QWheelEvent*>(event);
    // Only the vertical wheel: a tilt of the wheel was another message.
    if (wheel->angleDelta().y() == 0) return false;
    if (auto* target = dynamic_cast<Mouse_Wheel_Target*>(window_.data())) {
      int32_t keys = Mouse_Keys(*wheel);
      int32_t rotation = wheel->angleDelta().y();
      const QPoint at = wheel->globalPosition().toPoint();
      int32_t x = at.x();
      int32_t y = at.y();
      Caught([&] { target->MouseWheel(keys, rotation, x, y); });
    }
    return false;
  }

 private:
  QPointer<QWidget> window_;
};

QPointer<Wheel_Hook>& Hook() {
  static QPointer<Wheel_Hook> hook;
  return hook;
}

// Ignores the closes that come from the window system; the program's own close() passes.
class Close_Guard final : public QObject {
 public:
  Close_Guard(QWidget* window, Qt::WindowFlags original)
      : QObject(window), original_flags_(original) {
    setObjectName(QStringLiteral("zv_close_guard"));
  }
  Qt::WindowFlags Original_Flags() const { return original_flags_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close && event->spontaneous()) {
      event->ignore();
      return true;
    }
    return false;
  }

 private:
  Qt::WindowFlags original_flags_;
};

Close_Guard* Guard_Of(QWidget* window) {
  return window->findChild<Close_Guard*>(QStringLiteral("zv_close_guard"),
                                         Qt::FindDirectChildrenOnly);
}

// The title-bar hints a window of this type has when it names none.
Qt::WindowFlags Title_Bar_Hints(Qt::WindowFlags flags) {
  if (flags.testFlag(Qt::CustomizeWindowHint)) return flags;
  Qt::WindowFlags hints =
      Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if ((flags & Qt::WindowType_Mask) == Qt::Window) hints |= Qt::WindowMinMaxButtonsHint;
  return flags | hints | Qt::CustomizeWindowHint;
}

void Remove_Close(QWidget* window, bool revert) {
  if (!window) return;
  if (Close_Guard* guard = Guard_Of(window)) {
    if (!revert) return;
    const Qt::WindowFlags original = guard->Original_Flags();
    delete guard;
    Set_Window_Flags_In_Place(*window, original);
    return;
  }
  if (revert) return;
  auto* guard = new Close_Guard(window, window->windowFlags());
  window->installEventFilter(guard);
  Set_Window_Flags_In_Place(*window,
                            Title_Bar_Hints(window->windowFlags()) & ~Qt::WindowCloseButtonHint);
}

}  // namespace

void Hook_Mouse_Wheel(QWidget* window) {
  if (!window || !QCoreApplication::instance()) return;
  if (Hook() && Hook()->Hooks_Live_Window()) return;
  delete Hook().data();
  Hook() = new Wheel_Hook(window);
  QCoreApplication::instance()->installEventFilter(Hook());
}

void Unhook_Mouse_Wheel() { delete Hook().data(); }

void Remove_Close_Button(QWidget* window, int16_t revert) { Remove_Close(window, revert != 0); }

void Remove_Close_Menu(QWidget* window) { Remove_Close(window, false); }

}  // namespace zv
