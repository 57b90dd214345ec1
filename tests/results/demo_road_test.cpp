// The demo recording that ./run.sh opens, on a new user's road through the real windows: the
// demo maker writes it under the name it gives it, the program opens it from the command line
// as ./run.sh passes it, a lane key takes the winner's time at the finish field the maker
// prints, right clicks on lane marks open the lane popup, whose items mark lanes disqualified,
// did not start and did not finish, and both exports are named from heat 1.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/settings.h"
#include "results/frm_results.h"
#include "tests/fixtures/demo_maker.h"
#include "tests/results/road_test.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/temp_folder.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

class Demo_Road_Test : public test::Road_Test {
 protected:
  void SetUp() override {
    Road_Test::SetUp();
    ASSERT_TRUE(fs::exists(test::Demo_Maker_Path())) << test::Demo_Maker_Path() << " is not built";

    // The demo as ./run.sh makes it: under the maker's own name, with the finish table printed.
    const std::string name = test::Demo_File_Name();
    ASSERT_FALSE(name.empty());
    demo_ = folder_.path() / name;
    std::istringstream table(test::Output_Of(test::Quoted(test::Demo_Maker_Path()) + " " +
                                             test::Quoted(demo_) + " 2>/dev/null"));
    for (std::string line; std::getline(table, line);) {
      int lane = 0, field = 0;
      char colour[32] = {};
      double bow = 0, shown = 0;
      if (std::sscanf(line.c_str(), "%d %31s %lf s %d %lf s", &lane, colour, &bow, &field,
                      &shown) == 5) {
        finish_field_[lane] = field;
      }
    }
    ASSERT_TRUE(fs::exists(demo_));
  }
  // A right click on the lane's mark in the picture, then a click on the popup's item.
  void Choose_From_Lane_Popup(int lane, const char* item) {
    SCOPED_TRACE(std::string("lane ") + std::to_string(lane) + ", " + item);
    const Cls_lane* mark = nullptr;
    for (const Cls_lane& l : g_Lanes) {
      if (l.Lane_number() == lane) mark = &l;
    }
    ASSERT_NE(mark, nullptr);
    QWidget* picture = window->findChild<QWidget*>("Picture_large");
    ASSERT_NE(picture, nullptr);
    const QPoint at(static_cast<int>(mark->X() * m_Display_Scale * m_Current_X_stretch),
                    static_cast<int>(mark->Y() * m_Display_Scale));
    QTest::mousePress(picture, Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(picture, Qt::RightButton, Qt::NoModifier, at);
    QMenu* popup = window->findChild<QMenu*>("menu_Result");
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible()) << "no lane popup on the demo's lane marks";
    QAction* action = window->findChild<QAction*>(item);
    ASSERT_NE(action, nullptr);
    QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier,
                      popup->actionGeometry(action).center());
    QCoreApplication::processEvents();
    EXPECT_FALSE(popup->isVisible());
  }

  fs::path demo_;
  std::map<int, int> finish_field_;
};

TEST_F(Demo_Road_Test, TimeAndLanePopupStatusesThenExportsNamedFromTheHeat) {
  Frm_kanot_2::Set_Command_Line("\"" + demo_.string() + "\"");
  Load_Shown();
  ASSERT_TRUE(g_Video_File->File_open());
  ASSERT_NE(Results_Window(), nullptr);
  ASSERT_EQ(g_Lanes.size(), 8u);
  Slider()->setFocus();

  // The first boat home, timed with its lane key at the field the maker printed for it.
  ASSERT_EQ(finish_field_.size(), 8u);
  Step_To(finish_field_[6]);
  const std::string winner_time = Main_Text("lbl_elapsed_time");
  QTest::keyClick(Slider(), Qt::Key_6);

  Choose_From_Lane_Popup(3, "item_set_disq");
  Choose_From_Lane_Popup(8, "item_set_did_not_start");
  Choose_From_Lane_Popup(1, "item_set_did_not_finish");

  EXPECT_EQ(Results_Window()->Cell(0, Results_rows::Column::Lane), "6");
  std::map<std::string, std::string> status;
  for (int row = 1; row <= 3; ++row) {
    status[Results_Window()->Cell(row, Results_rows::Column::Lane)] =
        Results_Window()->Cell(row, Results_rows::Column::Time);
  }
  EXPECT_EQ(status, (std::map<std::string, std::string>{{"3", "DSQ"}, {"8", "DNS"}, {"1", "DNF"}}));

  Results_Control<QRadioButton>("Opt_exp_format_1")->click();
  Results_Control<QPushButton>("Cmd_export")->click();
  Results_Control<QRadioButton>("Opt_exp_format_2")->click();
  Results_Control<QPushButton>("Cmd_export")->click();

  std::vector<std::string> written;
  for (const fs::directory_entry& entry : fs::directory_iterator(out_)) {
    written.push_back(entry.path().filename().string());
  }
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written, (std::vector<std::string>{"ZQ_Result_Heat1.csv", "ZQ_Result_Heat1.xml"}));

  const std::string csv = test::Read_Bytes(out_ / "ZQ_Result_Heat1.csv");
  const std::string first_line = csv.substr(0, csv.find("\r\n"));
  EXPECT_EQ(first_line.substr(0, first_line.find(';', first_line.find(';') + 1)),
            g_Video_File->Event_name() + ";1");
  std::string trimmed = winner_time;
  trimmed.erase(0, trimmed.find_first_not_of(' '));
  EXPECT_NE(csv.find("\r\n1;6;" + trimmed + ";"), std::string::npos) << csv;
  for (const char* line : {";3;DSQ\r\n", ";8;DNS\r\n", ";1;DNF\r\n"}) {
    EXPECT_NE(csv.find(line), std::string::npos) << line << csv;
  }
  const std::string xml = test::Read_Bytes(out_ / "ZQ_Result_Heat1.xml");
  EXPECT_NE(xml.find("<competitor nbr=\"3\"><elapsed_time>DSQ</elapsed_time>"), std::string::npos)
      << xml;
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].procedure);
}

}  // namespace
}  // namespace zv
