// The program's own start, as its main makes it: the services installed by one call, the
// recording handler registered, the main window loaded (its load runs the start-up). An error
// raised after that reaches the error report window, and a setting read before the load finds the
// settings file. The start-up runs once in a program run,
// so this program holds this one test.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/core_services.h"
#include "core/ui/qvk_error_form.h"
#include "core/ui/window_registry.h"
#include "kernels/binder.h"
#include "recording/video_file.h"
#include "shell/frm_kanot_2.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"

namespace zv {
namespace {

TEST(Start_Up_Path, AnErrorAfterTheStartReachesTheReportWindow) {
  // The settings live in a folder of the test's own, where the settings file is already made.
  test::Temp_Folder folder;
  setenv("XDG_DATA_HOME", folder.path().c_str(), 1);
  std::ofstream(folder / "Zevarine_HDMI.ini") << "[settings]\r\ndummyparam=dummyvalue\r\n";
  Set_Kernels_Search(ZV_KERNELS_FOLDER, false);

  Install_Core_Services();
  // The prompts of the start are answered by the test (a prompt it does not expect fails it).
  Scripted_Dialogs dialogs;
  Register_Video_File_Handler();
  // A setting read before the main window's load (a window's construction may ask one) runs the
  // start-up, which finds the settings file; the load then does not run it again.
  ASSERT_TRUE(g_Ini_File.empty());
  EXPECT_EQ(Read_Ini("settings", "dummyparam", g_Ini_File), "dummyvalue");
  EXPECT_TRUE(g_Initialized);
  Frm_kanot_2::Set_Command_Line("");
  Frm_kanot_2& window = Form<Frm_kanot_2>();
  ASSERT_TRUE(Is_Window_Loaded(&window));
  window.show();
  QCoreApplication::processEvents();
  EXPECT_EQ(g_Ini_File, folder / "Zevarine_HDMI.ini");
  dialogs.Verify();
  QWidget* report = Loaded_Window("QVK_error_form");
  ASSERT_NE(report, nullptr);  // the load prepares it
  EXPECT_FALSE(report->isVisible());

  // "Misbehave (trapped)" divides by zero inside its trap.
  QAction* misbehave = window.findChild<QAction*>(QStringLiteral("item_misbehave"));
  ASSERT_NE(misbehave, nullptr);
  misbehave->trigger();
  auto* form = dynamic_cast<QVK_error_form*>(Loaded_Window("QVK_error_form"));
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(form->isVisible());
  const std::string text = form->Report_Text();
  EXPECT_NE(text.find("Location of error: item_misbehave_Click of Form frm_kanot_2"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("error description: 11, "), std::string::npos) << text;
  const QLabel* shown = form->findChild<QLabel*>(QStringLiteral("err_lbl"));
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->text().contains(QStringLiteral("item_misbehave_Click of Form frm_kanot_2")));

  g_Ending = true;
  for (QWidget* w : Loaded_Windows()) Unload_Window(w);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  Release_Video_File_Handler();
}

}  // namespace
}  // namespace zv
