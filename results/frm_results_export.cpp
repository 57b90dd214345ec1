// The results window's export frame: the export folder and format settings, the export command
// and its message.
#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "core/key_states.h"
#include "core/settings.h"
#include "core/system_info.h"
#include "core/trace.h"
#include "core/ui/picture_box.h"
#include "core/ui/window_utils.h"
#include "platform/dialogs.h"
#include "platform/drive_info.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/open_file_path.h"
#include "recording/video_file.h"
#include "results/class_zevarine_result_xml.h"
#include "results/export_globals.h"
#include "results/frm_results.h"
#include "results/result_export.h"
#include "viewer/recording_open.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

constexpr const char* Section = "Canoe";

// There is no C: drive here: the export folder starts in the user's home folder.
std::string Default_Export_Folder() { return QDir::homePath().toStdString(); }

bool Recording_Open() { return g_Video_File && g_Video_File->File_open(); }

// The recording's facts both formats write; the rows come from the window.
Export_Facts Recording_Facts(std::vector<Result_Row> rows, const std::string& heat) {
  Export_Facts facts;
  facts.heat = heat;
  facts.rows = std::move(rows);
  if (!g_Video_File) return facts;
  cls_VideoFile_handler& file = *g_Video_File;
  facts.creation_date = file.Creation_date();
  // A start the header does not hold as a number is written empty.
  facts.heat_start_mill = Heat_Local_Start(file);
  facts.last_capture_time = file.Last_Capture_time();
  return facts;
}

}  // namespace

std::vector<Result_Row> Frm_results::Row_Texts() const {
  std::vector<Result_Row> rows;
  for (int row = 0; row < Row_Count; ++row) {
    Result_Row texts{Cell(row, Column::Rank), Cell(row, Column::Lane), Cell(row, Column::Time),
                     Cell(row, Column::Delta)};
    if (texts.place.empty()) break;
    rows.push_back(std::move(texts));
  }
  return rows;
}

// ---- Export folder and format.

void Frm_results::Load_Export_Folder() {
  Trapped("Load_Export_Folder of Form Frm_results", [&] {
    const std::string folder =
        Read_Ini(Section, "export_folder", g_Ini_File, Default_Export_Folder());
    Trace("*Temp_folder = " + folder);
    g_Export_Folder = folder;
    Print_Wrapped(*Pict_export_folder_, folder);
    Pict_export_folder_->setToolTip(QString::fromStdString(folder));
    Update_capture_folder_Remote();
  });
}

void Frm_results::Update_capture_folder_Remote() {
  // A drive that cannot be told leaves the display as it was, without a word.
  const std::optional<Drive_Info> drive = Drive_Of_Path(g_Export_Folder);
  if (!drive) return;
  switch (drive->type) {
    case Drive_Type::Removable:
      Print_Wrapped(*Pict_remote_, "Removable");
      break;
    case Drive_Type::Fixed:
      Print_Wrapped(*Pict_remote_, "Local");
      break;
    case Drive_Type::Network:
      Print_Wrapped(*Pict_remote_, drive->share_name);
      break;
    default:
      break;
  }
}

void Frm_results::Pict_export_folder_Click() {
  Trapped("Pict_export_folder_Click of Form Frm_results", [&] {
    const std::optional<std::string> chosen =
        Browse_Folder_Dialog("Select the result export folder", g_Export_Folder);
    if (chosen && !chosen->empty()) {
      g_Export_Folder = *chosen;
      Write_Ini(Section, "export_folder", g_Export_Folder, g_Ini_File);
      Load_Export_Folder();
    }
    Update_capture_folder_Remote();
  });
}

void Frm_results::Load_Export_format() {
  Trapped("Load_Export_format of Form Frm_results", [&] {
    // A format that names neither button (the file edited by hand) counts as CSV.
    const int32_t element = Read_Ini_Number(Section, "expformat", g_Ini_File, 1, 1, 2);
    QRadioButton* option = Opt_exp_format_[element];
    if (!option->isChecked()) {
      option->setChecked(true);
      Opt_exp_format_Click(element);
    }
  });
}

void Frm_results::Opt_exp_format_Click(int index) {
  Trapped("Opt_exp_format_Click of Form Frm_results", [&] {
    Write_Ini(Section, "expformat", std::to_string(index), g_Ini_File);
    Set_Focus();
  });
}

bool Frm_results::Check_Export_Folder() {
  if (FolderExists(g_Export_Folder)) return true;
  MsgBox("Result export folder not found!");
  return false;
}

// ---- The export.

void Frm_results::Cmd_export_Click() {
  Always_Trapped("Cmd_export_Click of Form Frm_results", [&] {
    if (Alt_Down()) {
      m_Alt_Export_Name_ =
          InputBox("Give alternative export file name", "Enter filename", "Heat" + Heat())
              .value_or(std::string());
    }
    if (!Check_Export_Folder()) return;
    if (!lane_all_heats_array_Dimensioned()) return;
    if (Opt_exp_format_[1]->isChecked()) Export_CSV_file();
    if (Opt_exp_format_[2]->isChecked()) Export_New_XML_File();
  });
}

void Frm_results::Export_CSV_file() {
  Trapped_Answering(
      "Export_CSV_file of Form Frm_results",
      [&] {
        if (!FolderExists(g_Export_Folder)) {
          MsgBox("Can't find export folder!");
          return;
        }
        std::vector<Result_Row> rows = Row_Texts();
        if (rows.empty()) {
          MsgBox("Nothing to export!");
          return;
        }
        const std::string alternative = m_Alt_Export_Name_;
        m_Alt_Export_Name_.clear();
        const auto path = Csv_Export_Path(g_Export_Folder, Heat(), alternative);
        g_Last_Export_File = path.string();
        if (Is_Write_Protected(path)) {
          MsgBox("A write-protected file already exists!");
          return;
        }
        // The program's event name follows the recording exported, so the print jobs that
        // follow are titled with its event.
        if (Recording_Open()) g_Event_Name = g_Video_File->Event_name();
        Export_Facts facts = Recording_Facts(std::move(rows), Heat());
        facts.event_name = g_Event_Name;
        facts.computer_name = Get_Computer_Name();
        // The whole file is made first and then put in place: a failed write leaves the earlier
        // file whole and reports no success.
        const std::string bytes = Utf8_To_Cp1252(Result_Csv_Text(facts));
        if (const int err = Replace_Folder_Entry(path.string(), bytes)) {
          if (Vb_Error_From_Errno(err) == vberr::Path_File_Access_Error)
            Raise(vberr::Path_File_Access_Error);
          MsgBox(Write_Failure_Text(path.string(), err));
          return;
        }
        Show_Export_Mess();
      },
      [](const VbError& error) {
        // A folder that cannot be written into is the operator's to mend: said in words.
        if (error.number() != vberr::Path_File_Access_Error) return false;
        MsgBox("Check export folder, getting error: " + error.description());
        return true;
      });
}

void Frm_results::Export_New_XML_File() {
  Trapped("Export_New_XML_File of Form Frm_results", [&] {
    // The document is filled from the open recording's header: with none open there is no
    // heat to write, which the operator is told as the semicolon-separated export tells it.
    if (!Recording_Open()) {
      MsgBox("Nothing to export!");
      return;
    }
    Class_Zevarine_result_XML document;
    // The recording's name as it is now, should another program have renamed it.
    const std::string recording = g_Video_File ? Recording_Path_Now(*g_Video_File) : std::string();
    const auto path = Xml_Export_Path(g_Export_Folder, Heat_number_from_Filename(recording));
    g_Last_Export_File = path.string();
    Export_Facts facts = Recording_Facts(Row_Texts(), Heat());
    Course_Facts course;
    course.comment = "XML file containing Zevarine result data for course race. Produced by : " +
                     g_Product_Title + " " + g_Version + " Compiled at : " + Build_Date;
    course.file_name = g_Last_Export_File;
    course.backoffice_host = g_Computer_Name;
    if (g_Video_File) {
      facts.event_name = g_Video_File->Event_name();
      course.capture_host = g_Video_File->Computer_name();
      course.heat_id = g_Video_File->heat_id(1);
      course.heat_comment = g_Video_File->Heat_comment(1);
    }
    if (g_Viewer_window) course.start_label = g_Viewer_window->Text("Label_start_time");
    Fill_Course_Document(document, facts, course);
    // The document reports a failed save itself; only a saved file is announced.
    if (document.Serialize()) Show_Export_Mess();
  });
}

void Frm_results::Show_Export_Mess() {
  Text_export_mess_->setPlainText(
      QString::fromStdString("Exported results to file:\r\n" + g_Last_Export_File));
  Frm_export_mess_->setVisible(true);
  Frm_export_mess_->raise();
  Cmd_result_export_OK_->setFocus();
}

void Frm_results::Cmd_result_export_OK_Click() { Frm_export_mess_->setVisible(false); }

}  // namespace zv
