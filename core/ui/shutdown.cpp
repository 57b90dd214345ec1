#include "core/ui/shutdown.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/event_log.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/key_states.h"
#include "core/program_state.h"
#include "core/startup.h"
#include "core/trace.h"
#include "core/ui/frm_about.h"
#include "core/ui/window_registry.h"
#include "core/ui/window_utils.h"
#include "core/waits.h"
#include "platform/dialogs.h"
#include "platform/exit.h"

namespace zv {

namespace {

// "Exiting " + the identification text up to and including its first comma + " are you sure?".
std::string Exit_Question() {
  const auto comma = g_Product_Title.find(',');
  const std::string name =
      comma == std::string::npos ? std::string() : g_Product_Title.substr(0, comma + 1);
  return "Exiting " + name + " are you sure?";
}

void Unload_Pass(int pass) {
  Trace_String("*Start unloading forms, count = " + std::to_string(Loaded_Windows().size()) +
               " ,my_i = " + std::to_string(pass));
  // The windows loaded when the pass starts; one loaded during the pass waits for the next.
  std::vector<QPointer<QWidget>> windows;
  for (QWidget* w : Loaded_Windows()) windows.emplace_back(w);
  for (const QPointer<QWidget>& window : windows) {
    if (!window || !Is_Window_Loaded(window)) continue;
    const std::string name = window->objectName().toStdString();
    Trace_String("*About to unload " + name);
    Unload_Window(window);
    Do_Sleep(200, true);
    Trace_String("*Unloaded " + name);
    Trace_String("forms.count = " + std::to_string(Loaded_Windows().size()));
  }
}

// An Exit item's request is waiting for the event loop, or its shut-down is running.
bool exit_requested = false;

}  // namespace

void Zevarine_exit() {
  Trapped("Zevarine_exit of Module Module_canoe", [] {
    if (F_Key_Down()) {
      Trace_String("******forced shutdown!!!");
      MsgBox("Performing forced shutdown", vbOKOnly);
      End_Program(0);
      return;
    }
    Reset_Trace_Window();
    // The capture side's counters; this program captures nothing, so they stay 0.
    Log_Event("Init. files = 0 Started heats = 0 Captured segments = 0");
    Log_Event("---------- Zevarine Exit, Computer Uptime = " + Computer_Uptime_String());
    Log_Event("---------- Zevarine Exit, Program Uptime = " + Program_Uptime_String());
    Trace_String("*Zevarine_exit start");
    g_Ending = true;
    if (g_Compiled) {
      if (MsgBox(Exit_Question(), vbOKCancel + vbDefaultButton2, "Zevarine Exit") != vbOK) {
        g_Ending = false;
        return;
      }
    }
    Trace_String("*Zevarine_exit captures stopped");
    Unload_Pass(1);
    Unload_Pass(2);
    Do_Sleep(500, true);
    Trace_String("*Zevarine_exit, after Do_sleep");
    if (g_Taskbar_Hidden) Taskbar_Visible(true);
    Trace_String("********Zevarine_exit end*********");
    // A window that refused to go keeps the program running, as it always did.
    if (Loaded_Windows().empty()) QCoreApplication::quit();
  });
}

void Zevarine_exit_After_Click() {
  if (exit_requested) return;
  exit_requested = true;
  QTimer::singleShot(0, QCoreApplication::instance(), [] {
    struct Done {
      ~Done() { exit_requested = false; }
    } done;
    Zevarine_exit();
  });
}

void Do_about() {
  Trapped("Do_about of Module Module_Zevarine", [] {
    Form<frmAbout>().Display_PelkGraphics();
    frmAbout& about = Form<frmAbout>();
    about.Description("Zevarine, free version");
    about.Display_PelkGraphics();
    about.Load_Product_Picture("ZEVARINE_LOGGA");
    about.Display_Local_IP();
    about.appdata(g_AppData_Folder);
    about.show();
    Set_Window_TopMost(&about);
  });
}

void Stop_Captures_And_Flush() {
  Stop_All_Captures();
  g_Error_Seen = true;
  Flush_DV_events();
}

}  // namespace zv
