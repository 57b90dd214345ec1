// The field display in the real main window on the offscreen platform: a recording made by the
// test builder is opened through the window's own open path, the operator steps with the arrow
// keys on the slider, and the labels show each field's number and elapsed time, by either
// timing method.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QPainter>
#include <QSlider>
#include <QTest>
#include <string>
#include <vector>

#include "core/formatting.h"
#include "core/settings.h"
#include "kernels/binder.h"
#include "results/frm_results.h"
#include "platform/ui/key_filter.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"
#include "viewer/time_taking.h"

namespace zv::test {
namespace {

class Field_Display_Window : public Shell_Test {
 protected:
  void SetUp() override {
    Shell_Test::SetUp();
    Set_Kernels_Search(ZV_KERNELS_FOLDER, false);
  }
  void TearDown() override {
    Shell_Test::TearDown();
    Reset_Kernels_Binding();
  }
};

// Four frames captured 580, 620, 660 and 700 ms after the heat start (on the 40 ms grid, halves
// to the even frame: 560, 640, 640, 720), with capture event counters 1250 to 1253 and no start
// counter in the header (0).
Recording_Plan Heat_Plan() {
  Recording_Plan plan;
  plan.width = 160;
  plan.height = 120;
  plan.frames = 4;
  plan.first_capture_time = 1000000 + 580;
  plan.first_event_counter = 1250;
  return plan;
}

TEST_F(Field_Display_Window, ArrowKeysStepTheFieldsAndTheLabelsFollow) {
  const std::string path = folder_ / "Heat7_1030.qv3";
  Make_Recording(Heat_Plan()).Write(path);
  Frm_kanot_2& w = Load_Shown();
  w.Handle_Open_File(path);
  ASSERT_TRUE(g_Video_File->File_open());
  auto* slider = w.findChild<QSlider*>("Slider_play");
  ASSERT_NE(slider, nullptr);

  // The open shows the first field (no lane has a finish field) and counts the delta from it.
  EXPECT_EQ(w.Text("Lbl_frameno"), "0001");

  struct Step {
    const char* method;
    int key;
    const char* field;
    int32_t elapsed;
  };
  const Step steps[] = {
      {"item_timing_frametimestamp", 0, "0001", 560},
      {nullptr, Qt::Key_Right, "0002", 580},
      {nullptr, Qt::Key_Right, "0003", 640},
      {nullptr, Qt::Key_Right, "0004", 660},
      {nullptr, Qt::Key_Right, "0005", 640},
      {nullptr, Qt::Key_Right, "0006", 660},
      {nullptr, Qt::Key_Right, "0007", 720},
      {nullptr, Qt::Key_Right, "0008", 740},
      {"item_timing_framecount", 0, "0008", 1253 * 40 + 20},
      {nullptr, Qt::Key_Left, "0007", 1253 * 40},
      {nullptr, Qt::Key_Left, "0006", 1252 * 40 + 20},
      {nullptr, Qt::Key_Home, "0001", 1250 * 40},
  };
  for (const Step& step : steps) {
    if (step.method) {
      QAction* item = w.Item(step.method);
      ASSERT_NE(item, nullptr) << step.method;
      item->trigger();
    } else {
      QTest::keyClick(slider, static_cast<Qt::Key>(step.key));
    }
    SCOPED_TRACE(std::string("field ") + step.field);
    EXPECT_EQ(w.Text("Lbl_frameno"), step.field);
    EXPECT_EQ(w.Text("lbl_elapsed_time"), Display_Mill_Time(step.elapsed, false));
  }
  EXPECT_TRUE(w.Checked("item_timing_framecount"));
  EXPECT_FALSE(w.Checked("item_timing_frametimestamp"));
  EXPECT_EQ(Read_Ini("Settings", "timing", g_Ini_File), "framecount");
  EXPECT_TRUE(errors.empty());
}

// Ctrl with an arrow steps by four: each field shown sets the slider's step from the Ctrl key
// as it is then, so the first press with Ctrl still moves by the step before it, and the first
// press after Ctrl is let go still moves by four.
TEST_F(Field_Display_Window, CtrlWithAnArrowStepsByFour) {
  Install_Key_Filter();
  Recording_Plan plan = Heat_Plan();
  plan.frames = 16;
  const std::string path = folder_ / "Heat7_1030.qv3";
  Make_Recording(plan).Write(path);
  Frm_kanot_2& w = Load_Shown();
  w.Handle_Open_File(path);
  ASSERT_TRUE(g_Video_File->File_open());
  auto* slider = w.findChild<QSlider*>("Slider_play");
  ASSERT_NE(slider, nullptr);
  ASSERT_EQ(w.Slider_value(), 1);

  std::vector<int32_t> fields;
  for (int i = 0; i < 5; ++i) {
    QTest::keyClick(slider, Qt::Key_Right, Qt::ControlModifier);
    fields.push_back(w.Slider_value());
  }
  EXPECT_EQ(fields, (std::vector<int32_t>{2, 6, 10, 14, 18}));
  EXPECT_EQ(w.Text("Lbl_frameno"), "0018");
  QTest::keyClick(slider, Qt::Key_Left);
  EXPECT_EQ(w.Slider_value(), 14);
  QTest::keyClick(slider, Qt::Key_Left);
  EXPECT_EQ(w.Slider_value(), 13);
  Remove_Key_Filter();
  EXPECT_TRUE(errors.empty());
}

// The picture box's colour near its top-left corner, away from the overlay's lines and marks.
QRgb Picture_Corner(Frm_kanot_2& w) {
  const auto* image = static_cast<const QImage*>(w.Picture_large().Painter().device());
  return image->pixel(image->width() / 20, image->height() / 20) | 0xFF000000u;
}

// A frame slot whose area descriptor is damaged (the 16-bit dimension count at byte 44 says 2)
// is a corrupt frame like any other damaged slot: its fields show the corrupt-frame picture
// under their own field number, with the one "Failed to read JPG" of the recording and no error
// report, and the next frame shows as usual.
TEST_F(Field_Display_Window, ADamagedAreaDescriptorShowsTheCorruptFrameUnderItsOwnField) {
  Recording_Plan plan = Heat_Plan();
  plan.width = 320;
  plan.height = 240;
  plan.frames = 6;
  Recording_Builder rec = Make_Recording(plan);
  rec.frame_slots[3].area_dimensions = 2;
  const std::string path = folder_ / "Heat7_1030.qv3";
  rec.Write(path);
  Frm_kanot_2& w = Load_Shown();
  w.Handle_Open_File(path);
  ASSERT_TRUE(g_Video_File->File_open());
  auto* slider = w.findChild<QSlider*>("Slider_play");
  ASSERT_NE(slider, nullptr);
  ASSERT_EQ(w.Text("Lbl_frameno"), "0001");
  const QRgb blue = qRgb(0, 0, 255);

  dialogs.Expect_Message("Failed to read JPG");
  for (int field = 2; field <= 10; ++field) {
    QTest::keyClick(slider, Qt::Key_Right);
    SCOPED_TRACE(field);
    const std::string label = (field < 10 ? "000" : "00") + std::to_string(field);
    EXPECT_EQ(w.Text("Lbl_frameno"), label);
    // Fields 7 and 8 belong to frame 4, the damaged slot, whose capture time is still read.
    EXPECT_EQ(Picture_Corner(w) == blue, field == 7 || field == 8);
    if (field == 7 || field == 8) {
      EXPECT_EQ(w.Text("lbl_elapsed_time"), Display_Mill_Time(field == 7 ? 720 : 740, false));
    }
  }
  QTest::keyClick(slider, Qt::Key_Left);
  QTest::keyClick(slider, Qt::Key_Left);
  QTest::keyClick(slider, Qt::Key_Left);
  EXPECT_EQ(w.Text("Lbl_frameno"), "0007");
  EXPECT_EQ(Picture_Corner(w), blue);
  EXPECT_FALSE(g_Sample_Read_Error);
  EXPECT_TRUE(errors.empty());
}

// A recording whose file ends inside its frames (a capture or a copy interrupted), cut inside a
// slot or exactly where one starts, opens with one message saying after which field it ends,
// and the opening leaves the file as it was. Play stops at that field. The whole fields show
// and time as ever; a field past the end shows the corrupt-frame picture and no time at all
// (never a negative one), and a lane key there takes no time, while one on the last whole field
// does.
TEST_F(Field_Display_Window, ARecordingCutInsideItsFramesEndsAfterItsLastWholeField) {
  const QRgb blue = qRgb(0, 0, 255);
  const int32_t elapsed[] = {560, 580, 640, 660, 640, 660};
  Frm_kanot_2& w = Load_Shown();
  auto* slider = w.findChild<QSlider*>("Slider_play");
  ASSERT_NE(slider, nullptr);
  for (const bool inside_slot : {true, false}) {
    SCOPED_TRACE(inside_slot ? "cut inside slot 4" : "cut where slot 4 starts");
    Recording_Plan plan = Heat_Plan();
    plan.frames = 6;
    Recording_Builder rec = Make_Recording(plan);
    rec.truncate_to =
        static_cast<size_t>(rec.Slot_Offset(4) + (inside_slot ? rec.Sample_Size() / 2 : 0));
    const std::string path = folder_ / (inside_slot ? "Heat7_1030.qv3" : "Heat8_1040.qv3");
    rec.Write(path);
    const std::string bytes = Read_Bytes(path);

    dialogs.Expect_Message(path +
                           "\r\nThe recording ends after field 0006: the file holds 3 whole "
                           "frames of the 6 its header names. The fields after it show no picture "
                           "and take no time.");
    w.Handle_Open_File(path);
    dialogs.Verify();
    ASSERT_TRUE(g_Video_File->File_open());
    EXPECT_EQ(Read_Bytes(path), bytes);
    EXPECT_EQ(w.Slider_max(), 12);

    QTest::mouseClick(w.findChild<QAbstractButton*>("Cmd_play"), Qt::LeftButton);
    EXPECT_EQ(w.Slider_value(), 6);
    EXPECT_EQ(w.Text("Lbl_frameno"), "0006");

    QTest::keyClick(slider, Qt::Key_Home);
    for (int field = 1; field <= 12; ++field) {
      if (field > 1) QTest::keyClick(slider, Qt::Key_Right);
      SCOPED_TRACE(field);
      ASSERT_EQ(w.Slider_value(), field);
      const std::string time = w.Text("lbl_elapsed_time");
      EXPECT_EQ(time.find('-'), std::string::npos) << time;
      EXPECT_EQ(Picture_Corner(w) == blue, field > 6);
      EXPECT_EQ(time, field <= 6 ? Display_Mill_Time(elapsed[field - 1], false) : "");
      if (field > 6) {
        EXPECT_EQ(w.Text("Lbl_delta_time"), "");
      }
    }
    dialogs.Expect_Message(
        "Field 0012 lies past the end of the recording: its file ends after field 0006. No time "
        "was taken for lane 3.");
    QTest::keyClick(slider, Qt::Key_3);
    dialogs.Verify();
    EXPECT_EQ(Read_Bytes(path), bytes);

    for (int field = 12; field > 6; --field) QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_3);
    EXPECT_EQ(Lane_Record_In_File(path, 3).value_or(LaneResult{}).Time, 660);
    EXPECT_TRUE(errors.empty());
  }
}

// A slot that was never written (a capture cut by a crash after the file had grown: zero bytes
// all through), or one whose capture time alone is 0, gives no time: its fields show no time at
// all, never one before the start, and a lane key there takes none. Its picture is drawn as any
// other: the corrupt-frame picture where there is no JPEG. The fields round it time as ever.
TEST_F(Field_Display_Window, ASlotNeverWrittenShowsAndTakesNoTime) {
  const QRgb blue = qRgb(0, 0, 255);
  Frm_kanot_2& w = Load_Shown();
  auto* slider = w.findChild<QSlider*>("Slider_play");
  ASSERT_NE(slider, nullptr);
  const int32_t elapsed[] = {560, 580, 640, 660, 0, 0, 720, 740};
  for (const bool whole_slot : {true, false}) {
    SCOPED_TRACE(whole_slot ? "slot 3 all zero bytes" : "slot 3 captured at 0");
    Recording_Plan plan = Heat_Plan();
    plan.frames = 4;
    Recording_Builder rec = Make_Recording(plan);
    if (!whole_slot) rec.frame_slots[2].capture_time = 0;
    const std::string path = folder_ / (whole_slot ? "Heat7_1030.qv3" : "Heat8_1040.qv3");
    rec.Write(path);
    if (whole_slot) {
      std::string bytes = Read_Bytes(path);
      bytes.replace(static_cast<size_t>(rec.Slot_Offset(3)), static_cast<size_t>(rec.Sample_Size()),
                    static_cast<size_t>(rec.Sample_Size()), '\0');
      Write_Bytes(path, bytes);
    }
    const std::string bytes = Read_Bytes(path);
    w.Handle_Open_File(path);
    ASSERT_TRUE(g_Video_File->File_open());

    if (whole_slot) dialogs.Expect_Message("Failed to read JPG");
    for (int field = 2; field <= 8; ++field) {
      QTest::keyClick(slider, Qt::Key_Right);
      SCOPED_TRACE(field);
      const bool never_written = field == 5 || field == 6;
      EXPECT_EQ(Picture_Corner(w) == blue, whole_slot && never_written);
      EXPECT_EQ(w.Text("lbl_elapsed_time"),
                never_written ? "" : Display_Mill_Time(elapsed[field - 1], false));
      if (never_written) {
        EXPECT_EQ(w.Text("Lbl_delta_time"), "");
      }
    }
    dialogs.Verify();
    for (int field = 8; field > 6; --field) QTest::keyClick(slider, Qt::Key_Left);
    ASSERT_EQ(w.Text("Lbl_frameno"), "0006");
    dialogs.Expect_Message(
        "Field 0006 is damaged: its capture time cannot be read. No time was taken for lane 3; "
        "take it on a field next to it.");
    QTest::keyClick(slider, Qt::Key_3);
    dialogs.Verify();
    EXPECT_EQ(Read_Bytes(path), bytes);
    EXPECT_EQ(Form<Frm_results>().Cell(0, Results_rows::Column::Lane), "");

    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_3);
    EXPECT_EQ(Lane_Record_In_File(path, 3).value_or(LaneResult{}).Time, 720);
    EXPECT_TRUE(errors.empty());
    w.Menu_Click("item_close");
  }
}

}  // namespace
}  // namespace zv::test
