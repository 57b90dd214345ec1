// A recording of this program is known by what its file holds, not by its name: renamed .qv1,
// .dv, .bak or to no suffix at all, it opens, a lane key stores the time in its header record,
// its frames stay as they were, and it opens again with the time. The program's own "Rename
// File" is one way to such a name.
#include <QTest>
#include <filesystem>
#include <optional>
#include <string>

#include "results/frm_results.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

class RecordingNames : public Shell_Test {
 protected:
  std::string Make(const std::string& name) {
    Recording_Plan plan;
    plan.width = 64;
    plan.height = 48;
    plan.frames = 6;
    const std::string path = (folder_.path() / name).string();
    Make_Recording(plan).Write(path);
    return path;
  }
  // The bytes after the header record: the frames.
  static std::string Frames_Of(const std::string& path) { return Read_Bytes(path).substr(32016); }
  // Shows the field and presses the lane's key on the video slider, as the operator does.
  void Take_Time(int field, int lane) {
    window->Set_slider_value(field);
    Slider_play_Scroll();
    QWidget* slider = window->findChild<QWidget*>("Slider_play");
    slider->setFocus();
    QTest::keyClick(slider, static_cast<Qt::Key>(Qt::Key_0 + lane));
  }
  // The lane's time as the results window shows it; "" when it has no row for the lane.
  static std::string Shown_Time(int lane) {
    auto* results = dynamic_cast<Frm_results*>(Loaded_Window(Frm_results::Form_Name));
    if (!results) return {};
    for (int row = 0; row < Frm_results::Row_Count; ++row) {
      if (results->Cell(row, Results_rows::Column::Lane) == std::to_string(lane)) {
        return results->Cell(row, Results_rows::Column::Time);
      }
    }
    return {};
  }
  // The recording opens in the window again and shows the lane's stored time.
  void Opens_Again_With(const std::string& path, int lane, int32_t time, const std::string& shown) {
    window->Handle_Open_File(path);
    ASSERT_TRUE(g_Video_File->File_open());
    EXPECT_EQ(g_Video_File->Heat_result(1, static_cast<int16_t>(lane)), time);
    EXPECT_EQ(Shown_Time(lane), shown);
  }
};

TEST_F(RecordingNames, ALaneKeyStoresTheTimeUnderAnyNameAndTheRecordingOpensAgain) {
  Load_Shown();
  for (const char* name : {"Heat8.qv1", "Heat8.qv2", "Heat8.dv", "Heat8.sdv", "Heat8.avi",
                           "Heat8.bak", "Heat8", "Heat8.QV3"}) {
    SCOPED_TRACE(name);
    const std::string path = Make(name);
    const std::string frames = Frames_Of(path);
    window->Handle_Open_File(path);
    ASSERT_TRUE(g_Video_File->File_open());

    Take_Time(5, 3);
    EXPECT_TRUE(errors.empty());
    const std::optional<LaneResult> stored = Lane_Record_In_File(path, 3);
    ASSERT_TRUE(stored.has_value());
    EXPECT_GT(stored->Time, 0);
    EXPECT_EQ(stored->GoalField, 5);
    const std::string shown = Shown_Time(3);
    EXPECT_FALSE(shown.empty());
    EXPECT_TRUE(Frames_Of(path) == frames);

    Opens_Again_With(path, 3, stored->Time, shown);
    EXPECT_TRUE(errors.empty());
    errors.clear();
  }
}

TEST_F(RecordingNames, RenamedToQv1ByTheProgramItTakesATimeAndOpensAgain) {
  Load_Shown();
  const std::string path = Make("Heat8.qv3");
  const std::string renamed = (folder_.path() / "Heat8.qv1").string();
  window->Handle_Open_File(path);
  ASSERT_TRUE(g_Video_File->File_open());
  dialogs.Expect_Input("New filename?", renamed);
  window->Menu_Click("item_rename_file");
  dialogs.Verify();
  ASSERT_EQ(window->File_Path(), renamed);
  ASSERT_TRUE(g_Video_File->File_open());

  Take_Time(4, 2);
  EXPECT_TRUE(errors.empty());
  const std::optional<LaneResult> stored = Lane_Record_In_File(renamed, 2);
  ASSERT_TRUE(stored.has_value());
  EXPECT_GT(stored->Time, 0);
  EXPECT_EQ(stored->GoalField, 4);
  Opens_Again_With(renamed, 2, stored->Time, Shown_Time(2));
  EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace zv::test
