// Windows on a screen smaller than their design: the main window's layout fits the screen's
// width as well as its height, the docked results window lies on the screen beside it and scrolls
// what the screen cannot show, and a window that comes back to a stored place comes back onto the
// screen. The window tests run on a 1024 x 768 screen (ctest's shell_small_screen).
#include <QAbstractButton>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <filesystem>

#include "core/settings.h"
#include "core/ui/form_pos.h"
#include "core/ui/screen_fit.h"
#include "results/frm_results.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"

namespace zv::test {
namespace {

TEST(ScreenFit, KeptInsideMovesAFrameAsLittleAsNeeded) {
  const QRect area(0, 0, 1024, 768);
  const struct {
    QRect frame;
    QPoint expected;
  } cases[] = {
      {{100, 50, 300, 200}, {100, 50}},     // fits: kept
      {{900, 50, 300, 200}, {724, 50}},     // past the right edge
      {{1600, 900, 300, 200}, {724, 568}},  // wholly off, right and below
      {{-40, -30, 300, 200}, {0, 0}},       // past the left and top edges
      {{200, 100, 300, 881}, {200, 0}},     // higher than the area: its top stays on it
      {{500, 0, 1400, 200}, {0, 0}},        // wider than the area: its left stays on it
      {{1024, 0, 296, 881}, {728, 0}},      // docked at the right edge of a full-width window
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Kept_Inside(c.frame, area), c.expected) << c.frame.x() << "," << c.frame.y();
  }
  EXPECT_EQ(Kept_Inside(QRect(10, 10, 100, 100), QRect(1920, 0, 1280, 1024)), QPoint(1920, 10));
}

class SmallScreen : public Shell_Test {
 protected:
  void SetUp() override {
    Shell_Test::SetUp();
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->geometry().size() != QSize(1024, 768)) {
      GTEST_SKIP() << "needs a 1024 x 768 screen";
    }
    screen_ = screen->availableGeometry();
  }

  std::string Make(const std::string& name, int width, int height) {
    Recording_Plan plan;
    plan.width = width;
    plan.height = height;
    plan.frames = 2;
    const std::string path = folder_ / name;
    Make_Recording(plan).Write(path);
    return path;
  }

  static QWidget& Results() { return Form<Frm_results>(); }

  // The whole window on the screen.
  void Expect_On_Screen(const QWidget& window) const {
    EXPECT_TRUE(screen_.contains(window.frameGeometry()))
        << window.objectName().toStdString() << " at " << window.frameGeometry().x() << ","
        << window.frameGeometry().y() << " " << window.frameGeometry().width() << "x"
        << window.frameGeometry().height();
  }

  // Every control the window shows can be reached: after its scroll area (if any) has scrolled
  // to it, it lies wholly inside each of its containers and its window, and so on the screen.
  void Expect_Every_Control_Reachable(QWidget& window) const {
    int seen = 0;
    for (QWidget* control : window.findChildren<QWidget*>()) {
      const QString name = control->objectName();
      if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !control->isVisible()) {
        continue;
      }
      if (auto* label = qobject_cast<QLabel*>(control); label && label->text().isEmpty()) {
        continue;  // shows nothing
      }
      // A scrolled client area is larger than its window by design; its controls count.
      if (qobject_cast<QScrollArea*>(control) ||
          qobject_cast<QScrollArea*>(
              control->parentWidget() ? control->parentWidget()->parentWidget() : nullptr)) {
        continue;
      }
      for (QWidget* up = control->parentWidget(); up && up != &window; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up))
          scroll->ensureWidgetVisible(control, 0, 0);
      }
      for (QWidget* up = control->parentWidget(); up; up = up->parentWidget()) {
        const QRect inside(control->mapTo(up, QPoint(0, 0)), control->size());
        EXPECT_TRUE(up->rect().contains(inside))
            << name.toStdString() << " cut off by " << up->objectName().toStdString();
        if (up == &window) break;
      }
      const QRect on_desktop(control->mapToGlobal(QPoint(0, 0)), control->size());
      EXPECT_TRUE(screen_.contains(on_desktop)) << name.toStdString() << " off the screen";
      ++seen;
    }
    EXPECT_GT(seen, 10) << window.objectName().toStdString();
  }

  QRect screen_;
};

TEST_F(SmallScreen, ALargeRecordingAndTheDockedResultsFitTheScreenSideBySide) {
  Frm_kanot_2& w = Load_Shown();
  w.Handle_Open_File(Make("large.qv3", 1280, 1024));
  ASSERT_TRUE(w.Check_File_Open());
  Let_The_Desktop_Settle();
  QWidget& results = Results();
  ASSERT_TRUE(results.isVisible());

  // The picture keeps its proportions, scaled to the room beside the column.
  const QSize picture = w.Control("Picture_large")->size();
  EXPECT_LT(m_Display_Scale, 0.6f);
  EXPECT_NEAR(picture.width(), 1280 * m_Display_Scale, 1);
  EXPECT_NEAR(picture.height(), 1024 * m_Display_Scale, 1);
  EXPECT_EQ(w.Zoom_Text(), std::to_string(static_cast<int>(m_Display_Scale * 100)) + "%");

  Expect_On_Screen(w);
  Expect_On_Screen(results);
  // Docked: against the main window's right edge, at its top.
  EXPECT_EQ(results.frameGeometry().topLeft(),
            QPoint(w.frameGeometry().right() + 1, w.frameGeometry().top()));
  // The results window is lower than its design here: it scrolls.
  auto* scroll = results.findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr);
  EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
  EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
  Expect_Every_Control_Reachable(w);
  Expect_Every_Control_Reachable(results);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SmallScreen, XStretchKeepsItsProportionAndBothWindowsOnTheScreen) {
  Frm_kanot_2& w = Load_Shown();
  w.Handle_Open_File(Make("heat.qv3", 720, 576));
  ASSERT_TRUE(w.Check_File_Open());
  Let_The_Desktop_Settle();
  for (const int index : {2, 1, 0}) {
    w.Menu_Click("Item_extension_" + std::to_string(index));
    Let_The_Desktop_Settle();
    const QSize picture = w.Control("Picture_large")->size();
    EXPECT_NEAR(static_cast<double>(picture.width()) / picture.height(),
                m_Current_X_stretch * 720.0 / 576.0, 0.01)
        << index;
    Expect_On_Screen(w);
    Expect_On_Screen(Results());
    EXPECT_EQ(Results().frameGeometry().x(), w.frameGeometry().right() + 1);
  }
  Expect_Every_Control_Reachable(w);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SmallScreen, AMainWindowDraggedTowardsTheRightEdgeComesBackWithItsResults) {
  Frm_kanot_2& w = Load_Shown();
  w.Handle_Open_File(Make("heat.qv3", 720, 576));
  Let_The_Desktop_Settle();
  w.move(700, 120);
  Let_The_Desktop_Settle();
  w.Form_Resize();
  Let_The_Desktop_Settle();
  Expect_On_Screen(w);
  Expect_On_Screen(Results());
  EXPECT_EQ(Results().frameGeometry().x(), w.frameGeometry().right() + 1);

  // Docked, the picture shares the width with the results window; undocked, the results window
  // is the user's to place and the picture gets the room it needs.
  EXPECT_LT(m_Display_Scale, 1.0f);
  w.Menu_Click("item_dock_results");
  Let_The_Desktop_Settle();
  EXPECT_FLOAT_EQ(m_Display_Scale, 1.0f);
  EXPECT_EQ(w.Control("Picture_large")->width(), 720);
  Expect_On_Screen(w);
  Expect_Every_Control_Reachable(w);
}

TEST_F(SmallScreen, StoredPlacesOffTheScreenComeBackOntoIt) {
  // In twips, as stored; the window is 300 x 200 pixels.
  const struct {
    const char* stored;
    QPoint expected;
  } cases[] = {
      {"1500,750", {100, 50}},   // fits: kept
      {"14000,750", {724, 50}},  // its right part past the right edge
      {"14000,11000", {724, 568}},
      {"-100,-100", {0, 0}},
  };
  for (const auto& c : cases) {
    QMainWindow window;
    window.setObjectName(QStringLiteral("Frm_export"));
    window.resize(300, 200);
    Write_Ini("windowpos", "Frm_export", c.stored, g_Ini_File);
    Restore_Window_Pos(window);
    EXPECT_EQ(window.frameGeometry().topLeft(), c.expected) << c.stored;
  }

  Write_Ini("windowpos", "Frm_kanot_2", "14000,10000", g_Ini_File);
  Frm_kanot_2& w = Load_Shown();
  Expect_On_Screen(w);
  Expect_On_Screen(Results());
}

}  // namespace
}  // namespace zv::test
