#pragma once
// What every results window test stands on: a settings file of its own, scripted dialogs, a
// mount table in which every folder lies on a local disk, the recording handler, and the
// results window itself, created (loaded) by the test and unloaded at its end.

#include <QApplication>
#include <QLabel>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/globals.h"
#include "kernels/binder.h"
#include "platform/drive_info.h"
#include "platform/key_state.h"
#include "recording/video_file.h"
#include "results/export_globals.h"
#include "results/frm_results.h"
#include "results/print_state.h"
#include "tests/fixtures/recording_builder.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/temp_folder.h"
#include "viewer/viewer.h"

namespace zv::test {

// A mount table that puts "/" on a fixed disk.
inline std::string Local_Root_Table() { return "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"; }

class Results_Env {
 public:
  Results_Env() : saved_ini_(g_Ini_File) {
    g_Ini_File = folder / "Zevarine_HDMI.ini";
    Mount_Table(Local_Root_Table());
    g_Export_Folder.clear();
    g_Last_Export_File.clear();
    g_Event_Name.clear();
    g_Print_Target = Print_Target::None;
    g_Print_Preview = false;
    Release_All_Vk();
    Lane_All_Heats_Array = {};
    Lane_Active_Heat_Array.fill(LaneResult{0, Time_None, 0, 0});
    g_Heat_Start_Correction = 0;
    g_Lanes.clear();
    g_Lane_Count = 0;
    Set_Kernels_Search(ZV_KERNELS_FOLDER, false);
    Create_Video_File_Handler("results test");
  }
  ~Results_Env() {
    delete window;
    Release_Video_File_Handler();
    Reset_Kernels_Binding();
    g_Lanes.clear();
    Set_Mount_Table_Source(std::nullopt);
    Release_All_Vk();
    g_Ini_File = saved_ini_;
  }
  Results_Env(const Results_Env&) = delete;
  Results_Env& operator=(const Results_Env&) = delete;

  void Mount_Table(const std::string& table,
                   std::function<bool(unsigned, unsigned)> removable = {}) {
    Set_Mount_Table_Source(Mount_Table_Source{[table] { return table; }, std::move(removable)});
  }

  Frm_results& Load() {
    delete window;
    window = new Frm_results();
    return *window;
  }

  template <class T = QWidget>
  T* Control(const std::string& name) const {
    return window->findChild<T*>(QString::fromStdString(name));
  }
  std::string Text(const std::string& name) const {
    return Control<QLabel>(name)->text().toStdString();
  }

  // Writes a builder recording (header edited by `edit`) and opens it in the handler.
  std::string Open_Recording(const std::string& name,
                             const std::function<void(Header_Facts&)>& edit = {}) {
    Recording_Plan plan;
    plan.width = 64;
    plan.height = 48;
    plan.frames = 6;
    if (edit) edit(plan.header);
    const std::string path = folder / name;
    Make_Recording(plan).Write(path);
    g_Video_File->File_name(path);
    g_Video_File->Open_RGB_File();
    return path;
  }

  Temp_Folder folder;
  Scripted_Dialogs dialogs;
  Frm_results* window = nullptr;

 private:
  std::string saved_ini_;
};

}  // namespace zv::test
