// Window utilities on real windows of the offscreen platform.
#include "core/ui/window_utils.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cmath>

#include "core/error_trap.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/core_services.h"
#include "core/ui/qvk_error_form.h"
#include "platform/dialogs.h"
#include "platform/system_facts.h"
#include "platform/ui/key_filter.h"
#include "tests/support/fake_clock.h"

namespace zv {
namespace {

long Rounded(double v) { return std::lround(v); }

TEST(Window_Utils_Test, EdgesOfAControlInItsContainer) {
  QWidget window;
  QWidget control(&window);
  // The edges are the first coordinates past the control, 10 + 30 = 40 and 20 + 40 = 60.
  // QRect::right() and bottom() would give 39 and 59.
  control.setGeometry(10, 20, 30, 40);
  EXPECT_EQ(Right_Edge(control), 40.0f);
  EXPECT_EQ(Bottom_Edge(control), 60.0f);
}

TEST(Window_Utils_Test, MaxFontTakesTheLargestSizeThatFits) {
  Picture_Box box;
  box.resize(200, 60);
  const int16_t size = Max_Font(box, "Heat 12");
  ASSERT_GE(size, 8);
  ASSERT_LT(size, 110);
  // QFont reports the family that was asked for, so this holds even where Arial is not installed.
  EXPECT_EQ(box.font().family(), "Arial");
  EXPECT_EQ(box.font().pointSize(), size);
  EXPECT_LT(Rounded(box.TextWidth("Heat 12")), 200);
  EXPECT_LT(Rounded(box.TextHeight("Heat 12")), 60);
  // Two points more no longer fit.
  QFont larger = box.font();
  // Only two points more is claimed to be too large, so a search in steps of two passes as well as
  // one in steps of one. Failing in either direction is enough.
  larger.setPointSize(size + 2);
  const QFontMetricsF bigger(larger, &box);
  EXPECT_TRUE(Rounded(bigger.horizontalAdvance("Heat 12")) >= 200 ||
              Rounded(bigger.height()) >= 60);

  // A text that fits at no size gives 8, and the box keeps size 8.
  EXPECT_EQ(Max_Font(box, std::string(400, 'W')), 8);
  EXPECT_EQ(box.font().pointSize(), 8);
}

TEST(Window_Utils_Test, PrintWrappedBreaksWhereALineReachesNineTenths) {
  Picture_Box box;
  box.resize(300, 200);
  // A picture is set first to show that printing removes it.
  box.Set_Picture(QPixmap(10, 10));
  Print_Wrapped(box, "/data/heat1");
  ASSERT_EQ(box.Printed_Lines().size(), 1u);
  EXPECT_EQ(box.Printed_Lines()[0], "/data/heat1");
  EXPECT_TRUE(box.Picture().isNull());
  EXPECT_EQ(box.font().family(), "Ms Sans Serif");
  EXPECT_TRUE(box.font().bold());

  // A path twice the line's width: two or three lines, each ending at the first character that
  // takes it to nine tenths of the box.
  const long line_width = Rounded(0.9 * box.ScaleWidth());
  // The path is measured in the font that the first Print_Wrapped left in the box. With a
  // ScaleWidth of 300 the line width is 270 and the path grows to at least 540.
  std::string path = "/media/regatta/2024";
  while (box.TextWidth(path) < 2 * line_width) path += "/heat";
  Print_Wrapped(box, path);
  const auto& lines = box.Printed_Lines();
  ASSERT_GE(lines.size(), 2u);
  ASSERT_LE(lines.size(), 3u);
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    joined += lines[i];
    // The last line holds whatever is left over, so it has no minimum width.
    if (i + 1 == lines.size()) break;
    EXPECT_GE(Rounded(box.TextWidth(lines[i])), line_width);
    // Without its last character the line is still short of the limit, so the break comes at the
    // first character that reaches it and that character stays on the line.
    EXPECT_LT(Rounded(box.TextWidth(lines[i].substr(0, lines[i].size() - 1))), line_width);
  }
  EXPECT_EQ(joined, path);

  // A box too narrow for any character still ends: one character per line.
  box.resize(0, 200);
  // Nine tenths of no width is 0, which the first character already reaches, so each line takes
  // one character and the loop still moves on.
  Print_Wrapped(box, "abc");
  EXPECT_EQ(box.Printed_Lines(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(Window_Utils_Test, SnapshotCopiesTheActiveWindow) {
  Fake_Clock clock;
  QWidget window;
  window.resize(160, 90);
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // Emptied first, so that an image left from earlier cannot pass for the snapshot.
  QGuiApplication::clipboard()->clear();
  Snapshot_Window();
  EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(160, 90));
  // The wait of at least half a second runs on the fake clock and costs the test no real time.
  EXPECT_GE(clock.Slept_Ms(), 500u);
}

TEST(Window_Utils_Test, TopMostWindowStaysWhereItWas) {
  QWidget window;
  window.setGeometry(40, 50, 200, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRect before = window.geometry();
  // Qt hides a widget when its window flags change, so the helper has to show it again and keep
  // its place. The checks below cover both.
  Set_Window_TopMost(&window);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.geometry(), before);
}

TEST(Window_Utils_Test, TheErrorReportsTopMostIsTheSameHelper) {
  QWidget window;
  window.setGeometry(60, 70, 220, 120);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QRect before = window.geometry();
  QVK_error_form::MakeTopMost(&window);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.geometry(), before);
  // Flags already as asked: the window is not touched at all.
  const WId id = window.winId();
  Set_Window_Flags_In_Place(window, window.windowFlags());
  // The same id means that the native window was not created anew.
  EXPECT_EQ(window.winId(), id);
}

TEST(Window_Utils_Test, OneCallInstallsEveryCoreService) {
  Dialog_Provider* const scripted = Current_Dialog_Provider();
  // With the counter emptied the count is 0, so the count checked after the installation can only
  // come from the newly installed counter.
  Set_Monitor_Counter({});
  ASSERT_EQ(Count_Monitors(), 0);
  Install_Core_Services();
  // The monitor count comes from the application's screens: the one-monitor rule holds.
  EXPECT_EQ(Count_Monitors(), QGuiApplication::screens().size());
  EXPECT_NE(Current_Dialog_Provider(), scripted);
  // The services are global to the process. The scripted dialogs go back and the other hooks are
  // cleared, so that later tests do not run with the real ones.
  Set_Dialog_Provider(scripted);
  Remove_Key_Filter();
  Set_Monitor_Counter({});
  Set_Read_Ini_Start_Up(nullptr);
  Set_Error_Report_Sink({});
}

TEST(Window_Utils_Test, FullScreenSwitchesTheTitleBarAndCoversTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  QWidget window;
  // Not created yet: left alone.
  SetFormFullScreen(&window);
  // The call made before the window was shown changed no flag.
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::FramelessWindowHint));

  window.setGeometry(40, 50, 200, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  SetFormFullScreen(&window);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(window.frameGeometry(), screen);
  // The second call brings the title bar back but not the old size: the window still covers the
  // screen, now with its frame counted in.
  SetFormFullScreen(&window);
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(window.frameGeometry(), screen);
}

TEST(Window_Utils_Test, TheTaskbarFlagIsNeverSetBack) {
  const bool saved = g_Taskbar_Hidden;
  g_Taskbar_Hidden = false;
  Taskbar_Visible(true);
  EXPECT_FALSE(g_Taskbar_Hidden);
  // Hiding sets the flag and a repeat keeps it. The later request to show leaves it true.
  Taskbar_Visible(false);
  Taskbar_Visible(false);
  Taskbar_Visible(true);
  EXPECT_TRUE(g_Taskbar_Hidden);
  // The flag is global. The checks above are EXPECTs, which do not end the test, so this line is
  // reached even when one fails.
  g_Taskbar_Hidden = saved;
}

}  // namespace
}  // namespace zv
