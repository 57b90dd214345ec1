// The heat registration window's front-office data folder: the folder setting, the status of the
// drive that holds it, the copy of the newest heat plan from it, and the hidden rename of the
// marathon result file.
#include <QApplication>
#include <QLabel>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <cerrno>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/general_date.h"
#include "core/settings.h"
#include "core/trace.h"
#include "marathon/form_zevarine_marathon.h"
#include "marathon/front_office.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/drive_info.h"
#include "platform/ini_file.h"
#include "platform/native_path.h"
#include "platform/vb_error.h"

namespace zv {

namespace {

namespace fs = std::filesystem;

// The folder's drive, asked on a thread of its own: a share that does not answer within the
// limit is reported not ready, and the window goes on. The thread is left to finish alone.
std::optional<std::optional<Drive_Info>> Drive_Within_Limit(const std::string& path) {
  auto answer = std::make_shared<std::promise<std::optional<Drive_Info>>>();
  std::future<std::optional<Drive_Info>> result = answer->get_future();
  std::thread([answer, path] {
    try {
      answer->set_value(Drive_Of_Path(path));
    } catch (...) {
      answer->set_value(std::nullopt);
    }
  }).detach();
  if (result.wait_for(g_Drive_Answer_Limit) != std::future_status::ready) return std::nullopt;
  return result.get();
}

std::string Last_Modified_Text(const fs::path& file) {
  struct stat facts {};
  if (::stat(file.c_str(), &facts) != 0) Raise(Vb_Error_From_Errno(errno));
  return General_Date_Time_Text(Local_Date_Time_Of(facts.st_mtim.tv_sec));
}

}  // namespace

void Form_Zevarine_marathon::load_FO_data_folder() {
  Trapped("load_FO_data_folder of Form Form_Zevarine_marathon", [&] {
    m_FO_Data_Folder = Read_Ini("Canoe", "fo_data_folder", g_Ini_File, Default_FO_Data_Folder());
    Trace("*Temp_folder = " + m_FO_Data_Folder);
    Label_fodf_->setText(QString::fromStdString(m_FO_Data_Folder));
    Label_fodf_->setToolTip(QString::fromStdString(m_FO_Data_Folder));
    Update_FOD_folder_Remote();
  });
}

void Form_Zevarine_marathon::Label_fodf_Click() {
  Trapped("Label_fodf_Click of Form Form_Zevarine_marathon", [&] {
    const std::optional<std::string> chosen =
        Browse_Folder_Dialog("Front office data folder", m_FO_Data_Folder);
    if (chosen && !chosen->empty()) {
      m_FO_Data_Folder = *chosen;
      Write_Ini("Canoe", "fo_data_folder", m_FO_Data_Folder, g_Ini_File);
      load_FO_data_folder();
    }
    Update_FOD_folder_Remote();
  });
}

void Form_Zevarine_marathon::Label_fodf_status_Click() {
  Label_fodf_status_->setText(QStringLiteral("Looking for folder...."));
  Label_fodf_status_->repaint();
  Update_FOD_folder_Remote();
}

void Form_Zevarine_marathon::Update_FOD_folder_Remote() {
  const std::string path = Label_fodf_->text().toStdString();
  if (path.empty()) {
    Label_fodf_status_->setText(QString::fromStdString(Vb_Error_Description(vberr::Path_Not_Found)));
    return;
  }
  const std::optional<std::optional<Drive_Info>> answer = Drive_Within_Limit(path);
  if (!answer) {
    Label_fodf_status_->setText(QStringLiteral("Not ready!"));
    return;
  }
  if (!*answer) {
    Label_fodf_status_->setText(QString::fromStdString(Vb_Error_Description(vberr::Path_Not_Found)));
    return;
  }
  switch ((*answer)->type) {
    case Drive_Type::Removable:
      Label_fodf_status_->setText(QStringLiteral("Removable"));
      break;
    case Drive_Type::Fixed:
      Label_fodf_status_->setText(QStringLiteral("Local"));
      break;
    case Drive_Type::Network:
      Label_fodf_status_->setText(QString::fromStdString((*answer)->share_name));
      break;
    default:
      break;
  }
}

void Form_Zevarine_marathon::Copy_XML_file() {
  const std::string status = Label_fodf_status_->text().toStdString();
  if (status.empty() || status.find("Not ready") != std::string::npos) {
    MsgBox("Folder not ready");
    return;
  }
  const std::string source = (Native_Path(m_FO_Data_Folder) / "marathon.xml").string();
  try {
    std::error_code error;
    if (!fs::is_regular_file(Native_Path(source), error)) {
      MsgBox("Marathon.xml not found in folder: " + status);
      return;
    }
    Label_lastmodified_->setText(QString::fromStdString(Last_Modified_Text(Native_Path(source))));
    // The source is read whole and checked before anything here changes: a file cut short by a
    // share that went away, or one that is no plan, leaves the local plan and the grid alone.
    std::string bytes;
    {
      std::ifstream in(Native_Path(source), std::ios::binary);
      if (!in) Raise(vberr::Path_File_Access_Error);
      bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      if (in.bad()) Raise(vberr::Device_IO_Error);
    }
    // Only a plan that loads here and can be written back as it is replaces the local one.
    switch (Heat_Plan::Check(bytes)) {
      case Heat_Plan::Check_Result::Not_A_Plan:
        MsgBox(source + " is not a valid marathon plan, nothing copied");
        return;
      case Heat_Plan::Check_Result::Not_Writable:
        MsgBox(source + " cannot be written back without loss, nothing copied");
        return;
      case Heat_Plan::Check_Result::Plan:
        break;
    }
    if (const int err = Replace_Whole_File(Native_Path(g_Marathon_XML_File).string(), bytes)) {
      MsgBox(Write_Failure_Text(g_Marathon_XML_File, err) + " Nothing copied.");
      return;
    }
    m_Marathon_File_Found = true;
    Load_Marathon_file();
    Load_Form_Data();
    MsgBox(source + " copied into this PC!");
  } catch (const VbError& e) {
    MsgBox(std::to_string(e.number()) + " " + e.description());
  } catch (const std::exception& e) {
    MsgBox(std::to_string(vberr::Device_IO_Error) + " " + e.what());
  }
}

void Form_Zevarine_marathon::item_rename_result_file_Click() {
  Caught([&] {
    if (!FileExists(g_Marathon_CSV_File)) {
      MsgBox("Found no result file to rename!");
      return;
    }
    const std::string old_path = g_Marathon_CSV_File;
    std::string new_path =
        old_path.substr(0, old_path.find(".csv")) + Now_General_Date_Time_Text() + ".csv";
    new_path = Safe_File_Name(new_path);
    if (Move_Without_Replacing(old_path, new_path) != 0) return;
    MsgBox("Renamed: \r\n" + old_path + "\r\nto : \r\n" + new_path);
  });
}

std::string Default_FO_Data_Folder() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) : std::string("/");
}

int Move_Without_Replacing(const std::string& from, const std::string& to) {
  const std::string source = Native_Path(from).string();
  const std::string target = Native_Path(to).string();
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    return errno;
  }
  return 0;
}

}  // namespace zv
