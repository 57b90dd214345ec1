// A walk through every item of the main window's menus, as they stand, and of the results
// window's, on an open recording, each prompt answered as a user pressing Return would, or by
// one who agrees to everything; then Exit and its unload of every window in two passes. Run in the
// sanitizer build, it watches the shut-down after everything the menus can open, start or free.
#include <QAction>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ui/window_registry.h"
#include "kernels/binder.h"
#include "platform/print.h"
#include "platform/ui/key_filter.h"
#include "platform/ui/print_layer.h"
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

// The items of every menu of the window's menu bar.
std::vector<std::string> Item_Names(const QMainWindow& window) {
  std::vector<QAction*> items;
  for (QAction* top : window.menuBar()->actions()) {
    if (QMenu* menu = top->menu()) Collect_Items(*menu, items);
  }
  std::vector<std::string> names;
  for (QAction* item : items) names.push_back(item->objectName().toStdString());
  return names;
}

class MenuWalk : public Shell_Test, public ::testing::WithParamInterface<bool> {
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

  Fake_Clock clock_;
  Pdf_Print_Service printer_{folder_ / "job.pdf"};
  Print_Service* previous_printer_ = nullptr;
};

TEST_P(MenuWalk, EveryItemThenExitUnloadsEveryWindow) {
  // Loops that watch the clock without sleeping see it move.
  clock_.Set_Auto_Advance(1);
  Frm_kanot_2& w = Load_Shown();
  Recording_Plan plan;
  plan.width = 96;
  plan.height = 64;
  plan.frames = 6;
  const std::string path = folder_ / "heat.qv3";
  Make_Recording(plan).Write(path);
  // Every item meets an open recording: one that an item closed, renamed or deleted is made
  // and opened again.
  auto open = [&] {
    if (g_Video_File->File_open()) return;
    if (!fs::exists(path)) Make_Recording(plan).Write(path);
    w.Handle_Open_File(path);
  };
  open();
  ASSERT_TRUE(g_Video_File->File_open());
  // Three lanes timed, so the results, their printing and their export have rows.
  for (int lane = 1; lane <= 3; ++lane) {
    w.Set_slider_value(2 * lane);
    Slider_play_Scroll();
    Attach_Time(static_cast<int16_t>(lane), 0, false);
  }

  const std::vector<std::string> names = Item_Names(w);
  // The menus as they stand: every menu of the bar, down to the submenus' items.
  for (const char* name : {"item_open", "Item_extension_2", "item_timing_frametimestamp",
                           "item_timing_analyze", "item_misbehave", "item_browse_for_folder",
                           "item_rot_false", "item_about", "item_disk_perf", "item_clear_lane"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
  }

  dialogs.Answer_Every_Prompt(GetParam());
  // The lane popup's items act on the lane whose mark was right-clicked: lane 2.
  g_Popup_Lane = 2;
  int walked = 0;
  for (const std::string& name : names) {
    if (name == "item_exit") continue;
    SCOPED_TRACE(name);
    open();
    w.Menu_Click(name);
    QCoreApplication::processEvents();
    ++walked;
  }
  EXPECT_EQ(walked + 1, static_cast<int>(names.size()));
  ASSERT_TRUE(Is_Window_Loaded(&w));

  // The results window's own menus, by a click on each item (its Exit is the one below).
  auto& results = Form<Frm_results>();
  for (const std::string& name : Item_Names(results)) {
    if (name == "item_exit" || name == "item_hide") continue;
    SCOPED_TRACE("Frm_results " + name);
    open();
    results.findChild<QAction*>(QString::fromStdString(name))->trigger();
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(exits.empty());

  // Exit: the question answered OK, then every window unloaded in two passes, without a fault
  // of its own.
  dialogs.Expect_Message_Containing("are you sure?", vbOK);
  EXPECT_GT(Loaded_Windows().size(), 3u);
  const size_t reports_before_exit = errors.size();
  w.Menu_Click("item_exit");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window = nullptr;
  EXPECT_TRUE(Loaded_Windows().empty());
  EXPECT_EQ(errors.size(), reports_before_exit);
  EXPECT_TRUE(exits.empty());

  // The walk reached the Extras menu: its trapped misbehaviour was reported.
  EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const Error_Report& e) {
    return e.procedure == "item_misbehave_Click of Form frm_kanot_2" && e.number == 11;
  }));
}

// Return pressed at every prompt, then Yes or OK at every question.
INSTANTIATE_TEST_SUITE_P(Answers, MenuWalk, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Agreeing" : "Return"; });

}  // namespace
}  // namespace zv::test
