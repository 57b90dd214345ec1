// The heat registration window's grid: unique heat IDs, start colours and the clipboard, row
// selection, the heat labels of the set-time window filled by a row click, and its Debug > Exit.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <string>
#include <vector>

#include "marathon/marathon_ui.h"
#include "platform/ini_file.h"
#include "platform/key_state.h"
#include "platform/twips.h"
#include "tests/marathon/marathon_env.h"
#include "tests/support/fake_clock.h"
#include "viewer/viewer.h"

namespace zv::test {
namespace {

class RegistrationWindow : public Marathon_Test {};

TEST_F(RegistrationWindow, ARepeatedHeatIdIsRefusedAndUnsaved) {
  Form_Zevarine_marathon& form = Registration_With_New_Plan();
  Type(form.Heat_Box(1), "abc");
  Leave(form.Heat_Box(1));
  Type(form.Heat_Box(2), "ABC");
  Leave(form.Heat_Box(2));
  // Two empty IDs are no duplicates: leaving an empty box saves.
  Leave(form.Heat_Box(3));
  EXPECT_EQ(form.Plan().Value(2, "heat_num"), "ABC");
  const std::string saved = Read_File(g_Marathon_XML_File);

  const int beeps = g_Beep_Count;
  Type(form.Heat_Box(5), "abc");
  dialogs.Expect_Message("Duplicate Heat ID! abc");
  Leave(form.Heat_Box(5));
  EXPECT_EQ(g_Beep_Count, beeps + 1);
  EXPECT_EQ(form.Heat_Box(5)->text(), "");
  EXPECT_EQ(form.Plan().Value(5, "heat_num"), "");
  EXPECT_EQ(Read_File(g_Marathon_XML_File), saved);
}

TEST_F(RegistrationWindow, StartColoursCtrlPressAndClipboard) {
  Fake_Clock clock;
  clock.Set_Now(2024, 5, 18, 14, 5, 9);
  Form_Zevarine_marathon& form = Registration_With_New_Plan();
  QLineEdit* start = form.Start_Box(4);
  auto colour = [](QLineEdit* box) { return box->palette().color(QPalette::Text); };
  start->setText("25:99");
  EXPECT_EQ(colour(start), QColor(255, 0, 0));
  start->setText("");
  EXPECT_EQ(colour(start), QColor(255, 0, 0));
  Set_Vk_Down(vk::CONTROL, true);
  QTest::mousePress(start, Qt::LeftButton, Qt::ControlModifier);
  Set_Vk_Down(vk::CONTROL, false);
  EXPECT_EQ(start->text(), "14:05:09");
  EXPECT_EQ(colour(start), QColor(0, 0, 255));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "14:05:09");
  Leave(start);
  EXPECT_EQ(form.Plan().Value(4, "heat_start"), "14:05:09");
}

TEST_F(RegistrationWindow, CtrlClickAddsARowAndTheHeaderClearsTheSelection) {
  Form_Zevarine_marathon& form = Registration_With_New_Plan();
  QTest::mouseClick(form.Heat_Box(5), Qt::LeftButton);
  Set_Vk_Down(vk::CONTROL, true);
  QTest::mouseClick(form.Heat_Box(7), Qt::LeftButton, Qt::ControlModifier);
  Set_Vk_Down(vk::CONTROL, false);
  EXPECT_TRUE(form.Row_Selected(5));
  EXPECT_TRUE(form.Row_Selected(7));
  EXPECT_FALSE(form.Row_Selected(1));
  EXPECT_EQ(form.last_Selected_Heat, 7);
  QTest::mouseClick(form.findChild<QLabel*>("Label_heats"), Qt::LeftButton);
  EXPECT_FALSE(form.Row_Selected(5));
  EXPECT_FALSE(form.Row_Selected(7));
  EXPECT_EQ(form.last_Selected_Heat, 0);
  // A heat without a row selects nothing and reports nothing.
  form.Text_heat_Click(45);
  form.Text_heat_Click(61);
  EXPECT_EQ(form.last_Selected_Heat, 0);
  EXPECT_TRUE(errors.empty());
}

TEST_F(RegistrationWindow, WithoutAPlanTheIdAndNameBoxesOnlyBeep) {
  dialogs.Expect_Message("No Marathon XML file found!");
  Form_Zevarine_marathon& form = Registration();
  EXPECT_TRUE(form.Row_Selected(1));
  EXPECT_EQ(form.Start_Box(30)->text(), "00:00:00");
  const int beeps = g_Beep_Count;
  Type(form.Heat_Box(2), "1");
  Type(form.Name_Box(2), "A");
  EXPECT_EQ(g_Beep_Count, beeps + 2);
  EXPECT_EQ(form.Heat_Box(2)->text(), "");
  // The competitor box takes typing, but a row without a name writes nothing.
  Type(form.Competitor_Box(3), "12");
  Leave(form.Competitor_Box(3));
  EXPECT_FALSE(std::filesystem::exists(g_Marathon_XML_File));
}

TEST_F(RegistrationWindow, ARowClickFillsTheSetTimeHeatLabels) {
  Form_Zevarine_marathon& form = Registration_With_New_Plan();
  dialogs.Expect_Message("Created a new Marathon result file");
  Frm_Zevarine_Marathon_settime& settime = Form<Frm_Zevarine_Marathon_settime>();
  form.Heat_Box(3)->setText("M3");
  form.Name_Box(3)->setText("Men");
  form.Start_Box(3)->setText("14:30:00");
  QTest::mouseClick(form.Heat_Box(3), Qt::LeftButton);
  EXPECT_EQ(settime.findChild<QLabel*>("Lbl_heatID")->text(), "M3");
  EXPECT_EQ(settime.findChild<QLabel*>("Lbl_heatname")->text(), "Men");
  EXPECT_EQ(settime.findChild<QLabel*>("Label_starttime")->text(), "14:30:00");
}

TEST_F(RegistrationWindow, HiddenStartDoesNothingAndHiddenStopSavesAndRefills) {
  Form_Zevarine_marathon& form = Registration_With_New_Plan();
  auto* start = form.findChild<QPushButton*>("Cmd_start");
  auto* stop = form.findChild<QPushButton*>("Cmd_stop");
  ASSERT_TRUE(start && stop);
  EXPECT_EQ(start->text(), "Start");
  EXPECT_EQ(stop->text(), "Stop");
  EXPECT_FALSE(start->isVisibleTo(&form));
  EXPECT_FALSE(stop->isVisibleTo(&form));
  EXPECT_EQ(start->pos(), QPoint(Twips_To_Pixels(5040), Twips_To_Pixels(120)));
  EXPECT_EQ(stop->pos(), QPoint(Twips_To_Pixels(5160), 0));

  // A name typed is in the plan, not yet in the file.
  Type(form.Name_Box(2), "Women");
  const std::string before = Read_File(g_Marathon_XML_File);
  EXPECT_EQ(before.find("Women"), std::string::npos);
  start->click();
  EXPECT_EQ(Read_File(g_Marathon_XML_File), before);
  stop->click();
  EXPECT_NE(Read_File(g_Marathon_XML_File).find("<heat_name>Women</heat_name>"), std::string::npos);
  EXPECT_EQ(form.Name_Box(2)->text(), "Women");
  EXPECT_TRUE(errors.empty());
}

// Debug > Exit as the window's menu delivers it: no window goes while the item's trigger runs
// (the main window deletes itself when it is unloaded); back in the event loop the shut-down
// asks, and OK unloads every window.
TEST_F(RegistrationWindow, DebugExitUnloadsEveryWindowOnlyAfterItsTrigger) {
  Fake_Clock clock;
  clock.Set_Auto_Advance(1);
  Load_Shown();
  Form_Zevarine_marathon& form = Registration_With_New_Plan();
  ASSERT_TRUE(IsLoaded("Frm_kanot_2"));
  Exit_Through(form.findChild<QAction*>(QStringLiteral("item_exit")));
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(exits.empty());
}

// The front-office folder's path is shown whole when it fits and otherwise by its start and end
// around an ellipsis, inside the frame and the window, which still fits a 1024 x 768 screen; the
// label keeps the whole path for the drive status.
TEST_F(RegistrationWindow, TheFrontOfficePathIsShownWithinTheWindow) {
  const std::string deep = "/srv/front_office/" + std::string(60, 'x') + "/race_2017/final_plan";
  // Without a plan, closing the window says so.
  dialogs.Allow_Message("No Marathon file! (smf)");
  for (const std::string& path :
       {std::string("/srv/front_office/marathon"), std::string("/"), deep}) {
    SCOPED_TRACE(path);
    Write_Ini("Canoe", "fo_data_folder", path, g_Ini_File);
    dialogs.Expect_Message("No Marathon XML file found!");
    Form_Zevarine_marathon& form = Registration();
    auto* label = form.findChild<marathon_ui::Elided_Label*>("Label_fodf");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().toStdString(), path);
    const std::string shown = label->Shown_Text().toStdString();
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->Shown_Text()),
              label->contentsRect().width());
    if (path == deep) {
      const std::string ellipsis = "\xE2\x80\xA6";
      const size_t at = shown.find(ellipsis);
      ASSERT_NE(at, std::string::npos) << shown;
      EXPECT_GE(at, 8u) << shown;
      EXPECT_EQ(path.rfind(shown.substr(0, at), 0), 0u) << shown;
      const std::string tail = shown.substr(at + ellipsis.size());
      EXPECT_GE(tail.size(), 12u) << shown;
      EXPECT_EQ(path.substr(path.size() - tail.size()), tail) << shown;
    } else {
      EXPECT_EQ(shown, path);
    }
    // Inside its frame, the frame inside the window, and the window on a 1024 x 768 screen.
    const QWidget* frame = label->parentWidget();
    EXPECT_LE(label->geometry().right(), frame->contentsRect().right());
    const QRect in_window(frame->mapTo(&form, QPoint(0, 0)), frame->size());
    EXPECT_TRUE(form.rect().contains(in_window));
    const QLabel* status = form.findChild<QLabel*>("Label_fodf_status");
    EXPECT_LT(label->geometry().right(), status->geometry().left());
    EXPECT_LE(form.frameGeometry().width(), 1024);
    EXPECT_LE(form.frameGeometry().height(), 768);
    g_Ending = true;
    Unload_Window(&form);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_Ending = false;
  }
}

}  // namespace
}  // namespace zv::test
