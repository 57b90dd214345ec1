// Opening and closing recordings in the main window, and the newest recordings of the last
// folder, on recordings made by the test recording builder.
#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QSlider>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <functional>

#include "core/settings.h"
#include "results/frm_results.h"
#include "shell/field_slider.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/file_rights.h"
#include "viewer/cls_lane.h"
#include "viewer/lane_result.h"
#include "viewer/time_taking.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// These tests drive the main window as an operator would, through Handle_Open_File, menu items, a
// drop and the command line, on recordings written into the test's own folder. An opening leaves
// its traces in shared globals such as g_Video_File, g_Lanes and g_Marathon_File and in the
// window's labels, title and slider, and the tests read both. A message or file dialog has to be
// announced to the dialogs object before the action that raises it. The second fixture, further
// down, writes files of chosen size and age, points the stored last folder at them and reads the
// captions of the menu of newest recordings.
class OpenRecording : public Shell_Test {
 protected:
  // A recording of the plan in the test's folder; the header text can be changed on the way.
  std::string Make(const std::string& name, Recording_Plan plan = {},
                   const std::function<void(std::string&)>& edit_header = {}) {
    Recording_Builder rec = Make_Recording(plan);
    // The edit has to come before Write, so that the file on disk carries the changed header.
    if (edit_header) edit_header(rec.xml);
    const std::string path = folder_ / name;
    // The name may hold a subfolder, as "my heats/heat 1.qv3" does, so its parent is made first.
    fs::create_directories(fs::path(path).parent_path());
    rec.Write(path);
    return path;
  }
  // Changes the first occurrence only. A failed ASSERT leaves just this helper, not the test
  // calling it, so after a mismatch the recording is still written with its header unchanged and
  // later checks may fail as well.
  static void Replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  // The null test comes first because the pointer may not be set yet. After a close the object can
  // still be there with no file open, so the pointer alone does not answer the question.
  bool Open() const { return g_Video_File && g_Video_File->File_open(); }
};

TEST_F(OpenRecording, RotatedRecordingSizesThePictureAndTheSlider) {
  Frm_kanot_2& w = Load_Shown();
  Recording_Plan plan;
  plan.width = 720;
  plan.height = 568;
  plan.rotated = true;
  plan.frames = 6;
  const std::string path = Make("Heat3_final.qv3", plan);
  w.Handle_Open_File(path);
  ASSERT_TRUE(Open());
  // The plan stores 720 by 568. Rotation swaps the two, so the shown width is 568 and the height
  // 720, and the size label marks this with an R.
  EXPECT_EQ(g_Pict_Width, 568);
  EXPECT_EQ(g_Pict_Height, 720);
  EXPECT_EQ(w.Text("Lbl_Frame_size"), "568*720R");
  EXPECT_EQ(w.Slider_min(), 1);
  // Slider positions are fields counted from 1, two to a frame: 6 frames give 12.
  EXPECT_EQ(w.Slider_max(), 12);
  // The opening stores the recording's folder under the key from which the menu of newest
  // recordings takes its folder.
  EXPECT_EQ(Read_Ini("Canoe", "last_dir", g_Ini_File), folder_.path().string());
  EXPECT_EQ(w.Text("Label_start_time"), " 10:00:00");
  EXPECT_EQ(w.File_Path(), path);
  EXPECT_EQ(w.windowTitle().toStdString(), "Zevarine_free Video Replay Heat3_final.qv3");
  EXPECT_EQ(g_Run_Mode, 10);
  EXPECT_FALSE(g_Marathon_File);
  // No time taken yet: the winner has no finish field, and the first field is shown.
  EXPECT_EQ(w.Slider().value(), 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(OpenRecording, EndsOnTheWinnersFinishField) {
  Frm_kanot_2& w = Load_Shown();
  Recording_Plan plan;
  plan.frames = 8;
  const std::string path = Make("heat.qv3", plan);
  w.Handle_Open_File(path);
  ASSERT_TRUE(Open());
  // Lane 2 is entered first but is slower, 41000 against 40000 for lane 4. The winner is therefore
  // lane 4 with finish field 7, and neither the order of entry nor the highest field, 11, can pass
  // for the right answer.
  g_Video_File->Heat_result(1, 2, 41000);
  g_Video_File->Heat_Clicktime(1, 2, 500);
  g_Video_File->Heat_Goalfield(1, 2, 11);
  g_Video_File->Heat_result(1, 4, 40000);
  g_Video_File->Heat_Clicktime(1, 4, 400);
  g_Video_File->Heat_Goalfield(1, 4, 7);
  // The results go into the file's header before the same path is opened again, since the second
  // opening is to find them there.
  g_Video_File->Write_XML_Header();
  w.Handle_Open_File(path);
  ASSERT_TRUE(Open());
  EXPECT_EQ(w.Slider_value(), 7);
  EXPECT_EQ(w.Results()->Cell(0, Results_rows::Column::Lane), "4");
}

TEST_F(OpenRecording, FailuresSayWhyAndLeaveNothingOpen) {
  Frm_kanot_2& w = Load_Shown();
  const std::string good = Make("good.qv3");
  struct Case {
    const char* name;
    std::string path;
    std::string message;
  };
  Recording_Plan no_frames;
  no_frames.frames = 0;
  Recording_Plan foreign;
  foreign.header.race_section = false;
  // Built without Make, which has no way to cut a file short. The cut at 1000 bytes falls inside
  // the header, as the expected message says.
  const std::string truncated = [&] {
    Recording_Builder rec = Make_Recording({});
    rec.truncate_to = 1000;
    const std::string path = folder_ / "short.qv3";
    rec.Write(path);
    return path;
  }();
  const std::string missing = folder_ / "gone.qv3";
  const std::string empty_path = Make("empty.qv3", no_frames);
  const std::string foreign_path = Make("foreign.qv3", foreign);
  const Case cases[] = {
      {"missing", missing, "File does not exist!\r\n" + missing},
      {"foreign", foreign_path, foreign_path + "\r\nNot a valid zevarine file!"},
      {"no frames", empty_path, empty_path + "\r\nNo video frames in this file!"},
      {"truncated", truncated, truncated + "\r\nThe file ends inside its header!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts with a good recording open. Only then do the checks below show that the
    // failed opening closed it, and not merely that nothing was open to begin with.
    w.Handle_Open_File(good);
    ASSERT_TRUE(Open());
    dialogs.Expect_Message(c.message);
    w.Handle_Open_File(c.path);
    dialogs.Verify();
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(Open());
    EXPECT_EQ(w.File_Path(), "");
    // With no file the title keeps its trailing blank, because the name that follows it is empty.
    EXPECT_EQ(w.windowTitle().toStdString(), "Zevarine_free Video Replay ");
  }
}

TEST_F(OpenRecording, CancelledDialogClosesWhatWasOpen) {
  Frm_kanot_2& w = Load_Shown();
  w.Handle_Open_File(Make("heat.qv3"));
  ASSERT_TRUE(Open());
  // An empty optional stands for the operator cancelling the dialog. The recording open before is
  // closed all the same.
  dialogs.Expect_Open_File(std::nullopt);
  w.Menu_Click("item_open");
  EXPECT_FALSE(Open());
  ASSERT_EQ(dialogs.Prompts().size(), 1u);
  const File_Dialog_Request& asked = dialogs.Prompts()[0].request;
  EXPECT_EQ(asked.title, "Open");
  // The dialog starts in the folder of the recording opened just before, not in a fixed one.
  EXPECT_EQ(asked.initial_folder, folder_.path().string());
  EXPECT_NE(asked.filter.find("*.qv3"), std::string::npos);
}

TEST_F(OpenRecording, TheDialogsChoiceOpens) {
  Frm_kanot_2& w = Load_Shown();
  const std::string path = Make("heat.qv3");
  dialogs.Expect_Open_File(path);
  w.Menu_Click("item_open");
  EXPECT_TRUE(Open());
  EXPECT_EQ(w.File_Path(), path);
}

TEST_F(OpenRecording, LaneMarksFromTheHeader) {
  Frm_kanot_2& w = Load_Shown();
  Recording_Plan plan;
  plan.header.num_lanes = "3";
  w.Handle_Open_File(Make("heat.qv3", plan, [](std::string& xml) {
    Replace(xml, "<start_lane>1</start_lane>", "<start_lane>3</start_lane>");
  }));
  ASSERT_EQ(g_Lanes.size(), 3u);
  // Numbers run on from the start lane, so the three marks are lanes 3, 4 and 5. Places go by
  // position in the list: the first mark stands at 80, 60 although its lane number is 3.
  for (int i = 1; i <= 3; ++i) {
    const Cls_lane& lane = g_Lanes[static_cast<size_t>(i - 1)];
    EXPECT_EQ(lane.Lane_number(), i + 2);
    EXPECT_EQ(lane.X(), 40 + 40 * i);
    EXPECT_EQ(lane.Y(), 30 + 30 * i);
  }
  EXPECT_EQ(g_Lane_Count, 3);
}

TEST_F(OpenRecording, SixteenLanesOpenAndTheLastMarkKeepsItsPlace) {
  Frm_kanot_2& w = Load_Shown();
  Recording_Plan plan;
  plan.header.num_lanes = "16";
  w.Handle_Open_File(Make("heat.qv3", plan));
  ASSERT_TRUE(Open());
  ASSERT_EQ(g_Lanes.size(), 16u);
  EXPECT_EQ(g_Lanes[14].X(), 40 + 40 * 15);
  EXPECT_EQ(g_Lanes[15].Lane_number(), 16);
  // The sixteenth mark does not follow the pattern of the others, which would put it at 680, 510.
  // It stands at 240, 320, while the fifteenth still follows the pattern with an X of 640.
  EXPECT_EQ(g_Lanes[15].X(), 15 * 16);
  EXPECT_EQ(g_Lanes[15].Y(), 20 * 16);
  // The open went on to its end: the layout ran with the recording's size.
  EXPECT_EQ(w.Text("Lbl_Frame_size"), "720*576");
  EXPECT_TRUE(errors.empty());
}

TEST_F(OpenRecording, MarathonOnlyForExactlyY) {
  Frm_kanot_2& w = Load_Shown();
  // Only a lower-case "y" switches marathon mode on. A capital, a longer word and a plain no each
  // open as a sprint and load no marathon window.
  for (const char* mode : {"Y", "yes", "n"}) {
    Recording_Plan plan;
    plan.header.marathon_mode = mode;
    w.Handle_Open_File(Make(std::string("sprint_") + mode + ".qv3", plan));
    EXPECT_FALSE(g_Marathon_File) << mode;
    EXPECT_FALSE(IsLoaded("Form_Zevarine_marathon")) << mode;
  }
  Recording_Plan plan;
  plan.header.marathon_mode = "y";
  g_Marathon_Folder = g_AppData_Folder;
  // The file named here does not exist yet, so the opening first reports that there is none and
  // then that it has created one. Both messages are required, while the one after them is only
  // allowed and may stay away.
  g_Marathon_XML_File = folder_ / "marathon.xml";
  dialogs.Expect_Message("No Marathon XML file found!");
  dialogs.Expect_Message("Created a new Marathon result file");
  dialogs.Allow_Message("No Marathon file! (smf)");
  w.Handle_Open_File(Make("marathon.qv3", plan));
  EXPECT_TRUE(g_Marathon_File);
  ASSERT_TRUE(IsLoaded("Form_Zevarine_marathon"));
  EXPECT_TRUE(Loaded_Window("Form_Zevarine_marathon")->isVisible());
  EXPECT_TRUE(Loaded_Window("Frm_Zevarine_Marathon_settime")->isVisible());
  EXPECT_EQ(w.Text("Lbl_heatID"), "File ID");
  // The results window stays out of the way while a marathon recording is open.
  w.Form_Resize();
  QWidget* results = Loaded_Window("Frm_results");
  // Passes when the results window was never loaded as well as when it is loaded but hidden.
  EXPECT_TRUE(!results || !results->isVisible());
  // A sprint recording afterwards: the marathon windows stay.
  w.Handle_Open_File(Make("after.qv3"));
  EXPECT_FALSE(g_Marathon_File);
  EXPECT_TRUE(Loaded_Window("Form_Zevarine_marathon")->isVisible());
}

TEST_F(OpenRecording, ADropOfThreeFilesOpensTheFirst) {
  Frm_kanot_2& w = Load_Shown();
  const std::string first = Make("one.qv3");
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)),
                QUrl::fromLocalFile(QString::fromStdString(Make("two.qv3"))),
                QUrl::fromLocalFile(QString::fromStdString(Make("three.qv3")))});
  EXPECT_TRUE(w.acceptDrops());
  // Straight to the window's event handling: the application hands a drop on only from a
  // drag it runs itself.
  QObject& target = w;
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  target.event(&drop);
  // Gives anything the drop has queued a chance to run before the result is read.
  QCoreApplication::processEvents();
  EXPECT_EQ(w.File_Path(), first);
  EXPECT_TRUE(Open());

  // A drop without file addresses must leave the open recording alone, so the path is still that
  // of the first drop.
  QMimeData text;
  text.setText(QStringLiteral("not a file"));
  QDropEvent text_drop(QPointF(10, 10), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  target.event(&text_drop);
  QCoreApplication::processEvents();
  EXPECT_EQ(w.File_Path(), first);
}

TEST_F(OpenRecording, CommandLinesQuotedOrNotAndWithBlanks) {
  const std::string plain = Make("heat.qv3");
  const std::string blanks = Make("my heats/heat 1.qv3");
  // The blank in the last path is not quoted, so the whole command line has to be taken as one
  // path and not split at blanks.
  for (const std::string& command : {"\"" + plain + "\"", plain, "\"" + blanks + "\"", blanks}) {
    SCOPED_TRACE(command);
    Frm_kanot_2::Set_Command_Line(command);
    Frm_kanot_2& w = Load();
    EXPECT_TRUE(Open());
    EXPECT_EQ(w.File_Path(),
              command.front() == '"' ? command.substr(1, command.size() - 2) : command);
    // The window reads the command line while it loads, so each round needs a fresh one. The
    // ending flag is raised for the unload alone and must be down again before the next Load.
    g_Ending = true;
    Unload_Window(&w);
    g_Ending = false;
  }
  const std::string missing = folder_ / "nowhere.qv3";
  Frm_kanot_2::Set_Command_Line("\"" + missing + "\"");
  dialogs.Expect_Message("File does not exist!\r\n" + missing);
  Load();
  EXPECT_FALSE(Open());
}

TEST_F(OpenRecording, CloseFileBlanksTheWindowAndFallsBackToTheSettingsMarks) {
  Frm_kanot_2& w = Load_Shown();
  Recording_Plan plan;
  plan.header.num_lanes = "3";
  w.Handle_Open_File(Make("heat.qv3", plan, [](std::string& xml) {
    Replace(xml, "<start_lane>1</start_lane>", "<start_lane>3</start_lane>");
  }));
  ASSERT_TRUE(Open());
  Frm_results& results = Form<Frm_results>();
  // This recording has no results, so a lane is put into the first row by hand. Without it an
  // empty cell after the close would prove nothing.
  results.Set_cell(0, Results_rows::Column::Lane, "3");
  w.Menu_Click("item_close");
  EXPECT_FALSE(Open());
  // The video object outlives the close; what goes is its file name.
  EXPECT_EQ(g_Video_File->File_name(), "");
  EXPECT_EQ(w.File_Path(), "");
  EXPECT_EQ(w.windowTitle().toStdString(), "Zevarine_free Video Replay ");
  EXPECT_EQ(w.Slider_value(), w.Slider_min());
  EXPECT_EQ(results.Cell(0, Results_rows::Column::Lane), "");
  // The marks are those the settings give, not the recording's.
  std::vector<int> after;
  // The lane numbers are copied before Load_Overlay_Settings runs, because that call fills g_Lanes
  // anew. The recording's own marks were lanes 3 to 5.
  for (const Cls_lane& lane : g_Lanes) after.push_back(lane.Lane_number());
  Load_Overlay_Settings();
  std::vector<int> settings;
  for (const Cls_lane& lane : g_Lanes) settings.push_back(lane.Lane_number());
  EXPECT_EQ(after, settings);
  // With nothing open the command still empties the results window.
  results.Set_cell(0, Results_rows::Column::Lane, "2");
  w.Menu_Click("item_close");
  EXPECT_EQ(results.Cell(0, Results_rows::Column::Lane), "");
}

// The closed heat's id, start, field, elapsed and delta time and its sizes leave the window
// with it, whether "Close File" closes it or an opening that then fails.
TEST_F(OpenRecording, ClosingEmptiesTheClosedHeatsFacts) {
  Frm_kanot_2& w = Load_Shown();
  const char* const facts[] = {"Label_heatID",   "Label_start_time", "lbl_elapsed_time",
                               "Lbl_delta_time", "Lbl_frameno",      "Lbl_Frame_size",
                               "Lbl_filesize"};
  auto* heat_id = w.findChild<QWidget*>("Label_heatID");
  ASSERT_NE(heat_id, nullptr);
  const auto open_and_step = [&] {
    // The file is written afresh at the same path in both rounds, each time while no recording is
    // open.
    w.Handle_Open_File(Make("heat.qv3", {}, [](std::string& xml) {
      Replace(xml, "<heat_ID></heat_ID>", "<heat_ID>Heat 7</heat_ID>");
    }));
    ASSERT_TRUE(Open());
    EXPECT_EQ(w.Text("Label_heatID"), "Heat 7");
    w.Set_slider_value(3);
    // The scroll handler is called directly after the slider is moved, so that the labels are
    // filled for field 3 before they are read.
    Slider_play_Scroll();
    // Every label must hold something first, or finding it empty after the close would show
    // nothing.
    for (const char* fact : facts) EXPECT_NE(w.Text(fact), "") << fact;
    EXPECT_EQ(w.Text("Lbl_frameno"), "0003");
    EXPECT_FALSE(heat_id->toolTip().isEmpty());
  };
  const auto expect_empty = [&](const char* how) {
    SCOPED_TRACE(how);
    for (const char* fact : facts) EXPECT_EQ(w.Text(fact), "") << fact;
    EXPECT_TRUE(heat_id->toolTip().isEmpty());
  };

  open_and_step();
  w.Menu_Click("item_close");
  EXPECT_FALSE(Open());
  expect_empty("Close File");

  open_and_step();
  const std::string missing = folder_ / "nowhere.qv3";
  dialogs.Expect_Message("File does not exist!\r\n" + missing);
  w.Handle_Open_File(missing);
  EXPECT_FALSE(Open());
  expect_empty("a failed opening");
  EXPECT_TRUE(errors.empty());
}

// The results window's start correction frame: its original, correction and corrected start
// leave with the closed heat whichever way it is closed, an opening that is refused or cancelled
// as Close File.
TEST_F(OpenRecording, EveryClosingEmptiesTheResultsWindowsStartTimes) {
  Frm_kanot_2& w = Load_Shown();
  // Started at 12:34:56.78, corrected by 1 min 5 s.
  const std::string good = Make("Heat3_1.qv3", {}, [](std::string& xml) {
    Replace(xml, "<start_local_mill>36000000</start_local_mill>",
            "<start_local_mill>45296780</start_local_mill>");
    Replace(xml, "<heat_correction_mill>000</heat_correction_mill>",
            "<heat_correction_mill>65000</heat_correction_mill>");
  });
  const std::string refused = folder_ / "refused.qv3";
  // A file that exists but holds no recording, so it is turned down for its content and not for
  // being absent.
  Write_Bytes(refused, std::string(40000, 'x'));
  const std::string missing = folder_ / "nowhere.qv3";
  // Joins the four labels of one row with blanks, for example "12 34 56 78". A label that is not
  // found is reported and left out, which makes the text shorter.
  const auto boxes = [](const char* array) {
    std::string shown;
    for (int k = 0; k < 4; ++k) {
      const std::string name = std::string(array) + "_" + std::to_string(k);
      const auto* box = Form<Frm_results>().findChild<QLabel*>(QString::fromStdString(name));
      EXPECT_NE(box, nullptr) << name;
      if (box) shown += (k ? " " : "") + box->text().toStdString();
    }
    return shown;
  };
  const struct {
    const char* how;
    std::function<void()> close;
  } cases[] = {
      {"Close File", [&] { w.Menu_Click("item_close"); }},
      {"a refused file",
       [&] {
         dialogs.Expect_Message_Containing(refused);
         w.Handle_Open_File(refused);
       }},
      {"a missing file",
       [&] {
         dialogs.Expect_Message("File does not exist!\r\n" + missing);
         w.Handle_Open_File(missing);
       }},
      {"a cancelled Open dialog",
       [&] {
         dialogs.Expect_Open_File(std::nullopt);
         w.Menu_Click("item_open");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    w.Handle_Open_File(good);
    ASSERT_TRUE(Open());
    // The last box holds hundredths, so 780 ms shows as 78. 45296780 ms plus 65000 ms is 45361780
    // ms, which carries over the minute to 12:36:01.78.
    EXPECT_EQ(boxes("Lbl_hms"), "12 34 56 78");
    EXPECT_EQ(boxes("Lbl_hms_correction"), "00 01 05 00");
    EXPECT_EQ(boxes("Lbl_hms_corrected"), "12 36 01 78");
    c.close();
    dialogs.Verify();
    EXPECT_FALSE(Open());
    for (const char* array : {"Lbl_hms", "Lbl_hms_correction", "Lbl_hms_corrected"}) {
      // A closed heat shows zeros in these boxes, not blanks. The stored correction has to go back
      // to 0 too, or it could outlast the heat it belongs to.
      EXPECT_EQ(boxes(array), "00 00 00 00") << array;
    }
    EXPECT_EQ(g_Heat_Start_Correction, 0);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(OpenRecording, AWriteProtectedRecordingOpensForViewing) {
  Frm_kanot_2& w = Load_Shown();
  const std::string path = Make("locked.qv3");
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
  w.Handle_Open_File(path);
  EXPECT_TRUE(Open());
  EXPECT_TRUE(g_Video_File->Read_only());
  EXPECT_EQ(w.Text("Lbl_Frame_size"), "720*576");
  EXPECT_TRUE(errors.empty());
  // The read-only state belongs to one recording: the next one, which can be written, must not
  // inherit it.
  w.Handle_Open_File(Make("free.qv3"));
  EXPECT_FALSE(g_Video_File->Read_only());
}

// A recording of more fields than the slider reaches opens with a word, its slider ending at the
// last field it reaches; the field there is shown.
TEST_F(OpenRecording, FieldsPastTheSlidersReachOpenWithAWord) {
  Frm_kanot_2& w = Load_Shown();
  Recording_Plan plan;  // 16400 small raw frames, 8 MB
  plan.width = 16;
  plan.height = 8;
  plan.jpeg = false;
  plan.frames = 16400;
  const std::string path = Make("long.qv3", plan);
  // 16400 frames of two fields make 32800. The slider stops at 32767, the largest signed 16-bit
  // number, and at 50 fields a second that is 655.34 s, or 10 min 55 s.
  dialogs.Expect_Message(
      "This recording holds 32800 fields; only the first 32767 (10 min 55 s) "
      "can be shown!");
  w.Handle_Open_File(path);
  ASSERT_TRUE(Open());
  dialogs.Verify();
  EXPECT_EQ(g_Video_File->Num_fields(), 32800);
  EXPECT_EQ(w.Slider_max(), 32767);
  w.Slider().setValue(w.Slider_max());
  // Field numbers are padded to four digits, as in "0003", but a fifth digit is not cut off.
  EXPECT_EQ(w.Text("Lbl_frameno"), "32767");
  EXPECT_TRUE(errors.empty());
}

// A time taken on the last field the slider offers is one the recording keeps: closed and opened
// again as the operator opens it, the recording shows the lane ranked with its time and ends on
// its finish field. The slider's last field is 32,767 on a long recording, and twice the frame
// count on one of whole pictures (not interlaced) as on an interlaced one.
TEST_F(OpenRecording, ATimeOnTheLastFieldOfferedOpensAgainWithItsResult) {
  Frm_kanot_2& w = Load_Shown();
  auto* slider = w.findChild<QSlider*>("Slider_play");
  ASSERT_NE(slider, nullptr);
  struct Case {
    const char* name;
    int frames;
    bool interlaced;
    int last_field;
    const char* says;  // what every opening says; nullptr: nothing
  };
  // 16384 frames give 32768 fields, just one more than the slider reaches, so its last field is
  // not the recording's last. The second case has 6 whole pictures and still offers 12 positions.
  const Case cases[] = {
      {"Heat5_long.qv3", 16384, true, 32767,
       "This recording holds 32768 fields; only the first 32767 (10 min 55 s) can be shown!"},
      {"Heat6_whole.qv3", 6, false, 12, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recording_Plan plan;  // small raw frames: 16384 of them make 7 MB
    plan.width = 16;
    plan.height = 8;
    plan.jpeg = false;
    plan.frames = c.frames;
    plan.interlaced = c.interlaced;
    const std::string path = Make(c.name, plan);
    auto open = [&] {
      // The message comes at every opening, so it is announced anew each time, before the call.
      if (c.says) dialogs.Expect_Message(c.says);
      w.Handle_Open_File(path);
      dialogs.Verify();
    };
    open();
    ASSERT_TRUE(Open());
    ASSERT_EQ(w.Slider_max(), c.last_field);
    w.Set_slider_value(c.last_field);
    Slider_play_Scroll();
    // The 3 key takes the time for lane 3 at the field now shown, and the record is then looked
    // for in the file itself.
    QTest::keyClick(slider, Qt::Key_3);
    // A missing record is replaced by a default one, so the comparison fails instead of reading an
    // empty optional.
    ASSERT_EQ(Lane_Record_In_File(path, 3).value_or(LaneResult{}).GoalField, c.last_field);
    const std::string time = Form<Frm_results>().Cell(0, Results_rows::Column::Time);
    ASSERT_NE(time, "");
    w.Menu_Click("item_close");
    // Read after the close, so that whatever closing writes is already included. Opening again and
    // showing the result must not change a byte.
    const std::string bytes = Read_Bytes(path);

    open();
    ASSERT_TRUE(Open());
    EXPECT_EQ(Form<Frm_results>().Cell(0, Results_rows::Column::Lane), "3");
    EXPECT_EQ(Form<Frm_results>().Cell(0, Results_rows::Column::Time), time);
    EXPECT_EQ(w.Slider_value(), c.last_field);
    EXPECT_EQ(Read_Bytes(path), bytes);
    // The message is evaluated only when the check fails, so errors[0] is not touched while the
    // list is empty.
    EXPECT_TRUE(errors.empty()) << errors[0].description;
    w.Menu_Click("item_close");
  }
}

TEST_F(OpenRecording, CheckFileOpen) {
  Frm_kanot_2& w = Load_Shown();
  dialogs.Expect_Message("No file open!");
  EXPECT_FALSE(w.Check_File_Open());
  w.Handle_Open_File(Make("heat.qv3"));
  EXPECT_TRUE(w.Check_File_Open());
}

TEST_F(OpenRecording, ZoomPercentageOnAScaledPicture) {
  Frm_kanot_2& w = Load_Shown();
  Recording_Plan plan;
  plan.width = 400;
  plan.height = 800;
  plan.frames = 2;
  plan.interlaced = false;
  w.Handle_Open_File(Make("tall.qv3", plan));
  ASSERT_TRUE(Open());
  // The difference between window height and client height is what the frame around the client
  // area takes up. Adding it makes the client area exactly 700 high.
  w.resize(w.width(), 700 + (w.height() - w.Client_Height()));
  w.Form_Resize();
  // 700 / 800 is 0.875, which turns the width of 400 into 350. The zoom text drops the fraction of
  // 87.5 instead of rounding it up.
  EXPECT_FLOAT_EQ(m_Display_Scale, 0.875f);
  EXPECT_EQ(w.Control("Picture_large")->size(), QSize(350, 700));
  EXPECT_EQ(w.Zoom_Text(), "87%");
}

TEST_F(OpenRecording, StoredSizeAppliedAndAMalformedOneIgnored) {
  Frm_kanot_2& w = Load_Shown();
  const std::string path = Make("heat.qv3");
  w.Set_checked("item_use_size", true);
  // The values are top, then left, in fifteenths of a pixel: 600 / 15 gives y = 40 and 900 / 15
  // gives x = 60. The position is used here with "item_use_size" checked.
  Write_Ini("Settings", "lastformpos", "600,900,9000", g_Ini_File);
  w.Handle_Open_File(path);
  EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(60, 40));
  // With semicolons the text does not split into the expected values. The recording must still
  // open, without an error.
  Write_Ini("Settings", "lastformpos", "600;900", g_Ini_File);
  w.Handle_Open_File(path);
  EXPECT_TRUE(Open());
  EXPECT_TRUE(errors.empty());
}

// ---- The newest recordings of the last folder

class NewestFiles : public Shell_Test {
 protected:
  void File(const fs::path& path, uintmax_t size, int minutes_old) {
    fs::create_directories(path.parent_path());
    Write_Bytes(path, "");
    fs::resize_file(path, size);
    // The time is set last, because writing and resizing the file would each set it to now again.
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutes_old));
  }
  std::vector<std::string> Captions(Frm_kanot_2& w) {
    std::vector<std::string> captions;
    for (int i = 0; i <= 3; ++i)
      captions.push_back(w.Text("item_Open_Newest_" + std::to_string(i)));
    return captions;
  }
};

TEST_F(NewestFiles, TheFourNewestOfTheLastFolderNewestFirst) {
  const fs::path heats = folder_.path() / "heats";
  File(heats / "a.qv3", 1048577, 50);
  File(heats / "b.qv3", 1048577, 40);
  File(heats / "c.QV3", 1048577, 30);
  File(heats / "d.qv3", 1048577, 20);
  File(heats / "e.qv3", 1048577, 10);
  // The newest recording, but exactly 1048576 bytes long. Only files above that size are listed,
  // which is why the others have one byte more.
  File(heats / "exact.qv3", 1048576, 1);
  // Large and new enough, so only its extension keeps it out. The capital extension of c.QV3
  // counts like the small one, and a.qv3 drops off as the fifth.
  File(heats / "notes.txt", 2000000, 1);
  Write_Ini("Canoe", "last_dir", heats.string(), g_Ini_File);
  Frm_kanot_2& w = Load();
  // The list is built when the menu is about to show, so the signal stands in for opening it.
  emit w.Menu("item_Open_Newest_Root")->aboutToShow();
  EXPECT_EQ(Captions(w), (std::vector<std::string>{"e.qv3", "d.qv3", "c.QV3", "b.qv3"}));
}

TEST_F(NewestFiles, FewFilesLeaveEmptyEntries) {
  const fs::path heats = folder_.path() / "heats";
  File(heats / "a.qv3", 1048577, 50);
  File(heats / "b.qv3", 1048577, 40);
  // The newest file here, but far too small, so it must not take up an entry.
  File(heats / "small.qv3", 1000, 1);
  Write_Ini("Canoe", "last_dir", heats.string(), g_Ini_File);
  Frm_kanot_2& w = Load();
  w.Menu_Click("item_Open_Newest_Root");
  EXPECT_EQ(Captions(w), (std::vector<std::string>{"b.qv3", "a.qv3", "", ""}));
  // An empty entry opens nothing.
  w.Menu_Click("item_Open_Newest_3");
  EXPECT_TRUE(dialogs.Prompts().empty());
}

// A folder that is gone, or one this user may not list (its recordings are there, but not for
// this user), offers no files, at every try; and that entry opens nothing.
TEST_F(NewestFiles, AMissingOrUnlistableFolderSaysNoFilesAndThatEntryDoesNothing) {
  const fs::path locked = folder_.path() / "locked";
  File(locked / "a.qv3", 1048577, 5);
  // Write and execute without read lets files in the folder be reached by name, while the folder
  // itself cannot be listed. The file was put there before this took effect.
  const Folder_Mode unlistable(locked, fs::perms::owner_write | fs::perms::owner_exec);
  const Without_Override_Rights as_operator;
  // A user with override rights could list the folder in spite of its mode. This makes sure the
  // refusal is real before the menu is judged by it.
  ASSERT_TRUE(Without_Override_Rights::Listing_Refused(locked));
  Frm_kanot_2& w = Load();
  for (const fs::path& folder : {folder_.path() / "gone", locked}) {
    SCOPED_TRACE(folder.filename().string());
    Write_Ini("Canoe", "last_dir", folder.string(), g_Ini_File);
    // The second try shows that the placeholder left by the first does not disturb building the
    // list again.
    for (int attempt = 1; attempt <= 2; ++attempt) {
      w.Menu_Click("item_Open_Newest_Root");
      EXPECT_EQ(w.Text("item_Open_Newest_0"), "[no files]");
      EXPECT_TRUE(w.Item("item_Open_Newest_0")->isVisible());
    }
    w.Menu_Click("item_Open_Newest_0");
    EXPECT_TRUE(dialogs.Prompts().empty());
    EXPECT_TRUE(errors.empty());
  }
}

TEST_F(NewestFiles, AnEntryOpensItsRecording) {
  const fs::path heats = folder_.path() / "heats";
  Recording_Plan plan;
  plan.frames = 80;
  fs::create_directories(heats);
  Make_Recording(plan).Write(heats / "big.qv3");
  // A smaller file would not be listed at all, and the entry clicked below would then be the
  // placeholder. 80 frames are enough to pass the limit.
  ASSERT_GT(fs::file_size(heats / "big.qv3"), 1048576u);
  Write_Ini("Canoe", "last_dir", heats.string(), g_Ini_File);
  Frm_kanot_2& w = Load_Shown();
  w.Menu_Click("item_Open_Newest_Root");
  w.Menu_Click("item_Open_Newest_0");
  EXPECT_EQ(w.File_Path(), (heats / "big.qv3").string());
  EXPECT_TRUE(g_Video_File->File_open());
}

TEST_F(NewestFiles, OpenLastFinishedHeatWithoutOneStored) {
  Frm_kanot_2& w = Load();
  dialogs.Expect_Message("Sorry, no last capture info stored!");
  // The handler is called directly, on settings in which no capture has been stored.
  w.item_open_last_Click();
}

}  // namespace
}  // namespace zv::test
