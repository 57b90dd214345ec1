// The results window on the offscreen platform: its rows, the heat label, the print target,
// "Clear all results", the export folder and format settings, and its stored position.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <string>

#include "core/settings.h"
#include "core/ui/picture_box.h"
#include "platform/print.h"
#include "platform/ui/design_look.h"
#include "tests/results/results_env.h"
#include "tests/support/error_reports.h"
#include "tests/viewer/fake_viewer_window.h"
#include "viewer/results_rows.h"

namespace zv {
namespace {

namespace fs = std::filesystem;
using Column = Results_rows::Column;

// Name stems of the row labels. A label's full name is the stem, an underscore and the row number
// from 0, so the time in the last of sixteen rows is Lbl_result_time_15.
constexpr const char* Columns[] = {"Lbl_result_rank", "Lbl_result_lane", "Lbl_result_time",
                                   "Lbl_result_delta_time"};

// Reads the settings file again on each call, so it sees what the window has really written. The
// default "-" marks a key that isn't there, which an empty default could not tell from an empty
// value.
std::string Setting(const std::string& key) { return Read_Ini("Canoe", key, g_Ini_File, "-"); }

std::vector<std::string> Printed(Picture_Box* box) { return box->Printed_Lines(); }

// googletest builds a new fixture for each test, so settings, globals and dialogs start afresh.
// The window does not exist until the test calls Load, and the lookups in env_ go through it, so
// Load has to come before them.
class Results_Window_Test : public ::testing::Test {
 protected:
  test::Results_Env env_;
};

TEST_F(Results_Window_Test, SixteenRowsBelowEachOtherAfterEveryLoad) {
  // The second Load deletes the first window and builds another, which shows that the rows do not
  // depend on anything left from the first one.
  for (int load = 0; load < 2; ++load) {
    env_.Load();
    EXPECT_EQ(env_.window->windowTitle().toStdString(), "Zevarine Results");
    for (const char* column : Columns) {
      QLabel* first = env_.Control<QLabel>(std::string(column) + "_0");
      ASSERT_NE(first, nullptr) << column;
      for (int row = 0; row < Results_rows::Row_Count; ++row) {
        QLabel* label = env_.Control<QLabel>(std::string(column) + "_" + std::to_string(row));
        ASSERT_NE(label, nullptr) << column << row;
        // 2400 twips down, then 300 twips (20 pixels) per row.
        EXPECT_EQ(label->y(), 160 + 20 * row) << column << row;
        EXPECT_EQ(label->height(), 20);
        EXPECT_EQ(label->x(), first->x());
        EXPECT_EQ(label->width(), first->width());
        // The window itself is never shown here, so isVisible would be false for every label.
        // isVisibleTo asks whether the label would appear once its window does.
        EXPECT_TRUE(label->isVisibleTo(env_.window));
        EXPECT_EQ(label->text().toStdString(), "");
      }
      // Rows count from 0 to 15, so a label numbered 16 would be a seventeenth row. findChild
      // returns null for a name it cannot find.
      EXPECT_EQ(env_.Control<QLabel>(std::string(column) + "_16"), nullptr);
    }
    // The rows end above the frames.
    QWidget* export_frame = env_.Control("Frm_export");
    // Row 15 starts at 160 + 20 * 15 = 460 and is 20 high, so the rows end at 480 and the frames
    // may start there at the earliest.
    EXPECT_GE(export_frame->y(), 160 + 20 * 16);
    EXPECT_EQ(env_.Control("Frm_time_select")->y(), export_frame->y());
  }
}

// The title and the column heads were sized for the design's faces; in the face fontconfig
// picks for those names by itself, an ordinary event name ran past the title's right edge.
TEST_F(Results_Window_Test, EventNameAndColumnHeadsFitTheirLabelsInTheDesignFaces) {
  // Has to run before Load, so that the design's faces are in place when the window creates its
  // labels.
  Install_Design_Look();
  Frm_results& w = env_.Load();
  QLabel* title = w.lbl_event_name();
  title->setText(QStringLiteral("Demo regatta, K1 200 m, heat 1"));
  // Measures the text in the label's own font, in pixels. A label cuts off text that is too wide
  // without any error, so the widths have to be compared.
  EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->width());
  Results_rows& rows = w;
  rows.Set_cell(0, Column::Time, "10:02,30");
  rows.Set_cell(0, Column::Delta, "+1:02,30");
  for (const char* name : {"lbl_result_header", "Lbl_result_time_0", "Lbl_result_delta_time_0"}) {
    QLabel* label = env_.Control<QLabel>(name);
    ASSERT_NE(label, nullptr) << name;
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width()) << name;
  }
}

TEST_F(Results_Window_Test, RowsHeatAndCaptureTimeAsTheViewerWritesThem) {
  Frm_results& w = env_.Load();
  Results_rows& rows = w;
  // The leading blank is part of the cell and has to come back from the label untrimmed.
  rows.Set_cell(15, Column::Time, " 1:02,30");
  rows.Set_cell(0, Column::Delta, "+0,12");
  EXPECT_EQ(env_.Text("Lbl_result_time_15"), " 1:02,30");
  EXPECT_EQ(rows.Cell(0, Column::Delta), "+0,12");
  rows.Set_heat("Final A");
  EXPECT_EQ(env_.Text("Lbl_heat"), "Final A");
  EXPECT_EQ(env_.Control("Lbl_heat")->toolTip().toStdString(), "Final A");
  // The exact size is left open and only its range from 8 to 110 is checked. The lower bound also
  // catches a font sized in pixels, for which Qt gives a point size of -1.
  EXPECT_LE(env_.Control("Lbl_heat")->font().pointSize(), 110);
  EXPECT_GE(env_.Control("Lbl_heat")->font().pointSize(), 8);
  rows.Set_capture_time("36000000");
  EXPECT_EQ(rows.Capture_time(), "36000000");

  // Clear_Results empties the cells and the capture time but leaves the heat name. Clear_Heat_Data
  // further down is the call that removes the name, the start correction and both start times.
  rows.Clear_Results();
  EXPECT_EQ(env_.Text("Lbl_result_time_15"), "");
  EXPECT_EQ(env_.Text("Lbl_result_delta_time_0"), "");
  EXPECT_EQ(rows.Capture_time(), "");
  EXPECT_EQ(env_.Text("Lbl_heat"), "Final A");

  // The three values fit together: 36000000 plus the correction of 1500 is 36001500. None of them
  // is zero, so the zeros expected below can only come from the clearing.
  g_Heat_Start_Correction = 1500;
  w.orig_Start_Local_Time(36000000);
  w.Corrected_Start_Local_Time(36001500);
  w.Clear_Heat_Data();
  EXPECT_EQ(env_.Text("Lbl_heat"), "");
  EXPECT_EQ(g_Heat_Start_Correction, 0);
  EXPECT_EQ(w.orig_Start_Local_Time(), 0);
  EXPECT_EQ(w.Corrected_Start_Local_Time(), 0);
}

// One printer with a name and an A4 page, for the printer option.
class One_Printer final : public Print_Service {
 public:
  // Puts itself in place as the print service for as long as it lives and hands back the earlier
  // one at its end. It has to exist before Load, as the printer's name is already on the button
  // after loading.
  One_Printer() { previous_ = Set_Print_Service(this); }
  ~One_Printer() override { Set_Print_Service(previous_); }
  int16_t Printer_Count() override { return 1; }
  std::string Default_Printer_Name() override { return "Office Laser"; }
  bool Default_Page_Size(int32_t& width, int32_t& height) override {
    width = 12240;
    height = 15840;
    return true;
  }
  // Gives no job, as the test that uses this service only switches the print target and starts no
  // printing.
  std::unique_ptr<Print_Job> Start_Job(const std::string&) override { return nullptr; }

 private:
  Print_Service* previous_ = nullptr;
};

// Installs no print service of its own, so the expectations hold only while the service in force
// reports no printer.
TEST_F(Results_Window_Test, WithoutPrinterPrintingGoesToThePreview) {
  env_.Load();
  auto* printer = env_.Control<QRadioButton>("Opt_printer_1");
  EXPECT_EQ(printer->text().toStdString(), "No printer");
  EXPECT_EQ(printer->toolTip().toStdString(), "No printer");
  EXPECT_FALSE(printer->isEnabled());
  EXPECT_TRUE(env_.Control<QRadioButton>("Opt_printer_0")->isChecked());
  EXPECT_TRUE(g_Print_Preview);
  EXPECT_EQ(g_Print_Target, Print_Target::Preview);
  EXPECT_EQ(g_Page_Width, A4_Page_Width);
  // At 15 twips to the pixel this is 793.6, so the width is rounded up to 794 and not cut to 793.
  EXPECT_EQ(env_.Control("Picture_preview")->width(), 794);  // 11904 twips
}

TEST_F(Results_Window_Test, TheOptionsChooseBetweenPrinterAndPreview) {
  One_Printer printer_service;
  env_.Load();
  auto* printer = env_.Control<QRadioButton>("Opt_printer_1");
  EXPECT_EQ(printer->text().toStdString(), "Office Laser");
  EXPECT_EQ(printer->toolTip().toStdString(), "Office Laser");
  // Preview is the target after loading even when a printer is there; the printer has to be chosen
  // by a click.
  EXPECT_EQ(g_Print_Target, Print_Target::Preview);
  printer->click();
  EXPECT_FALSE(g_Print_Preview);
  EXPECT_EQ(g_Print_Target, Print_Target::Printer);
  env_.Control<QRadioButton>("Opt_printer_0")->click();
  EXPECT_TRUE(g_Print_Preview);
  EXPECT_EQ(g_Print_Target, Print_Target::Preview);
  EXPECT_EQ(g_Page_Height, 15840);
}

TEST_F(Results_Window_Test, ClearAllResultsWithoutRecordingAsksNothing) {
  env_.Load();
  env_.Control<QAction>("item_clear_all_results")->trigger();
  EXPECT_TRUE(env_.dialogs.Prompts().empty());
}

TEST_F(Results_Window_Test, ClearAllResultsCancelledKeepsTheResults) {
  env_.Open_Recording("heat.qv3");
  // With three arguments Heat_result stores a time for a lane; with two, as at the end of this
  // test, it reads it back.
  g_Video_File->Heat_result(1, 3, 61230);
  env_.Load();
  // The answer has to be scripted before the trigger, because the dialog is asked and answered
  // while trigger runs.
  env_.dialogs.Expect_Message("This will clear all stored results for this heat, are you sure?",
                              vbCancel);
  env_.Control<QAction>("item_clear_all_results")->trigger();
  env_.dialogs.Verify();
  // The second button of OK and Cancel is Cancel, so pressing Enter without reading the question
  // clears nothing.
  EXPECT_EQ(env_.dialogs.Prompts()[0].buttons, vbOKCancel + vbDefaultButton2);
  EXPECT_EQ(env_.dialogs.Prompts()[0].title, "Clear results");
  EXPECT_EQ(g_Video_File->Heat_result(1, 3), 61230);
}

TEST_F(Results_Window_Test, ClearAllResultsOfAReadOnlyRecordingOnlyTellsSo) {
  const std::string path = env_.Open_Recording("heat.qv3");
  // The recording is already open when its write permission goes, so the refusal has to come from
  // a check made after the opening.
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read);
  env_.Load();
  env_.dialogs.Expect_Message("Can\u00B4t alter this file, it is Read only!");
  env_.Control<QAction>("item_clear_all_results")->trigger();
  env_.dialogs.Verify();
  // The message comes in place of the confirmation: a single prompt means that the question was
  // not asked as well.
  EXPECT_EQ(env_.dialogs.Prompts().size(), 1u);
}

TEST_F(Results_Window_Test, AClickOnAPlaceShowsItsFinishFieldAndStampsItsNumber) {
  test::Fake_Viewer_Window main_window(64, 48);
  env_.Open_Recording("heat.qv3");
  // The slider counts fields, not frames. The recording has 6 frames, yet the clicks below reach
  // field 9.
  main_window.Set_slider_range(1, g_Video_File->Num_fields());
  // Ranked by time, lane 3 with 62300 gets row 0 and lane 5 with 63100 gets row 1. The
  // disqualified lane 2 comes last, in row 2, although its lane number is the lowest.
  const struct {
    int16_t lane;
    int32_t time;
    int16_t field;
  } lanes[] = {{3, 62300, 7}, {5, 63100, 9}, {2, Time_DSQ, 4}};
  for (const auto& l : lanes) {
    g_Video_File->Heat_result(1, l.lane, l.time);
    g_Video_File->Heat_Goalfield(1, l.lane, l.field);
  }
  Frm_results& w = env_.Load();
  // The window is linked before Complete_Result_Array runs, so that the ranking reaches the labels
  // of this window.
  main_window.results_window = &w;
  Complete_Result_Array();
  ASSERT_EQ(env_.Text("Lbl_result_lane_1"), "5");
  ASSERT_EQ(env_.Text("Lbl_result_time_2"), "DSQ");

  // Row 1 holds lane 5, whose finish field is 9. The slider goes there, the frame label shows it
  // padded to four digits, and the stamped place is the row plus one, "2".
  QTest::mouseClick(env_.Control("Lbl_result_rank_1"), Qt::LeftButton);
  EXPECT_EQ(main_window.slider_value, 9);
  EXPECT_EQ(main_window.Text("Lbl_frameno"), "0009");
  EXPECT_TRUE(main_window.slider_focus);
  // The disqualified place and an empty row show nothing.
  QTest::mouseClick(env_.Control("Lbl_result_rank_2"), Qt::LeftButton);
  QTest::mouseClick(env_.Control("Lbl_result_rank_5"), Qt::RightButton);
  EXPECT_EQ(main_window.slider_value, 9);
  // The right button works like the left one, so the click on row 5 above did nothing because the
  // row is empty, not because of the button.
  QTest::mouseClick(env_.Control("Lbl_result_rank_0"), Qt::RightButton);
  EXPECT_EQ(main_window.slider_value, 7);
  // Two stamps for four clicks, in click order: the disqualified and the empty row must not stamp
  // a number either.
  EXPECT_EQ(main_window.places_stamped, (std::vector<std::string>{"2", "1"}));

  // Hovering: the film-strip pointer over a place that can be shown, the default elsewhere.
  w.Lbl_result_rank_MouseMove(0);
  // Qt reports BitmapCursor for a pointer made from a picture. The handler is called directly, so
  // no real mouse movement is needed.
  EXPECT_EQ(env_.Control("Lbl_result_rank_0")->cursor().shape(), Qt::BitmapCursor);
  w.Lbl_result_rank_MouseMove(2);
  EXPECT_EQ(env_.Control("Lbl_result_rank_2")->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(Results_Window_Test, ClearAllResultsConfirmedClearsTheRecordingAndTheRows) {
  test::Fake_Viewer_Window main_window(64, 48);
  env_.Open_Recording("heat.qv3");
  g_Video_File->Heat_result(1, 3, 61230);
  Frm_results& w = env_.Load();
  main_window.results_window = &w;
  Complete_Result_Array();
  // Makes sure the row was filled first; otherwise the empty label expected at the end would prove
  // nothing.
  ASSERT_EQ(env_.Text("Lbl_result_rank_0"), "1");
  env_.dialogs.Expect_Message("This will clear all stored results for this heat, are you sure?",
                              vbOK);
  env_.Control<QAction>("item_clear_all_results")->trigger();
  env_.dialogs.Verify();
  EXPECT_EQ(g_Video_File->Heat_result(1, 3), 0);
  EXPECT_EQ(env_.Text("Lbl_result_rank_0"), "");
}

TEST_F(Results_Window_Test, PlacesWithoutRealTimeOrRecordingAreNotShown) {
  test::Fake_Viewer_Window main_window;
  main_window.slider_max = 12;
  env_.Load();
  // Without a recording nothing happens, whatever the place holds.
  Lane_Active_Heat_Array[1] = {3, 61230, 5, 4};
  // The time 61230 is a real one, so only the lack of a recording keeps this click from moving the
  // slider.
  QTest::mouseClick(env_.Control("Lbl_result_rank_0"), Qt::LeftButton);
  env_.Open_Recording("heat.qv3");
  for (int32_t code : {Time_DSQ, Time_DNS, Time_DNF, Time_None}) {
    // Only the time differs from the entry used above, so it is the code in its place that stops
    // the click.
    Lane_Active_Heat_Array[1] = {3, code, 5, 4};
    QTest::mouseClick(env_.Control("Lbl_result_rank_0"), Qt::LeftButton);
  }
  EXPECT_EQ(main_window.slider_value, 1);
  EXPECT_FALSE(main_window.slider_focus);
  EXPECT_TRUE(env_.dialogs.Prompts().empty());
}

TEST_F(Results_Window_Test, ExportFolderStartsInTheHomeFolderOnALocalDisk) {
  env_.Load();
  const std::string home = std::getenv("HOME");
  // The fixture starts with an empty export folder and a settings file without one, so loading
  // falls back on the home folder.
  EXPECT_EQ(g_Export_Folder, home);
  auto* folder_box = env_.Control<Picture_Box>("Pict_export_folder");
  EXPECT_EQ(folder_box->toolTip().toStdString(), home);
  std::string printed;
  // The box may break a long path into several lines, so they are joined before the comparison.
  for (const std::string& line : Printed(folder_box)) printed += line;
  EXPECT_EQ(printed, home);
  EXPECT_EQ(Printed(env_.Control<Picture_Box>("Pict_remote")), std::vector<std::string>{"Local"});
  EXPECT_TRUE(env_.Control<QRadioButton>("Opt_exp_format_1")->isChecked());
}

TEST_F(Results_Window_Test, DriveDisplayByKindOfMount) {
  const fs::path base = env_.folder.path();
  // The folder "missing" from the cases below is left out here on purpose.
  for (const char* name : {"usb", "net", "ram", "disk"}) fs::create_directory(base / name);
  const std::string table = test::Local_Root_Table() +  //
                            "40 28 8:17 / " + (base / "usb").string() +
                            " rw - vfat /dev/sdb1 rw\n" + "41 28 0:50 / " +
                            (base / "net").string() + " rw - cifs //server/share rw\n" +  //
                            "42 28 0:51 / " + (base / "ram").string() + " rw - tmpfs tmpfs rw\n" +
                            "43 28 8:2 / " + (base / "disk").string() + " rw - ext4 /dev/sda2 rw\n";
  // The stick at 8:17 and the disk at 8:2 share the major number, so both numbers are needed to
  // tell them apart.
  env_.Mount_Table(table, [](unsigned major, unsigned minor) { return major == 8 && minor == 17; });
  env_.Load();
  auto* remote = env_.Control<Picture_Box>("Pict_remote");
  struct Case {
    const char* folder;
    std::vector<std::string> shown;
  };
  // The order matters, as all cases run on one window. "ram" expects the text left by "net", and
  // "missing" the text left by "disk".
  const Case cases[] = {
      {"usb", {"Removable"}},
      {"net", {"//server/share"}},
      {"ram", {"//server/share"}},  // a RAM disk shows nothing new
      {"disk", {"Local"}},
      {"missing", {"Local"}},  // a folder that is not there leaves the display alone
  };
  for (const Case& c : cases) {
    g_Export_Folder = (base / c.folder).string();
    env_.window->Update_capture_folder_Remote();
    EXPECT_EQ(Printed(remote), c.shown) << c.folder;
  }
  EXPECT_TRUE(env_.dialogs.Prompts().empty());
}

TEST_F(Results_Window_Test, FormatIsStoredAndRestored) {
  // Stored before Load, because the window picks its format button while it is being created.
  ASSERT_EQ(Write_Ini("Canoe", "expformat", "2", g_Ini_File), 1);
  env_.Load();
  EXPECT_TRUE(env_.Control<QRadioButton>("Opt_exp_format_2")->isChecked());
  EXPECT_FALSE(env_.Control<QRadioButton>("Opt_exp_format_1")->isChecked());
  env_.Control<QRadioButton>("Opt_exp_format_1")->click();
  // The click alone writes the setting; the window does not have to be closed first.
  EXPECT_EQ(Setting("expformat"), "1");
  env_.Control<QRadioButton>("Opt_exp_format_2")->click();
  EXPECT_EQ(Setting("expformat"), "2");
  env_.Load();
  EXPECT_TRUE(env_.Control<QRadioButton>("Opt_exp_format_2")->isChecked());
}

// The settings file may have been edited by hand: a stored format that names neither button
// counts as not set. CSV stays, nothing is reported or written, and the window goes on.
TEST_F(Results_Window_Test, UnusableStoredFormatGivesCsvQuietly) {
  test::Trapped_Reports errors;
  // 0 and 3 lie just outside the valid 1 and 2, "XML" is no number, "1,2" starts like a valid one,
  // and 1e999 is too large for a double.
  for (const char* stored : {"7", "0", "3", "-1", "XML", "1,2", "1e999"}) {
    SCOPED_TRACE(stored);
    ASSERT_EQ(Write_Ini("Canoe", "expformat", stored, g_Ini_File), 1);
    env_.Load();
    EXPECT_TRUE(errors.reports.empty());
    EXPECT_TRUE(env_.Control<QRadioButton>("Opt_exp_format_1")->isChecked());
    EXPECT_FALSE(env_.Control<QRadioButton>("Opt_exp_format_2")->isChecked());
    // The fallback to CSV is not written back, so the unusable value stays in the file as it was.
    EXPECT_EQ(Setting("expformat"), stored);
  }
  EXPECT_TRUE(env_.dialogs.Prompts().empty());
}

TEST_F(Results_Window_Test, FolderChosenInTheBrowserIsKeptAndCancelChangesNothing) {
  env_.Load();
  // No folder stands for a cancelled browser. The key must then still be missing, and the browser
  // must have been offered the current export folder as its start.
  env_.dialogs.Expect_Folder(std::nullopt);
  QTest::mouseClick(env_.Control("Pict_export_folder"), Qt::LeftButton);
  env_.dialogs.Verify();
  EXPECT_EQ(Setting("export_folder"), "-");
  EXPECT_EQ(env_.dialogs.Prompts()[0].default_text, std::getenv("HOME"));

  const std::string chosen = env_.folder / "results out";
  fs::create_directory(chosen);
  env_.dialogs.Expect_Folder(chosen);
  QTest::mouseClick(env_.Control("Pict_export_folder"), Qt::LeftButton);
  env_.dialogs.Verify();
  // A chosen folder has to arrive in three places: the global, the settings file and the tooltip.
  EXPECT_EQ(g_Export_Folder, chosen);
  EXPECT_EQ(Setting("export_folder"), chosen);
  EXPECT_EQ(env_.Control("Pict_export_folder")->toolTip().toStdString(), chosen);

  // A long folder is broken into lines within the box.
  const std::string deep = env_.folder / "a rather long folder name for the results of the regatta";
  fs::create_directory(deep);
  env_.dialogs.Expect_Folder(deep);
  QTest::mouseClick(env_.Control("Pict_export_folder"), Qt::LeftButton);
  const auto lines = Printed(env_.Control<Picture_Box>("Pict_export_folder"));
  EXPECT_GT(lines.size(), 1u);
  std::string joined;
  for (const std::string& line : lines) joined += line;
  // Joined without separators, the lines give the exact path, so breaking must neither drop a
  // blank nor add a character.
  EXPECT_EQ(joined, deep);
}

TEST_F(Results_Window_Test, DebugMenuIsHiddenInTheBuiltProgramUnlessCtrlIsHeld) {
  struct Case {
    bool compiled, ctrl, shown;
  };
  // The flag is a global that Results_Env does not reset, so the test has to put it back for the
  // tests that follow.
  const bool saved = g_Compiled;
  for (const Case c :
       {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
    g_Compiled = c.compiled;
    // Set before Load, as the key state counts when the window is created. The last case leaves
    // Ctrl down, and the destructor of Results_Env releases it.
    Set_Vk_Down(vk::CONTROL, c.ctrl);
    env_.Load();
    // A QMenu is a popup that stays hidden until opened; whether its entry appears in the menu bar
    // is decided by its menuAction.
    EXPECT_EQ(env_.Control<QMenu>("menu_debug")->menuAction()->isVisible(), c.shown)
        << c.compiled << c.ctrl;
  }
  g_Compiled = saved;
  // The window is still the one from the last case, with the debug menu showing, and these two
  // entries stay hidden even so.
  EXPECT_FALSE(env_.Control<QAction>("item_export_results")->isVisible());
  EXPECT_FALSE(env_.Control<QAction>("item_hide")->isVisible());
  EXPECT_EQ(env_.Control<QAction>("item_exit")->shortcut().toString().toStdString(), "Ctrl+X");
}

TEST_F(Results_Window_Test, ClosingStoresLeftAndTopOnly) {
  Frm_results& w = env_.Load();
  w.move(30, 45);
  w.show();
  // Turns null by itself when the window is destroyed, which a plain pointer would not show.
  QPointer<Frm_results> alive(&w);
  w.close();
  const std::string stored = Read_Ini("windowpos", "Frm_results", g_Ini_File, "-");
  // Positions are stored in twips, 15 to the pixel: a window at 30, 45 gives "450,675,0,0". The
  // position is read from the window, in case the platform placed it elsewhere.
  EXPECT_EQ(stored, std::to_string(w.x() * 15) + "," + std::to_string(w.y() * 15) + ",0,0");
  // The closed window is deleted through a posted event. No event loop runs here, so that event
  // has to be delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  // The window is already gone, and the destructor of Results_Env would delete it a second time if
  // the pointer stayed set.
  env_.window = nullptr;
}

}  // namespace
}  // namespace zv
