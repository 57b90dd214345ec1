// The operator's whole road in the real windows on the offscreen platform: open a recording in
// the main window, step to fields with the keys, take lane times with the lane keys, mark a lane
// that did not start, and export the ranked heat in both formats from the results window.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/settings.h"
#include "kernels/binder.h"
#include "results/frm_results.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/results/road_test.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/temp_folder.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"

namespace zv {
namespace {

namespace fs = std::filesystem;

using Operator_Road_Test = test::Road_Test;

TEST_F(Operator_Road_Test, OpenStepTakeTimesRankAndExport) {
  test::Recording_Plan plan;
  plan.width = 96;
  plan.height = 72;
  plan.frames = 12;
  const std::string path = folder_ / "Heat12_1030.qv3";
  test::Make_Recording(plan).Write(path);

  Load_Shown();
  window->Handle_Open_File(path);
  ASSERT_TRUE(g_Video_File->File_open());
  ASSERT_NE(Results_Window(), nullptr);
  Slider()->setFocus();

  // Lane 3 first, then lane 5, then lane 1, each at the field on screen; lane 2 did not start.
  std::map<int, std::string> shown_time;
  const std::pair<int, int> takes[] = {{6, 3}, {9, 5}, {14, 1}};
  for (const auto& [field, lane] : takes) {
    Step_To(field);
    shown_time[lane] = Main_Text("lbl_elapsed_time");
    QTest::keyClick(Slider(), static_cast<Qt::Key>(Qt::Key_0 + lane));
  }
  // Lane 2 from the lane popup menu, opened for that lane.
  g_Popup_Lane = 2;
  window->findChild<QAction*>("item_set_did_not_start")->trigger();

  // The ranking as the results window shows it.
  const char* lanes[] = {"3", "5", "1", "2"};
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(Results_Window()->Cell(row, Results_rows::Column::Rank), std::to_string(row + 1));
    EXPECT_EQ(Results_Window()->Cell(row, Results_rows::Column::Lane), lanes[row]);
  }
  EXPECT_EQ(Results_Window()->Cell(3, Results_rows::Column::Time), "DNS");

  Results_Control<QRadioButton>("Opt_exp_format_1")->click();
  Results_Control<QPushButton>("Cmd_export")->click();
  Results_Control<QRadioButton>("Opt_exp_format_2")->click();
  Results_Control<QPushButton>("Cmd_export")->click();

  // Each exported time is the elapsed time the operator saw when pressing the lane key.
  const std::string csv = test::Read_Bytes(out_ / "ZQ_Result_Heat.csv");
  std::vector<std::string> lines;
  for (size_t start = 0, end; (end = csv.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(csv.substr(start, end - start));
  }
  ASSERT_EQ(lines.size(), 6u) << csv;
  auto trimmed = [](std::string text) { return text.erase(0, text.find_first_not_of(' ')); };
  EXPECT_EQ(lines[1].substr(0, lines[1].rfind(';')), "1;3;" + trimmed(shown_time[3]));
  EXPECT_EQ(lines[2].substr(0, lines[2].rfind(';')), "2;5;" + trimmed(shown_time[5]));
  EXPECT_EQ(lines[3].substr(0, lines[3].rfind(';')), "3;1;" + trimmed(shown_time[1]));
  EXPECT_EQ(lines[4], "4;2;DNS");
  EXPECT_EQ(lines[5], "end");

  const std::string xml = test::Read_Bytes(out_ / "ZQ_Result_Heat12.xml");
  for (const auto& [lane, place] : std::map<int, int>{{3, 1}, {5, 2}, {1, 3}}) {
    EXPECT_NE(xml.find("<competitor nbr=\"" + std::to_string(lane) + "\"><elapsed_time>" +
                       trimmed(shown_time[lane]) + "</elapsed_time>"),
              std::string::npos)
        << lane;
    EXPECT_NE(xml.find("<place>" + std::to_string(place) + "</place>"), std::string::npos);
  }
  EXPECT_NE(xml.find("<competitor nbr=\"2\"><elapsed_time>DNS</elapsed_time><place>4</place>"),
            std::string::npos)
      << xml;
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].procedure);
}

// Export with no recording open, as the program starts, after a refused opening and after Close
// File: either format says there is nothing to export and writes nothing.
TEST_F(Operator_Road_Test, ExportWithNothingOpenSaysSoInEitherFormat) {
  test::Recording_Plan plan;
  plan.width = 96;
  plan.height = 72;
  plan.frames = 6;
  const std::string good = folder_ / "Heat12_1030.qv3";
  test::Make_Recording(plan).Write(good);
  const std::string refused = folder_ / "Heat13_1045.qv3";
  test::Write_Bytes(refused, std::string(40000, 'x'));

  Load_Shown();
  ASSERT_NE(Results_Window(), nullptr);
  const struct {
    const char* how;
    std::function<void()> step;
  } states[] = {
      {"nothing opened since the start", [] {}},
      {"after a refused opening",
       [&] {
         window->Handle_Open_File(good);
         ASSERT_TRUE(g_Video_File->File_open());
         Slider()->setFocus();
         Step_To(4);
         QTest::keyClick(Slider(), Qt::Key_3);
         dialogs.Expect_Message_Containing(refused);
         window->Handle_Open_File(refused);
       }},
      {"after Close File",
       [&] {
         window->Handle_Open_File(good);
         ASSERT_TRUE(g_Video_File->File_open());
         window->Menu_Click("item_close");
       }},
  };
  for (const auto& state : states) {
    SCOPED_TRACE(state.how);
    state.step();
    dialogs.Verify();
    ASSERT_FALSE(g_Video_File->File_open());
    for (const char* format : {"Opt_exp_format_1", "Opt_exp_format_2"}) {
      SCOPED_TRACE(format);
      Results_Control<QRadioButton>(format)->click();
      dialogs.Expect_Message("Nothing to export!");
      Results_Control<QPushButton>("Cmd_export")->click();
      dialogs.Verify();
      EXPECT_TRUE(fs::is_empty(out_));
      EXPECT_FALSE(Results_Control<QWidget>("Frm_export_mess")->isVisibleTo(Results_Window()));
    }
  }
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0].procedure);
}

}  // namespace
}  // namespace zv
