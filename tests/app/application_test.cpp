// A run-time error that escapes every trap, from a window's event handler, a timer or a posted
// call: the application object reports it with the procedure unknown and the program goes on
// with the next event.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <stdexcept>
#include <string>

#include "core/ui/zevarine_application.h"
#include "platform/vb_error.h"
#include "tests/support/error_reports.h"

namespace zv {
namespace {

// A window whose handler of the program's own events fails on the first, outside any trap, and
// counts the events after it.
class Failing_Window final : public QWidget {
 public:
  Failing_Window() { setObjectName("Failing_Window"); }
  int handled = 0;

 protected:
  void customEvent(QEvent*) override {
    if (!failed_) {
      failed_ = true;
      Raise(vberr::Division_By_Zero);
    }
    ++handled;
  }

 private:
  bool failed_ = false;
};

TEST(Application_Object, IsTheProgramsOwn) {
  EXPECT_NE(dynamic_cast<Zevarine_Application*>(QCoreApplication::instance()), nullptr);
}

TEST(Application_Object, AnErrorFromAWindowsHandlerIsReportedAndTheNextEventHandled) {
  test::Trapped_Reports trapped;
  Failing_Window window;
  window.show();
  QCoreApplication::postEvent(&window, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&window, new QEvent(QEvent::User));
  QCoreApplication::processEvents();
  ASSERT_EQ(trapped.reports.size(), 1u);
  EXPECT_EQ(trapped.reports[0].number, vberr::Division_By_Zero);
  EXPECT_EQ(trapped.reports[0].procedure, Unknown_Procedure);
  EXPECT_EQ(window.handled, 1);
  QEvent again(QEvent::User);
  QCoreApplication::sendEvent(&window, &again);
  EXPECT_EQ(window.handled, 2);
  EXPECT_EQ(trapped.reports.size(), 1u);
}

// The event loop goes on: an error from a timer's call and from a posted call, each reported,
// and a call queued behind them still runs.
TEST(Application_Object, TheEventLoopGoesOnAfterAnEscapedError) {
  struct Case {
    const char* what;
    std::function<void(std::function<void()>)> schedule;
    int32_t number;
  };
  const Case cases[] = {
      {"timer", [](std::function<void()> f) { QTimer::singleShot(0, f); }, 5},
      {"posted call",
       [](std::function<void()> f) {
         QMetaObject::invokeMethod(QCoreApplication::instance(), f, Qt::QueuedConnection);
       },
       vberr::Subscript_Out_Of_Range},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::Trapped_Reports trapped;
    const int32_t number = c.number;
    c.schedule([number] {
      if (number == 5) throw std::runtime_error("outside every trap");
      Raise(number);
    });
    bool next_ran = false;
    c.schedule([&] { next_ran = true; });
    QCoreApplication::processEvents();
    EXPECT_TRUE(next_ran);
    ASSERT_EQ(trapped.reports.size(), 1u);
    EXPECT_EQ(trapped.reports[0].number, c.number);
    EXPECT_EQ(trapped.reports[0].procedure, Unknown_Procedure);
  }
}

}  // namespace
}  // namespace zv
