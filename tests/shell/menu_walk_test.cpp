// A walk through every item of the main window's menus, shown or hidden, and of the results
// window's, each prompt answered as a user pressing Return would, or by one who agrees to
// everything; then Exit and its unload of every window in two passes. The walk is made on an open
// recording of this program (which carries no stream description) with a lane picked for the lane
// popup, on the same with no lane picked, and with no recording open: every state an operator
// reaches. An item that gives an error report fails the walk: the report window is for faults of
// the program, and these states are none. Run in the sanitizer build, it watches the shut-down
// after everything the menus can open, start or free.
#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "core/ui/window_registry.h"
#include "kernels/binder.h"
#include "platform/print.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/print_layer.h"
#include "recording/video_file.h"
#include "results/frm_results.h"
#include "results/print_state.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/shell/shell_test_support.h"
#include "tests/support/fake_clock.h"
#include "viewer/time_taking.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

// The items of a menu and of its submenus, in the order they show.
void Collect_Items(const QMenu& menu, std::vector<QAction*>& items) {
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    if (QMenu* sub = action->menu()) {
      Collect_Items(*sub, items);
    } else if (!action->objectName().isEmpty()) {
      items.push_back(action);
    }
  }
}

// The items of every menu of the window's menu bar, shown or hidden.
std::vector<std::string> Item_Names(const QMainWindow& window) {
  std::vector<QAction*> items;
  for (QAction* top : window.menuBar()->actions()) {
    if (QMenu* menu = top->menu()) Collect_Items(*menu, items);
  }
  std::vector<std::string> names;
  for (QAction* item : items) names.push_back(item->objectName().toStdString());
  return names;
}

enum class Walk_State { Lane_Picked, No_Lane_Picked, No_Recording };

struct Walk_Case {
  const char* name;
  Walk_State state;
  bool agreeing;  // Yes or OK at every question, else Return at every prompt
};

void PrintTo(const Walk_Case& c, std::ostream* os) { *os << c.name; }

class MenuWalk : public Shell_Test, public ::testing::WithParamInterface<Walk_Case> {
 protected:
  void SetUp() override {
    Shell_Test::SetUp();
    Install_Key_Filter();
    // Printing goes to a file printer, so the printing items print.
    previous_printer_ = Set_Print_Service(&printer_);
  }
  void TearDown() override {
    g_Popup_Lane = -1;
    Remove_Key_Filter();
    Shell_Test::TearDown();
    Abort_Print_Job();
    Set_Print_Service(previous_printer_);
    Reset_Kernels_Binding();
  }

  // Every error report since `before` fails the test, named after the item that gave it.
  void Expect_No_Reports_Since(size_t before, const std::string& item) {
    for (size_t i = before; i < errors.size(); ++i) {
      ADD_FAILURE() << item << " gave error report " << errors[i].number << " '"
                    << errors[i].description << "' (" << errors[i].procedure << ")";
    }
  }

  Fake_Clock clock_;
  Pdf_Print_Service printer_{folder_ / "job.pdf"};
  Print_Service* previous_printer_ = nullptr;
};

TEST_P(MenuWalk, EveryItemWithoutAReportThenExitUnloadsEveryWindow) {
  const Walk_Case c = GetParam();
  // Loops that watch the clock without sleeping see it move.
  clock_.Set_Auto_Advance(1);
  if (c.state == Walk_State::No_Recording) {
    // As the program starts: a handler that has never held a recording.
    Release_Video_File_Handler();
    Create_Video_File_Handler("obj_QV3_Player");
  }
  Frm_kanot_2& w = Load_Shown();
  Recording_Plan plan;
  plan.width = 96;
  plan.height = 64;
  plan.frames = 6;
  const std::string path = folder_ / "heat.qv3";
  Make_Recording(plan).Write(path);
  // Every item meets the walk's state: a recording that an item closed, renamed or deleted is
  // made and opened again; one that an item opened is closed again.
  auto ready = [&] {
    if (c.state == Walk_State::No_Recording) {
      if (g_Video_File->File_open()) w.Menu_Click("item_close");
      return;
    }
    if (g_Video_File->File_open()) return;
    if (!fs::exists(path)) Make_Recording(plan).Write(path);
    w.Handle_Open_File(path);
  };
  if (c.state != Walk_State::No_Recording) {
    ready();
    ASSERT_TRUE(g_Video_File->File_open());
    // Three lanes timed, so the results, their printing and their export have rows.
    for (int lane = 1; lane <= 3; ++lane) {
      w.Set_slider_value(2 * lane);
      Slider_play_Scroll();
      Attach_Time(static_cast<int16_t>(lane), 0, false);
    }
  }
  ASSERT_TRUE(errors.empty());

  const std::vector<std::string> names = Item_Names(w);
  // The menus whole, shown or hidden: every menu of the bar, down to the submenus' items.
  for (const char* name : {"item_open", "Item_extension_2", "item_timing_frametimestamp",
                           "item_timing_analyze", "item_misbehave", "item_browse_for_folder",
                           "item_rot_false", "item_about", "item_disk_perf", "item_clear_lane"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }

  dialogs.Answer_Every_Prompt(c.agreeing);
  // The lane popup's items act on the lane whose mark was right-clicked: lane 2, or none.
  g_Popup_Lane = c.state == Walk_State::Lane_Picked ? 2 : -1;
  int walked = 0;
  for (const std::string& name : names) {
    if (name == "item_exit") continue;
    SCOPED_TRACE(name);
    ready();
    const size_t before = errors.size();
    w.Menu_Click(name);
    QCoreApplication::processEvents();
    ++walked;
    if (name == "item_misbehave") {
      // The one item made to misbehave: its trapped division by zero is reported.
      ASSERT_EQ(errors.size(), before + 1);
      EXPECT_EQ(errors.back().procedure, "item_misbehave_Click of Form frm_kanot_2");
      EXPECT_EQ(errors.back().number, 11);
      continue;
    }
    Expect_No_Reports_Since(before, name);
  }
  EXPECT_EQ(walked + 1, static_cast<int>(names.size()));
  ASSERT_TRUE(Is_Window_Loaded(&w));

  // The results window's own menus, by a click on each item (its Exit is the one below).
  auto& results = Form<Frm_results>();
  for (const std::string& name : Item_Names(results)) {
    if (name == "item_exit" || name == "item_hide") continue;
    SCOPED_TRACE("Frm_results " + name);
    ready();
    const size_t before = errors.size();
    results.findChild<QAction*>(QString::fromStdString(name))->trigger();
    QCoreApplication::processEvents();
    Expect_No_Reports_Since(before, "Frm_results " + name);
  }
  EXPECT_TRUE(exits.empty());

  // Exit: the question answered OK, then every window unloaded in two passes, without a fault
  // of its own.
  dialogs.Expect_Message_Containing("are you sure?", vbOK);
  EXPECT_GT(Loaded_Windows().size(), 3u);
  const size_t reports_before_exit = errors.size();
  w.Menu_Click("item_exit");
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window = nullptr;
  EXPECT_TRUE(Loaded_Windows().empty());
  Expect_No_Reports_Since(reports_before_exit, "item_exit");
  EXPECT_TRUE(exits.empty());

  // The walk reached the Extras menu: its trapped misbehaviour was reported.
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const Error_Report& e) {
    return e.procedure == "item_misbehave_Click of Form frm_kanot_2" && e.number == 11;
  }));
}

INSTANTIATE_TEST_SUITE_P(
    States, MenuWalk,
    ::testing::Values(Walk_Case{"LanePicked_Return", Walk_State::Lane_Picked, false},
                      Walk_Case{"LanePicked_Agreeing", Walk_State::Lane_Picked, true},
                      Walk_Case{"NoLanePicked_Return", Walk_State::No_Lane_Picked, false},
                      Walk_Case{"NoLanePicked_Agreeing", Walk_State::No_Lane_Picked, true},
                      Walk_Case{"NoRecording_Return", Walk_State::No_Recording, false},
                      Walk_Case{"NoRecording_Agreeing", Walk_State::No_Recording, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zv::test
