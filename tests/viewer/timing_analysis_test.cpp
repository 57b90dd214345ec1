// The capture-timing checks on recordings built for the test: the histogram as the timing
// window draws it, read back from its picture's pixels; the method and increment checks on a
// recording whose capture times skip a frame while its counters do not; the window's clipboard
// and print commands.
#include "viewer/timing_analysis.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/ui/window_registry.h"
#include "platform/print.h"
#include "platform/ui/print_layer.h"
#include "tests/viewer/viewer_fixture.h"
#include "viewer/canvas_box.h"
#include "viewer/form_qv3_timing.h"
#include "viewer/viewer_events.h"

namespace zv::test {
namespace {

const QRgb Blue = qRgb(0, 0, 255);
const QRgb Back = qRgb(192, 255, 192);

class TimingAnalysis : public Viewer_Test {
 protected:
  void SetUp() override {
    Viewer_Test::SetUp();
    delete Timing_Form_If_Loaded();
  }
  void TearDown() override {
    delete Timing_Form_If_Loaded();
    Viewer_Test::TearDown();
  }

  // A recording of raw frames whose slots carry these capture intervals.
  void Open_Deltas(const std::vector<int32_t>& deltas) {
    Recording_Builder rec = Make_Recording(Plan(static_cast<int>(deltas.size())));
    for (size_t i = 0; i < deltas.size(); ++i) rec.frame_slots[i].capture_delta = deltas[i];
    Open(rec);
  }

  static Recording_Plan Plan(int frames) {
    Recording_Plan plan;
    plan.width = 64;
    plan.height = 48;
    plan.frames = frames;
    plan.jpeg = false;
    // Counters from 0, as the header's start counter: both timing methods start at 0 ms.
    plan.first_event_counter = 0;
    return plan;
  }

  static QImage Picture() { return Timing_Form().Picture_timing().Canvas(); }
  static std::string Caption(const char* name) {
    return Timing_Form().findChild<QLabel*>(QString::fromLatin1(name))->text().toStdString();
  }
  static void Click(const char* name) {
    Timing_Form().findChild<QPushButton*>(QString::fromLatin1(name))->click();
  }

  // The topmost row of column x in blue, or -1.
  static int Bar_Top(const QImage& picture, int x) {
    for (int y = 0; y < picture.height(); ++y) {
      if (picture.pixel(x, y) == Blue) return y;
    }
    return -1;
  }
};

TEST_F(TimingAnalysis, HistogramReadFromThePicture) {
  std::vector<int32_t> deltas(10, 40);
  for (int32_t odd : {100, 101, 5000, 0, -5, 40000}) deltas.push_back(odd);
  Open_Deltas(deltas);
  window_.Set_text("Lbl_Frame_size", "64*48");

  ASSERT_TRUE(Viewer_menu_command("item_timing_analyze"));
  ASSERT_NE(Timing_Form_If_Loaded(), nullptr);
  EXPECT_TRUE(Timing_Form().isVisible());
  EXPECT_EQ(Timing_Form().windowTitle().toStdString(), "QV3 File timing histogram");

  const QImage picture = Picture();
  const int H = picture.height();
  const int base = H - 20;
  // The 40 ms bin is the fullest: its bar reaches row 0.
  EXPECT_EQ(Bar_Top(picture, 160), 0);
  // 100, 101 and 5000 ms share bin 100: 3 of 10, its bar's top within the pen's round end.
  const int top_100 = base - static_cast<int>(std::nearbyint(3.0 / 10 * base));
  EXPECT_GE(Bar_Top(picture, 400), top_100 - 2);
  EXPECT_LE(Bar_Top(picture, 400), top_100);
  // No other bin has a bar; the dashed 20 ms line is red; below the bars the white band.
  EXPECT_EQ(Bar_Top(picture, 4 * 41), -1);
  EXPECT_EQ(Bar_Top(picture, 4 * 99), -1);
  bool red_at_80 = false;
  for (int y = H / 2; y < base; ++y) red_at_80 |= picture.pixel(80, y) == qRgb(255, 0, 0);
  EXPECT_TRUE(red_at_80);
  // The base band: a white box's top edge, its inside left as it was.
  EXPECT_EQ(picture.pixel(240, H - 16), qRgb(255, 255, 255));
  EXPECT_EQ(picture.pixel(240, H - 9), Back);

  // The count printed at the top left is the 40 ms bin's, 10: the same text drawn alone on the
  // back colour gives the same pixels there.
  QImage expected(picture.size(), QImage::Format_RGB32);
  expected.fill(Back);
  {
    QPainter painter(&expected);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(255, 0, 0));
    painter.drawText(QPointF(0, QFontMetrics(font).ascent()), QStringLiteral("10"));
  }
  const QRect corner(0, 0, 40, 16);
  EXPECT_EQ(picture.copy(corner), expected.copy(corner));

  // The three slots without a bin are reported; the facts are the recording's.
  EXPECT_NE(Caption("Label_printdata").find("Report at: "), std::string::npos);
  EXPECT_NE(Caption("Label_printdata").find("3 frames not counted"), std::string::npos);
  EXPECT_EQ(Caption("Label_File_info"), "16 frames, 64*48 pixels");
  EXPECT_EQ(Caption("Label_filename"), g_Video_File->File_name());
  EXPECT_EQ(Caption("Label_CPU_info").rfind("FINISH-PC ", 0), 0u);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(TimingAnalysis, RegularRecordingAllInOneBinAndNothingReported) {
  Open_Deltas(std::vector<int32_t>(25, 40));
  Timing_Analyze();
  EXPECT_EQ(Bar_Top(Picture(), 160), 0);
  EXPECT_EQ(Caption("Label_printdata").find("not counted"), std::string::npos);
  // A second analysis draws over the first; the counts are not doubled.
  Timing_Analyze();
  EXPECT_EQ(Bar_Top(Picture(), 160), 0);
}

// A recording cut short inside its sixth frame: the report counts the five frames its file
// holds, and says that its header names more.
TEST_F(TimingAnalysis, ACutRecordingReportsTheFramesItsFileHolds) {
  Recording_Builder rec = Make_Recording(Plan(8));
  rec.truncate_to = static_cast<size_t>(rec.Slot_Offset(6) + rec.Sample_Size() / 2);
  Open(rec);
  window_.Set_text("Lbl_Frame_size", "64*48");
  Timing_Analyze();
  EXPECT_EQ(Caption("Label_File_info"), "5 frames (its header names 8), 64*48 pixels");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(TimingAnalysis, NoRecordingBeepsAndShowsNothing) {
  g_Video_File->Close_File();
  const int beeps = g_Beep_Count;
  Timing_Analyze();
  EXPECT_EQ(g_Beep_Count, beeps + 1);
  EXPECT_EQ(Timing_Form_If_Loaded(), nullptr);
}

TEST_F(TimingAnalysis, MethodAndIncrementChecks) {
  struct Case {
    const char* name;
    bool skip;  // the capture times skip one frame at frame 4; the counters go on by one
    int mismatches;
    int increment_errors;
  };
  for (const Case& c : {Case{"regular", false, 0, 0}, Case{"skipping", true, 1, 1}}) {
    SCOPED_TRACE(c.name);
    Recording_Builder rec = Make_Recording(Plan(8));
    if (c.skip) {
      for (size_t i = 3; i < rec.frame_slots.size(); ++i) rec.frame_slots[i].capture_time += 40;
    }
    Open(rec);
    window_.Set_checked("item_timing_framecount", false);
    Show(1);
    if (c.mismatches) dialogs_.Expect_Message("Timing mis-match!");
    ASSERT_TRUE(Viewer_menu_command("item_timing_method"));
    dialogs_.Verify();
    EXPECT_EQ(dialogs_.Count_Messages("Timing mis-match!"), c.mismatches);
    // The comparison stops at the first field that disagrees: frame 4's first field.
    EXPECT_EQ(window_.slider_value, c.skip ? 7 : 15);

    Show(1);
    for (int i = 0; i < c.increment_errors; ++i) dialogs_.Expect_Message("Timing increment error!");
    ASSERT_TRUE(Viewer_menu_command("item_timing_increment_analyze"));
    dialogs_.Verify();
    EXPECT_EQ(dialogs_.Count_Messages("Timing increment error!"), c.increment_errors);
    EXPECT_EQ(window_.slider_value, 16) << "the check runs to the last field";
    dialogs_.Reset();
    g_Video_File->Close_File();
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(TimingAnalysis, IncrementCheckMeasuresFromTheFirstFieldWhateverIsOnScreen) {
  struct Case {
    const char* name;
    std::vector<size_t> skips;  // from each of these slots on, the capture times 40 ms later
    int32_t on_screen;          // the field shown when the check starts
    int errors;
  };
  const Case cases[] = {
      {"regular, on its first field", {}, 1, 0},
      {"regular, on its result field", {}, 9, 0},  // where a recording with a time opens
      {"regular, on its last field", {}, 16, 0},
      {"one gap, on its result field", {3}, 9, 1},  // frame 3 to 4: one step of 60 ms
      {"two gaps, on its last field", {3, 5}, 16, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recording_Builder rec = Make_Recording(Plan(8));
    for (size_t from : c.skips) {
      for (size_t i = from; i < rec.frame_slots.size(); ++i) rec.frame_slots[i].capture_time += 40;
    }
    Open(rec);
    window_.Set_checked("item_timing_framecount", false);
    Show(c.on_screen);
    for (int i = 0; i < c.errors; ++i) dialogs_.Expect_Message("Timing increment error!");
    ASSERT_TRUE(Viewer_menu_command("item_timing_increment_analyze"));
    dialogs_.Verify();
    EXPECT_EQ(dialogs_.Count_Messages("Timing increment error!"), c.errors);
    EXPECT_EQ(window_.slider_value, 16);
    dialogs_.Reset();
    g_Video_File->Close_File();
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(TimingAnalysis, ClipboardPrintAndHide) {
  Open_Deltas(std::vector<int32_t>(5, 40));
  Timing_Analyze();
  Form_QV3_Timing& form = Timing_Form();

  QApplication::clipboard()->setText(QStringLiteral("the user's text"));
  const std::string pdf = folder_ / "timing.pdf";
  Pdf_Print_Service printer(pdf);
  Print_Service* previous = Set_Print_Service(&printer);
  Click("Command_Print");
  Set_Print_Service(previous);
  std::ifstream in(pdf, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t pages = 0;
  for (size_t at = bytes.find("/Type /Page"); at != std::string::npos;
       at = bytes.find("/Type /Page", at + 1)) {
    if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
  }
  EXPECT_EQ(pages, 1u);
  EXPECT_EQ(printer.Last_Document_Name(), "QV3 File timing histogram");
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "the user's text");

  Click("Command_Clipboard");
  const QImage copied = QApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), form.size());

  Click("Command_HIde_Form");
  EXPECT_EQ(Timing_Form_If_Loaded(), nullptr);
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace zv::test
