#pragma once
// What every test of the main window starts from: a settings file in a temporary folder, the
// start-up's values as the start-up leaves them, scripted dialogs, a recorded end of the program
// and recorded error reports; and the window loaded afresh, unloaded again at the end.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QPointer>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/globals.h"
#include "core/ui/window_registry.h"
#include "kernels/binder.h"
#include "platform/exit.h"
#include "platform/key_state.h"
#include "recording/video_file.h"
#include "shell/frm_kanot_2.h"
#include "shell/instance_lock.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"
#include "viewer/viewer.h"

namespace zv::test {

struct Error_Report {
  std::string description;
  int32_t number;
  std::string procedure;
};

class Shell_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    g_AppData_Folder = folder_.path().string();
    g_Ini_File = folder_ / "Zevarine_HDMI.ini";
    Write_Bytes(g_Ini_File, "[settings]\r\ndummyparam=dummyvalue\r\n");
    g_Product_Title = "Zevarine_HDMI, Free v.";
    g_Version = "5.1.13";
    g_Initialized = true;
    g_Compiled = true;
    g_Ending = false;
    g_Max_Client_Height = 0;
    g_Main_Activated = false;
    g_Marathon_File = false;
    g_Taskbar_Hidden = false;
    g_Pict_Width = 400;
    g_Pict_Height = 800;
    m_Display_Scale = 1;
    m_Current_X_stretch = 1;
    Release_All_Vk();
    Set_Error_Report_Sink(
        [this](const std::string& d, int32_t n, int32_t, const std::string& p, const std::string&) {
          errors.push_back({d, n, p});
        });
    previous_exit_ = Set_Exit_Handler([this](int code) { exits.push_back(code); });
    Set_Kernels_Search(ZV_KERNELS_FOLDER, false);
    if (!g_Video_File) Create_Video_File_Handler("obj_QV3_Player");
    Frm_kanot_2::Set_Command_Line("");
  }

  void TearDown() override {
    for (const Error_Report& e : errors) {
      std::fprintf(stderr, "error report: %d %s (%s)\n", e.number, e.description.c_str(),
                   e.procedure.c_str());
    }
    dialogs.Verify();
    g_Ending = true;
    for (QWidget* w : Loaded_Windows()) Unload_Window(w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_Ending = false;
    if (g_Video_File) g_Video_File->Close_File();
    Release_Instance_Lock();
    Release_All_Vk();
    Set_Exit_Handler(previous_exit_);
    Set_Error_Report_Sink({});
  }

  // Loads the main window (its load runs), without showing it.
  Frm_kanot_2& Load() {
    window = new Frm_kanot_2();
    return *window;
  }
  // Loads, shows and activates the window on a client area of the given height.
  Frm_kanot_2& Load_Shown() {
    Load();
    window->show();
    window->Form_Activate();
    QCoreApplication::processEvents();
    Let_The_Desktop_Settle();
    return *window;
  }

  // On a desktop with a window manager the windows are framed, placed and sized a moment after
  // the program asks: waits until every shown window has kept its frame for a while. The
  // offscreen platform answers at once.
  static void Let_The_Desktop_Settle() {
    QCoreApplication::processEvents();
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return;
    QList<QRect> last;
    int steady = 0;
    for (int round = 0; round < 100 && steady < 6; ++round) {
      QTest::qWait(60);
      QList<QRect> now;
      for (const QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown->isVisible()) now.append(shown->frameGeometry());
      }
      steady = now == last ? steady + 1 : 0;
      last = now;
    }
  }

  // The names of the loaded windows that were deleted while `run` ran.
  static std::vector<std::string> Windows_Deleted_During(const std::function<void()>& run) {
    std::vector<std::string> deleted;
    QObject watcher;
    for (QWidget* loaded : Loaded_Windows()) {
      QObject::connect(
          loaded, &QObject::destroyed, &watcher,
          [&deleted, name = loaded->objectName().toStdString()] { deleted.push_back(name); });
    }
    run();
    return deleted;
  }

  // Exit through `item`, its question answered OK: nothing is deleted under the trigger, and back
  // in the event loop the shut-down unloads every window.
  void Exit_Through(QAction* exit_item) {
    QPointer<QAction> item(exit_item);
    ASSERT_TRUE(item);
    dialogs.Expect_Message_Containing("are you sure?", vbOK);
    EXPECT_EQ(Windows_Deleted_During([&] { item->trigger(); }), std::vector<std::string>{});
    EXPECT_TRUE(item);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window = nullptr;
    EXPECT_TRUE(Loaded_Windows().empty());
    EXPECT_FALSE(item);
  }

  Temp_Folder folder_;
  Scripted_Dialogs dialogs;
  std::vector<Error_Report> errors;
  std::vector<int> exits;
  Frm_kanot_2* window = nullptr;

 private:
  Exit_Handler previous_exit_;
};

}  // namespace zv::test
