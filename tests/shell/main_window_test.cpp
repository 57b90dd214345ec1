// The main window's start-up, layout, menus, window modes, intro and shut-down, on a real window
// on the offscreen platform.
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <csignal>
#include <string>
#include <vector>

#include "core/settings.h"
#include "core/ui/frm_about.h"
#include "results/frm_results.h"
#include "shell/field_slider.h"
#include "shell/screen_choice.h"
#include "shell/twips.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/fake_clock.h"
#include "viewer/canvas_box.h"

namespace zv::test {
namespace {

// A name that finds no item fails the test here as well as giving false, so a check that an item
// is hidden cannot pass because the item is missing or renamed. The answer is the item's own
// visible mark, which can be read without the window being on the screen.
bool Shown(Frm_kanot_2& w, const char* name) {
  QAction* item = w.Item(name);
  EXPECT_NE(item, nullptr) << name;
  return item && item->isVisible();
}

// ---- Start-up

struct Startup_Case {
  // Goes into g_Compiled before the window is loaded, and is also the expected visibility of
  // Shape_circle.
  bool compiled;
  // One flag for three menus, since the load leaves menu_Extras, menu_debug and menu_specials all
  // shown or all hidden.
  bool extras_debug_specials_shown;
  bool timing_method_shown;
};

class StartupState : public Shell_Test, public ::testing::WithParamInterface<Startup_Case> {};

// The window is loaded but not shown, so Form_Activate is called by hand. g_Compiled has to be set
// before Load, because the state checked here is what the load made of it.
TEST_P(StartupState, MenusAndControlsAsTheLoadLeavesThem) {
  const Startup_Case c = GetParam();
  g_Compiled = c.compiled;
  Frm_kanot_2& w = Load();
  w.Form_Activate();
  EXPECT_EQ(Shown(w, "menu_Extras"), c.extras_debug_specials_shown);
  EXPECT_EQ(Shown(w, "menu_debug"), c.extras_debug_specials_shown);
  EXPECT_EQ(Shown(w, "menu_specials"), c.extras_debug_specials_shown);
  EXPECT_EQ(Shown(w, "item_timing_calculation"), c.timing_method_shown);
  // isVisibleTo(&w) tells whether the control would be seen if the window were shown. Plain
  // isVisible would be false for every control of a window that is not on the screen.
  EXPECT_EQ(w.Control("Shape_circle")->isVisibleTo(&w), c.compiled);
  for (const char* hidden : {"item_video_capture", "item_ange_match", "item_open_last",
                             "menu_Result", "item_handle_mousewheel"}) {
    EXPECT_FALSE(Shown(w, hidden)) << hidden;
  }
  for (const char* shown : {"menu_form", "menu_settings", "menu_diagnostics",
                            "menu_under_construction", "menu_help", "item_Open_Newest_0"}) {
    EXPECT_TRUE(Shown(w, shown)) << shown;
  }
  EXPECT_TRUE(w.Checked("item_dock_results"));
  EXPECT_TRUE(w.Checked("Item_extension_0"));
  EXPECT_FALSE(w.Checked("Item_extension_1"));
  EXPECT_FALSE(w.Checked("item_fullscreen"));
  EXPECT_FALSE(w.Control("Chk_reverse_lanes")->isEnabled());
  EXPECT_FALSE(w.Control("Command_resume_capture")->isVisibleTo(&w));
  EXPECT_EQ(w.Text("Label_Program_version"), "5.1.13");
  EXPECT_EQ(w.Text("Lbl_Frame_size"), "");
  EXPECT_EQ(w.Text("Label_heatID"), "");
  EXPECT_EQ(w.Text("Chk_Show_lanemarks"), "Show lane\nmarkers");
  EXPECT_EQ(w.windowTitle().toStdString(), "Zevarine_free Video Replay ");
  EXPECT_EQ(g_Pict_Width, 400);
  EXPECT_EQ(g_Pict_Height, 800);
  EXPECT_EQ(g_Key_Colour, 0x808080);
  EXPECT_TRUE(w.Timer_keyb_event().isActive());
  // In milliseconds, so the timer fires once a minute.
  EXPECT_EQ(w.Timer_keyb_event().interval(), 60000);
  EXPECT_EQ(g_Viewer_window, &w);
  EXPECT_TRUE(IsLoaded("Frm_kanot_2"));
  EXPECT_TRUE(errors.empty());
}

// The two cases are opposites: a compiled program hides the three menus and the timing item but
// has the circle, and one that is not compiled shows them and lacks the circle.
INSTANTIATE_TEST_SUITE_P(Compiled, StartupState,
                         ::testing::Values(Startup_Case{true, false, false},
                                           Startup_Case{false, true, true}));

using MainWindow = Shell_Test;

// The height is measured at the first activation and then kept. The window is made lower, to 300,
// before the second Form_Activate, so a repeated measurement would give another number and fail
// the last check.
TEST_F(MainWindow, FirstActivationMeasuresTheScreenOnce) {
  Frm_kanot_2& w = Load_Shown();
  const int measured = g_Max_Client_Height;
  EXPECT_GT(measured, 0);
  EXPECT_EQ(measured, w.Client_Height());
  EXPECT_TRUE(g_Main_Activated);
  w.resize(w.width(), 300);
  w.Form_Activate();
  EXPECT_EQ(g_Max_Client_Height, measured);
}

// Places are stored left first, then top, in twips at 15 to the pixel: "1500,750" puts the frame
// at 100,50, and a window moved to 60,30 stores "900,450". The round trip through unload and load
// must bring back the same pixels.
TEST_F(MainWindow, StoredPlaceComesBackAtTheNextLoad) {
  Write_Ini("windowpos", "Frm_kanot_2", "1500,750", g_Ini_File);
  Frm_kanot_2& w = Load();
  EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(100, 50));
  w.move(60, 30);
  // A window refuses to close unless the program is ending, so the flag is raised just for this
  // unload and lowered again before the window is loaded a second time.
  g_Ending = true;
  ASSERT_TRUE(Unload_Window(&w));
  g_Ending = false;
  const std::string stored = Read_Ini("windowpos", "Frm_kanot_2", g_Ini_File);
  // Compares only the text before the second comma, that is left and top. Whatever may follow them
  // is left out of the comparison, and a value without a second comma is compared whole.
  EXPECT_EQ(stored.substr(0, stored.find(',', stored.find(',') + 1)), "900,450");
  Frm_kanot_2& again = Load();
  EXPECT_EQ(again.frameGeometry().topLeft(), QPoint(60, 30));
}

// close() returns false when the window turns the close event down. The window must then still be
// both loaded and visible, not merely hidden.
TEST_F(MainWindow, CloseBoxDoesNothingUnlessShuttingDown) {
  Frm_kanot_2& w = Load_Shown();
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(Is_Window_Loaded(&w));
  EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindow, ExitAsksAndCancelKeepsTheProgram) {
  Frm_kanot_2& w = Load_Shown();
  dialogs.Expect_Message_Containing("are you sure?", vbCancel);
  w.Menu_Click("item_exit");
  // The exit item does its work from the event loop and not inside the click, so the question
  // comes up only once events are handled. Without this line the checks below would run before
  // anything had been asked.
  QCoreApplication::processEvents();
  EXPECT_FALSE(g_Ending);
  EXPECT_TRUE(Is_Window_Loaded(&w));
}

// The Exit items of the main window and of the results window, as a click on them ends: in the
// item's trigger. The shut-down's waits handle events, and what they let through deletes the
// windows it unloads, the item's own among them. None may go while the trigger is still running:
// the menu finishing the click would write into the freed window.
class ExitItem : public Shell_Test, public ::testing::WithParamInterface<const char*> {};

TEST_P(ExitItem, NoWindowGoesWhileItsTriggerRunsAndOkThenUnloadsEveryWindow) {
  Fake_Clock clock;
  clock.Set_Auto_Advance(1);
  Frm_kanot_2& w = Load_Shown();
  Frm_results& results = Form<Frm_results>();
  // The results window is put on show so that the shut-down has more than one window to unload,
  // whichever of the two the Exit is chosen in.
  results.show();
  QCoreApplication::processEvents();
  // Both windows have an action named item_exit, so the search has to start from the right one.
  // The cast gives the two branches a common type, which two different form classes would not have
  // by themselves.
  QWidget& owner = std::string(GetParam()) == "Frm_results" ? static_cast<QWidget&>(results) : w;
  ASSERT_GE(Loaded_Windows().size(), 2u);
  Exit_Through(owner.findChild<QAction*>(QStringLiteral("item_exit")));
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(exits.empty());
}

// The window name becomes the end of the test's name, so a value added here must be unique and
// made only of characters a test name may hold.
INSTANTIATE_TEST_SUITE_P(Windows, ExitItem, ::testing::Values("Frm_kanot_2", "Frm_results"),
                         [](const auto& info) { return std::string(info.param); });

// Two Exits before the event loop comes back (a shortcut pressed twice) make one shut-down with
// one question; after Cancel, Exit asks again.
TEST_F(MainWindow, ExitTwiceBeforeTheLoopComesBackAsksOnce) {
  Frm_kanot_2& w = Load_Shown();
  QAction* item = w.findChild<QAction*>(QStringLiteral("item_exit"));
  ASSERT_TRUE(item);
  dialogs.Expect_Message_Containing("are you sure?", vbCancel);
  // The first trigger leaves a shut-down waiting for the event loop, and the second comes before
  // the loop has run, so both must end in the single question expected above.
  item->trigger();
  item->trigger();
  QCoreApplication::processEvents();
  dialogs.Verify();
  EXPECT_EQ(dialogs.Messages().size(), 1u);
  EXPECT_TRUE(Is_Window_Loaded(&w));

  dialogs.Expect_Message_Containing("are you sure?", vbCancel);
  item->trigger();
  QCoreApplication::processEvents();
  // The list of messages keeps growing through the test, so 2 means exactly one more question
  // after the first was cancelled. A shut-down still marked as waiting after Cancel would leave
  // the count at 1.
  EXPECT_EQ(dialogs.Messages().size(), 2u);
  EXPECT_TRUE(Is_Window_Loaded(&w));
  EXPECT_FALSE(g_Ending);
}

// ---- One program at a time

TEST_F(MainWindow, SecondInstanceRefusedWhileTheFirstRunsAndAcceptedAfterItDied) {
  const std::string lock = Instance_Lock_File();
  // The child reports through this pipe whether it got the lock, so that the parent does not go on
  // before the lock is held.
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t first = ::fork();
  if (first == 0) {
    // The child starts as a copy of the test process, so it first lets go of what it came with and
    // then takes the lock in its own right.
    Release_Instance_Lock();
    const bool took = Take_Instance_Lock(lock);
    const char answer = took ? 'y' : 'n';
    (void)!::write(ready[1], &answer, 1);
    ::pause();
    ::_exit(0);
  }
  char answer = 0;
  // Blocks until the child has answered. Loading before that would be a race over which process
  // gets the lock.
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  // The parent gives up its own hold, so that the refusal below can only come from the child's
  // lock.
  Release_Instance_Lock();

  dialogs.Expect_Message("An instance of this program already running...");
  Load();
  // The refused start ends with code 0, so it counts as a normal end and not as a failure.
  EXPECT_EQ(exits, std::vector<int>{0});

  ::kill(first, SIGKILL);
  ::waitpid(first, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  // By now the child has been killed and waited for, so it is certain to be gone and its open
  // files closed. A lock that outlived its process would fail here and would block every later
  // start.
  EXPECT_TRUE(Take_Instance_Lock(lock));
}

// ---- Layout

TEST_F(MainWindow, PictureScaledToAClientAreaLowerThanIt) {
  // The picture is 800 high and the client area 700, so the scale is 700 / 800 = 0.875 and the
  // width becomes 400 * 0.875 = 350.
  Frm_kanot_2& w = Load_Shown();
  g_Pict_Width = 400;
  g_Pict_Height = 800;
  // resize sets the height of the whole window, so the part that is not client area is added to
  // get a client height of exactly 700.
  w.resize(w.width(), 700 + (w.height() - w.Client_Height()));
  ASSERT_EQ(w.Client_Height(), 700);
  w.Form_Resize();
  EXPECT_FLOAT_EQ(m_Display_Scale, 0.875f);
  EXPECT_EQ(w.Control("Picture_large")->size(), QSize(350, 700));
  const QWidget* column = w.Control("Frame_Controls");
  // QRect::right() is the last column inside the rectangle, so 1 is added to reach the edge before
  // the gap of 10 pixels. The same holds for the window's width below, with a margin of 20.
  EXPECT_EQ(column->x(), w.Control("Picture_large")->geometry().right() + 1 + 10);
  EXPECT_EQ(w.frameGeometry().width(), column->geometry().right() + 1 + 20);
  // With nothing open no percentage is printed.
  EXPECT_EQ(w.Zoom_Text(), "");
}

TEST_F(MainWindow, PictureThatFitsGetsItsSizeAndTheWindowFollows) {
  Frm_kanot_2& w = Load_Shown();
  g_Pict_Width = 720;
  g_Pict_Height = 576;
  // Exactly the picture's height, the limit at which it still fits unscaled. The box then comes
  // out 4 pixels larger than the picture each way, 724 x 580.
  g_Max_Client_Height = 576;
  w.Set_Picture_Size();
  EXPECT_FLOAT_EQ(m_Display_Scale, 1.0f);
  EXPECT_EQ(w.Control("Picture_large")->size(), QSize(724, 580));
  // The client area ends at whichever reaches lower, the picture or the column of controls. The 1
  // added turns the last row inside into a height.
  const int bottom = std::max(w.Control("Picture_large")->geometry().bottom(),
                              w.Control("Frame_Controls")->geometry().bottom()) +
                     1;
  EXPECT_EQ(w.Client_Height(), bottom);
}

TEST_F(MainWindow, XStretchWidensThePictureAndMarksOneEntry) {
  Frm_kanot_2& w = Load_Shown();
  g_Pict_Width = 720;
  g_Pict_Height = 576;
  w.resize(w.width(), 700);
  // Width is 720 times the stretch: 1080 at 1.5 and 1440 at 2. Index 0 comes last so that the way
  // back from a wider picture is tried too, with the window narrowing again.
  const struct {
    int index;
    float stretch;
    int width;
  } cases[] = {{1, 1.5f, 1080}, {2, 2.0f, 1440}, {0, 1.0f, 720}};
  for (const auto& c : cases) {
    w.Menu_Click("Item_extension_" + std::to_string(c.index));
    EXPECT_FLOAT_EQ(m_Current_X_stretch, c.stretch);
    // All three entries are looked at after each click, because choosing one must also take the
    // mark off the one chosen before.
    for (int i = 0; i <= 2; ++i) {
      EXPECT_EQ(w.Checked("Item_extension_" + std::to_string(i)), i == c.index);
    }
    EXPECT_EQ(w.Control("Picture_large")->width(), c.width);
    EXPECT_EQ(w.frameGeometry().width(), w.Control("Frame_Controls")->geometry().right() + 21);
  }
}

TEST_F(MainWindow, NothingIsLaidOutWhileMinimisedAndTheTaskbarComesBack) {
  Frm_kanot_2& w = Load_Shown();
  g_Taskbar_Hidden = true;
  const QSize before = w.Control("Picture_large")->size();
  w.showMinimized();
  // Called by hand, so that the layout code surely runs in the minimised state and has to leave
  // the picture's size alone.
  w.Form_Resize();
  EXPECT_EQ(w.Control("Picture_large")->size(), before);
  // The taskbar switch here keeps only the record; showing it clears nothing.
  EXPECT_TRUE(g_Taskbar_Hidden);
}

// While docked, each Form_Resize pulls the results window to the main window's right edge, level
// with its top. Undocked, it stays where it was put but remains visible. Both choices go to the
// ini file at the click.
TEST_F(MainWindow, DockingPutsTheResultsWindowAgainstTheRightEdge) {
  Frm_kanot_2& w = Load_Shown();
  Frm_results* results = &Form<Frm_results>();
  results->move(5, 5);
  w.Form_Resize();
  EXPECT_TRUE(results->isVisible());
  const QRect outer = w.frameGeometry();
  EXPECT_EQ(results->frameGeometry().topLeft(), QPoint(outer.x() + outer.width(), outer.y()));

  w.Menu_Click("item_dock_results");
  EXPECT_FALSE(w.Checked("item_dock_results"));
  EXPECT_EQ(Read_Ini("settings", "resultsdocked", g_Ini_File), "False");
  results->move(7, 9);
  w.Form_Resize();
  EXPECT_EQ(results->frameGeometry().topLeft(), QPoint(7, 9));
  EXPECT_TRUE(results->isVisible());

  w.Menu_Click("item_dock_results");
  EXPECT_EQ(Read_Ini("settings", "resultsdocked", g_Ini_File), "True");
  // Docking again moves the results window at the click itself; no Form_Resize is called in
  // between.
  EXPECT_EQ(results->frameGeometry().x(), w.frameGeometry().x() + w.frameGeometry().width());

  g_Event_Name = "Spring regatta";
  w.Set_Captions();
  auto* label = results->findChild<QLabel*>(QStringLiteral("lbl_event_name"));
  EXPECT_EQ(label->text().toStdString(), "Spring regatta");
  EXPECT_EQ(label->toolTip().toStdString(), "Spring regatta");
  // The event name is a global, so it is emptied again and does not stay behind after this test.
  g_Event_Name.clear();
}

TEST_F(MainWindow, UseThisSizeStoresTopLeftAndHeight) {
  Frm_kanot_2& w = Load_Shown();
  w.move(80, 40);
  w.Menu_Click("item_use_size");
  EXPECT_TRUE(w.Checked("item_use_size"));
  // The order is top, left, height, in twips at 15 to the pixel, so a frame at x 80 and y 40
  // starts with "600,1200". This is not the left, top order of the windowpos entries.
  const std::string expected = std::to_string(w.frameGeometry().y() * 15) + "," +
                               std::to_string(w.frameGeometry().x() * 15) + "," +
                               std::to_string(w.frameGeometry().height() * 15);
  EXPECT_EQ(Read_Ini("Settings", "lastformpos", g_Ini_File), expected);
  w.move(10, 10);
  // The window has moved by now, so the unchanged entry shows that taking the mark off stores
  // nothing.
  w.Menu_Click("item_use_size");
  EXPECT_FALSE(w.Checked("item_use_size"));
  EXPECT_EQ(Read_Ini("Settings", "lastformpos", g_Ini_File), expected);
}

TEST_F(MainWindow, MarathonLayoutKeepsTheDesignNumbers) {
  Frm_kanot_2& w = Load();
  // Choosing the item a second time must give the same numbers. A layout that shifted the controls
  // by an amount, and did not set fixed places, would move them again on the second pass.
  for (int pass = 0; pass < 2; ++pass) {
    w.Menu_Click("item_marathon_options");
    EXPECT_EQ(Twips_Rect(w.Control("Chk_Show_Goalline")).y(), 240);
    EXPECT_EQ(Twips_Rect(w.Control("Chk_invert_goalline")).y(), 515);
    EXPECT_EQ(Twips_Rect(w.Control("Frm_options")).height(), 810);
    EXPECT_EQ(Twips_Rect(w.Control("Frm_time")).y(), 2650);
  }
  EXPECT_FALSE(w.Control("Chk_Show_lanemarks")->isVisibleTo(&w));
  EXPECT_FALSE(w.Control("Cmd_play")->isVisibleTo(&w));
  EXPECT_FALSE(w.Control("Lbl_delta_time")->isVisibleTo(&w));
  EXPECT_EQ(w.Text("Label_elapsed_time"), "Clock time");
  EXPECT_EQ(w.Text("Lbl_heatID"), "File ID");
  EXPECT_EQ(w.Text("Frm_time"), "Video file");
  EXPECT_EQ(w.Text("Frm_options"), "Goalline options");
}

TEST_F(MainWindow, ActivateMarathonHidesTheResultsAndShowsBothMarathonWindows) {
  Frm_kanot_2& w = Load_Shown();
  QWidget& results = Form<Frm_results>();
  results.show();
  g_Marathon_Folder = g_AppData_Folder;
  // The test has not made this file, which is why the messages about a missing file and a newly
  // created one are expected, in that order.
  g_Marathon_XML_File = folder_ / "marathon.xml";
  g_Marathon_Mode = true;
  dialogs.Expect_Message("No Marathon XML file found!");
  dialogs.Expect_Message("Created a new Marathon result file");
  dialogs.Allow_Message("No Marathon file! (smf)");
  w.Activate_Marathon();
  // Lowered as soon as the call is over, so the mode is on only for the activation itself.
  g_Marathon_Mode = false;
  EXPECT_TRUE(IsLoaded("Frm_results"));
  // The results window is hidden but stays loaded, as the check before this one requires.
  EXPECT_FALSE(results.isVisible());
  ASSERT_TRUE(IsLoaded("Form_Zevarine_marathon"));
  EXPECT_TRUE(Loaded_Window("Form_Zevarine_marathon")->isVisible());
  EXPECT_TRUE(Loaded_Window("Frm_Zevarine_Marathon_settime")->isVisible());
  EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, ResultFormByHeatLetter) {
  Frm_kanot_2& w = Load();
  EXPECT_FALSE(w.Result_Form_Exists("A"));
  w.Result_Form_Show("A");
  Frm_results& results = Form<Frm_results>();
  results.hide();
  results.Set_Heat_Letter("B");
  EXPECT_TRUE(w.Result_Form_Exists("B"));
  // The letter has to match exactly: another case, an empty string or a trailing blank does not
  // count as "B".
  for (const char* other : {"A", "b", "", "B "}) EXPECT_FALSE(w.Result_Form_Exists(other)) << other;
  // Asking for a letter the form does not have must leave the hidden form hidden; only "B" brings
  // it back.
  w.Result_Form_Show("A");
  EXPECT_FALSE(results.isVisible());
  w.Result_Form_Show("B");
  EXPECT_TRUE(results.isVisible());
  EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, CameraCountersGoTo99) {
  Frm_kanot_2& w = Load();
  w.Set_Camera_Counters_High();
  EXPECT_EQ(w.m_Camera_Counter_1, 99);
  EXPECT_EQ(w.m_Camera_Counter_2, 99);
}

// ---- Menus

TEST_F(MainWindow, AltClickOnFormFlipsExtrasAndDebugEachOnItsOwn) {
  Frm_kanot_2& w = Load();
  QMenu* form = w.Menu("menu_form");
  // aboutToShow is what the menu sends when its title is clicked, so emitting it runs the same
  // handler. The first time Alt is up and nothing may change.
  emit form->aboutToShow();
  EXPECT_FALSE(Shown(w, "menu_Extras"));
  Set_Vk_Down(vk::MENU, true);
  emit form->aboutToShow();
  EXPECT_TRUE(Shown(w, "menu_Extras"));
  EXPECT_TRUE(Shown(w, "menu_debug"));
  emit form->aboutToShow();
  EXPECT_FALSE(Shown(w, "menu_Extras"));
  EXPECT_FALSE(Shown(w, "menu_debug"));
  // Puts the two menus in different states, Extras hidden and debug shown. The next Alt click must
  // then swap them; code that copied one state to both would leave them alike.
  w.Set_visible("menu_debug", true);
  emit form->aboutToShow();
  EXPECT_TRUE(Shown(w, "menu_Extras"));
  EXPECT_FALSE(Shown(w, "menu_debug"));
}

TEST_F(MainWindow, CtrlClickOnHelpShowsSpecialsForGood) {
  Frm_kanot_2& w = Load();
  QMenu* help = w.Menu("menu_help");
  emit help->aboutToShow();
  EXPECT_FALSE(Shown(w, "menu_specials"));
  Set_Vk_Down(vk::CONTROL, true);
  emit help->aboutToShow();
  EXPECT_TRUE(Shown(w, "menu_specials"));
  // Unlike Alt on the form menu, a second Ctrl click does not hide the menu again.
  emit help->aboutToShow();
  EXPECT_TRUE(Shown(w, "menu_specials"));
}

TEST_F(MainWindow, CtrlClickOnTheAboutBoxCompanyPictureShowsSpecials) {
  Frm_kanot_2& w = Load_Shown();
  ASSERT_FALSE(Shown(w, "menu_specials"));
  w.Menu_Click("item_about");
  frmAbout& about = Form<frmAbout>();
  ASSERT_TRUE(about.isVisible());
  QLabel* company = about.findChild<QLabel*>(QStringLiteral("Picture_company"));
  ASSERT_NE(company, nullptr);
  // A plain click comes first, to show that the Ctrl key and not the click alone makes the
  // difference.
  QTest::mouseClick(company, Qt::LeftButton);
  EXPECT_FALSE(Shown(w, "menu_specials"));
  QTest::mouseClick(company, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(Shown(w, "menu_specials"));
  // It stays on show after the about box is hidden.
  QTest::mouseClick(about.findChild<QPushButton*>(QStringLiteral("Command_OK")), Qt::LeftButton);
  EXPECT_FALSE(about.isVisible());
  EXPECT_TRUE(Shown(w, "menu_specials"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, MisbehaveReportsADivisionByZeroEvenWithoutTrapping) {
  g_Compiled = false;
  Frm_kanot_2& w = Load();
  w.Menu_Click("item_misbehave");
  ASSERT_EQ(errors.size(), 1u);
  // 11 is the Visual Basic error number for division by zero. The error has to arrive as an entry
  // in the list, with the program still running.
  EXPECT_EQ(errors[0].number, 11);
  EXPECT_EQ(errors[0].procedure, "item_misbehave_Click of Form frm_kanot_2");
}

TEST_F(MainWindow, AboutShowsTheAboutWindow) {
  Frm_kanot_2& w = Load_Shown();
  w.findChild<QAction*>("item_about")->trigger();
  QWidget* about = nullptr;
  // The window is looked for by object name among the application's top-level widgets and not
  // asked for through Form, so it is found only if the menu action brought it up.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == QStringLiteral("frmAbout")) about = top;
  }
  ASSERT_NE(about, nullptr);
  EXPECT_TRUE(about->isVisible());
  EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, PlargeTellsThePictureBox) {
  Frm_kanot_2& w = Load();
  const QRect box = w.Control("Picture_large")->geometry();
  // The message gives top, left, width and height in pixels, with top before left.
  dialogs.Expect_Message(std::to_string(box.y()) + "," + std::to_string(box.x()) + "," +
                         std::to_string(box.width()) + "," + std::to_string(box.height()));
  w.Menu_Click("item_large");
}

TEST_F(MainWindow, WheelItemsHookOnceAndSay) {
  Frm_kanot_2& w = Load_Shown();
  dialogs.Expect_Message("Mousewheel events now handled by Zevarine!");
  w.Menu_Click("item_handle_mousewheel");
  EXPECT_TRUE(w.Wheel_Hooked());
  // The wheel is already hooked, so this item must leave it so. It does not switch back and forth
  // as item_handle_mousewheel does, and no message is lined up for it.
  w.Menu_Click("item_wheelhook");
  EXPECT_TRUE(w.Wheel_Hooked());
  dialogs.Expect_Message("Mousewheel events now handled by Windows!");
  w.Menu_Click("item_handle_mousewheel");
  EXPECT_FALSE(w.Wheel_Hooked());
}

TEST_F(MainWindow, TaskbarAndFullScreenInvertTheirMarks) {
  Frm_kanot_2& w = Load_Shown();
  w.Menu_Click("item_taskbar");
  EXPECT_TRUE(w.Checked("item_taskbar"));
  // The mark means that the taskbar is shown, so it is the opposite of g_Taskbar_Hidden.
  EXPECT_FALSE(g_Taskbar_Hidden);
  w.Menu_Click("item_taskbar");
  EXPECT_TRUE(g_Taskbar_Hidden);

  w.Menu_Click("item_fullscreen");
  EXPECT_TRUE(w.Checked("item_fullscreen"));
  EXPECT_TRUE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
  w.Menu_Click("item_fullscreen");
  EXPECT_FALSE(w.Checked("item_fullscreen"));
  EXPECT_FALSE(w.windowFlags().testFlag(Qt::FramelessWindowHint));
  // Qt hides a window when its flags are changed, so leaving full screen has to show it again.
  EXPECT_TRUE(w.isVisible());
}

TEST_F(MainWindow, ControlsFoundByTheirNames) {
  Frm_kanot_2& w = Load();
  for (const char* name : {"Picture_large",
                           "Pict_lane_result",
                           "Picture_Controlbox",
                           "Frame_Controls",
                           "Label_Program_version",
                           "frm_File_data",
                           "Frm_options",
                           "Frm_time",
                           "Frm_play",
                           "Command_resume_capture",
                           "Label_mismatch",
                           "Label1",
                           "Lbl_Frame_size",
                           "Label7",
                           "Lbl_filesize",
                           "Shape_circle",
                           "Chk_Show_lanemarks",
                           "Chk_Flip_Lanemarks",
                           "Chk_reverse_lanes",
                           "Chk_Show_Goalline",
                           "Chk_invert_goalline",
                           "Lbl_heatID",
                           "Label_heatID",
                           "lbl_starttime",
                           "Label_start_time",
                           "Label_elapsed_time",
                           "lbl_elapsed_time",
                           "Label_Delta_time",
                           "Lbl_delta_time",
                           "Label_video_field",
                           "Lbl_frameno",
                           "Slider_play",
                           "Cmd_play",
                           "Picture_intro",
                           "Picture_logo",
                           "Pict_temp",
                           "Pict_heat_time",
                           "Shape2",
                           "Shape3",
                           "Shape_hold_up",
                           "Shape_hold_down",
                           "Label9",
                           "Label10"}) {
    EXPECT_NE(w.findChild<QWidget*>(QString::fromUtf8(name)), nullptr) << name;
  }
  EXPECT_EQ(w.Text("Frm_play"), "Video Scroll");
  // The place is kept in twips and laid out in pixels at 15 to one: 120, 3600, 1815, 3540 become
  // 8, 240, 121, 236.
  EXPECT_EQ(Twips_Rect(w.Control("Frm_time")), QRect(120, 3600, 1815, 3540));
  EXPECT_EQ(w.Control("Frm_time")->geometry(), QRect(8, 240, 121, 236));
}

// ---- The slider

TEST_F(MainWindow, SliderHoldsAValueBelowItsMinimumWithoutAScrollEvent) {
  Frm_kanot_2& w = Load();
  w.Set_slider_range(1, 200);
  w.Set_slider_value(0);
  // The value 0 is below the minimum of 1. Slider_value still gives it back, while the Qt slider
  // underneath stays at 1.
  EXPECT_EQ(w.Slider_value(), 0);
  EXPECT_EQ(w.Slider().value(), 1);
  w.Set_slider_value(50);
  EXPECT_EQ(w.Slider_value(), 50);
  int scrolls = 0;
  w.Slider().on_scroll = [&] { ++scrolls; };
  w.Set_slider_value(60);
  w.Set_slider_range(1, 100);
  // Neither setting a value nor changing the range from code counts as a scroll; on_scroll is only
  // for moves made by the operator.
  EXPECT_EQ(scrolls, 0);
  w.Set_slider_value(0);
  // The step starts from the Qt slider's own position, 1, and not from the 0 held beside it. The
  // result is therefore 2, and the held value no longer counts.
  w.Slider().triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(w.Slider_value(), 2);
}

TEST_F(MainWindow, OneWheelNotchOneFieldAndNoneOfItsOwnWhileHooked) {
  Frm_kanot_2& w = Load_Shown();
  w.Set_slider_range(1, 100);
  w.Set_slider_value(10);
  // 120 is one notch in Qt's wheel units. A negative delta, the wheel turned toward the operator,
  // goes on one field; a positive one goes back.
  auto notch = [&](int delta) {
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&w.Slider(), &wheel);
  };
  notch(-120);
  EXPECT_EQ(w.Slider_value(), 11);
  notch(120);
  notch(120);
  EXPECT_EQ(w.Slider_value(), 9);
  // Once the wheel is hooked the slider must ignore wheel events sent to it, or one notch could
  // move the recording twice.
  w.Menu_Click("item_wheelhook");
  notch(-120);
  EXPECT_EQ(w.Slider_value(), 9);
}

// ---- Intro and keep-awake

TEST_F(MainWindow, IntroZoomsInThirtyCentredStepsAndTypesItsSubtitle) {
  Frm_kanot_2& w = Load_Shown();
  Fake_Clock clock;
  w.Menu_Click("item_run_intro");
  const auto& steps = w.Intro_Steps();
  ASSERT_EQ(steps.size(), 30u);
  // Step n of 30 is n / 35 of 760 x 280 with the fraction dropped: the first is 21 x 8, and the
  // last is 651 wide, since 30 / 35 of 760 is 651.4.
  EXPECT_EQ(steps.front().size(), QSize(760 / 35, 280 / 35));
  EXPECT_EQ(steps.back().size(),
            QSize(static_cast<int>(30 / 35.0 * 760), static_cast<int>(30 / 35.0 * 280)));
  const QPoint centre(w.centralWidget()->width() / 2, w.centralWidget()->height() / 2);
  for (const QRect& step : steps) {
    // One pixel of slack, because halving an odd width or height drops half a pixel.
    EXPECT_LE(std::abs(step.x() + step.width() / 2 - centre.x()), 1);
    EXPECT_LE(std::abs(step.y() + step.height() / 2 - centre.y()), 1);
  }
  EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("Picture_intro"))->isVisible());
  // 30 zoom steps and 28 characters of 60 ms, then a second's hold.
  EXPECT_EQ(clock.Slept_Ms() >= 30 * 60 + 28 * 60 + 1000, true);
  const QImage first = w.Intro_Source();
  // A second run must start from the same picture; drawing the zoom or the subtitle into the
  // source would change it.
  w.Run_Intro();
  EXPECT_EQ(w.Intro_Source(), first);
}

TEST_F(MainWindow, IntroOnASmallWindowStillCentres) {
  Frm_kanot_2& w = Load_Shown();
  Fake_Clock clock;
  w.resize(300, 200);
  w.centralWidget()->resize(300, 180);
  w.Run_Intro();
  const QRect last = w.Intro_Steps().back();
  // The last step is 651 wide in an area of 300, so centring puts its left edge at about -175. A
  // step held at 0 would no longer be centred.
  EXPECT_LT(last.x(), 0);
}

// ---- Two screens

TEST(TwoScreens, TakeMaxHeightUsesTheMonitorHoldingMostOfTheWindow) {
  const std::vector<QRect> monitors = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  // The window spans 1800 to 2200, with 120 columns on the left monitor and 280 on the right, so
  // the right one wins. Starting at 1700 it has 220 and 180, and the left one wins. At 5000 it
  // touches neither and the fallback, the third argument, is returned.
  EXPECT_EQ(Monitor_For(QRect(1800, 10, 400, 300), monitors, monitors[0]), monitors[1]);
  EXPECT_EQ(Monitor_For(QRect(1700, 10, 400, 300), monitors, monitors[0]), monitors[0]);
  EXPECT_EQ(Monitor_For(QRect(5000, 10, 400, 300), monitors, monitors[0]), monitors[0]);
}

class TwoScreensWindow : public Shell_Test {};

TEST_F(TwoScreensWindow, TakeMaxHeightOnTheRightMonitor) {
  // The numbers below suppose a second screen that starts at x 1920 and is 1024 high. With a
  // single screen the test is skipped and does not fail.
  if (QGuiApplication::screens().size() < 2) GTEST_SKIP() << "needs two screens";
  Frm_kanot_2& w = Load_Shown();
  // Only the first 20 columns of the window lie on the left screen, so the right one holds most of
  // it and the window must go to that screen's top left corner.
  w.move(1900, 100);
  dialogs.Expect_Message("0,1024,1024");
  w.Menu_Click("item_take_height");
  EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(1920, 0));
  EXPECT_EQ(w.frameGeometry().height(), 1024);
}

}  // namespace
}  // namespace zv::test
