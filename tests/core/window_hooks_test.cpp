// The mouse-wheel hook and the Close removal, on real windows of the offscreen platform. Wheel
// events enter through the top-level window, as the window system delivers them.
#include "core/ui/window_hooks.h"

#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>
#include <vector>

#include "platform/vb_error.h"

namespace zv {
namespace {

// Stands in for a control such as the video slider: it takes the wheel events it gets.
class Wheel_Control : public QWidget {
 public:
  using QWidget::QWidget;
  int wheels = 0;

 protected:
  void wheelEvent(QWheelEvent* event) override {
    ++wheels;
    event->accept();
  }
};

class Hooked_Window : public QWidget, public Mouse_Wheel_Target {
 public:
  Hooked_Window() : control(new Wheel_Control(this)) {
    setObjectName(QStringLiteral("Frm_kanot_2"));
    resize(300, 200);
    control->setGeometry(50, 50, 100, 50);
  }
  void MouseWheel(int32_t& MouseKeys, int32_t& Rotation, int32_t&, int32_t&) override {
    calls.push_back({MouseKeys, Rotation});
    if (fail) Raise(vberr::Invalid_Procedure_Call);
  }

  Wheel_Control* control;
  std::vector<std::pair<int32_t, int32_t>> calls;
  bool fail = false;
};

// One notch of the wheel over the control, towards the user, as the window system sends it.
void Turn_Wheel(QWidget& window, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPointF at(60, 60);
  QWheelEvent event(at, window.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(window.windowHandle(), &event);
}

// The close box or Alt+F4: a close request from the window system.
void Close_From_Window_System(QWidget& window) {
  QCloseEvent event;
  QSpontaneKeyEvent::setSpontaneous(&event);
  QCoreApplication::sendEvent(window.windowHandle(), &event);
}

class Window_Hooks_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    window_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
  }
  void TearDown() override { Unhook_Mouse_Wheel(); }
  Hooked_Window window_;
};

TEST_F(Window_Hooks_Test, ANotchReachesMouseWheelOnceAndTheControlToo) {
  Turn_Wheel(window_);
  EXPECT_TRUE(window_.calls.empty());
  EXPECT_EQ(window_.control->wheels, 1);

  Hook_Mouse_Wheel(&window_);
  Hook_Mouse_Wheel(&window_);  // the menu command given twice
  Turn_Wheel(window_, Qt::ControlModifier);
  ASSERT_EQ(window_.calls.size(), 1u);
  EXPECT_EQ(window_.calls[0].second, -120);
  EXPECT_EQ(window_.calls[0].first, 8);  // Ctrl held
  EXPECT_EQ(window_.control->wheels, 2);

  Unhook_Mouse_Wheel();
  Unhook_Mouse_Wheel();
  Turn_Wheel(window_);
  EXPECT_EQ(window_.calls.size(), 1u);
  EXPECT_EQ(window_.control->wheels, 3);
}

TEST_F(Window_Hooks_Test, AFailingMouseWheelDoesNotStopTheEvent) {
  window_.fail = true;
  Hook_Mouse_Wheel(&window_);
  Turn_Wheel(window_);
  EXPECT_EQ(window_.calls.size(), 1u);
  EXPECT_EQ(window_.control->wheels, 1);
}

TEST_F(Window_Hooks_Test, OnlyOneWindowIsHookedAtATime) {
  Hooked_Window other;
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  Hook_Mouse_Wheel(&window_);
  Hook_Mouse_Wheel(&other);
  Turn_Wheel(other);
  Turn_Wheel(window_);
  EXPECT_TRUE(other.calls.empty());
  EXPECT_EQ(window_.calls.size(), 1u);
}

TEST_F(Window_Hooks_Test, WithoutItsCloseCommandOnlyTheProgramClosesTheWindow) {
  Remove_Close_Button(&window_, 0);
  EXPECT_FALSE(window_.windowFlags().testFlag(Qt::WindowCloseButtonHint));
  ASSERT_TRUE(window_.isVisible());
  Close_From_Window_System(window_);
  EXPECT_TRUE(window_.isVisible());

  Remove_Close_Button(&window_, -1);  // revert: the Close command is back
  EXPECT_TRUE(window_.windowFlags().testFlag(Qt::WindowCloseButtonHint) ||
              !window_.windowFlags().testFlag(Qt::CustomizeWindowHint));
  Close_From_Window_System(window_);
  EXPECT_FALSE(window_.isVisible());

  window_.show();
  Remove_Close_Menu(&window_);
  Close_From_Window_System(window_);
  EXPECT_TRUE(window_.isVisible());
  EXPECT_TRUE(window_.close());
  EXPECT_FALSE(window_.isVisible());
}

}  // namespace
}  // namespace zv
