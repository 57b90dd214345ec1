// The results window's older result writers: the heat result document and the comma-separated
// ".lif" file. Nothing calls them; they keep the export's rules all the same: names from
// outside stay one file in the export folder, the file is made whole before it replaces the
// old one, and only a saved file is announced.
#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/globals.h"
#include "core/system_info.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/vb_error.h"
#include "recording/open_file_path.h"
#include "recording/video_file.h"
#include "results/export_globals.h"
#include "results/frm_results.h"
#include "results/older_result_writers.h"
#include "viewer/viewer.h"

namespace zv {

void Frm_results::Export_XML_file() {
  Trapped("Export_XML_file of Form Frm_results", [&] {
    const std::string recording = g_Video_File ? Recording_Path_Now(*g_Video_File) : std::string();
    const auto path = Xml_Export_Path(g_Export_Folder, Heat_number_from_Filename(recording));
    g_Last_Export_File = path.string();
    Heat_Result_Facts facts;
    if (g_Video_File) {
      facts.event_name = g_Video_File->Event_name();
      facts.capture_time = g_Video_File->Capture_mill_time();
    }
    facts.heat = Heat();
    facts.computer_name = Get_Computer_Name();
    facts.rows = Row_Texts();
    if (const int err = Replace_Folder_Entry(path.string(), Heat_Result_Xml_Bytes(facts))) {
      MsgBox(Write_Failure_Text(path.string(), err));
      return;
    }
    Show_Export_Mess();
  });
}

void Frm_results::Export_LIF_file() {
  Trapped("Export_LIF_file of Form Frm_results", [&] {
    if (!FolderExists(g_Export_Folder)) {
      MsgBox("Can't find export folder!");
      return;
    }
    const std::vector<Result_Row> rows = Row_Texts();
    if (rows.empty()) {
      MsgBox("Nothing to export!");
      return;
    }
    const std::string alternative = m_Alt_Export_Name_;
    m_Alt_Export_Name_.clear();
    const auto path = Lif_Export_Path(g_Export_Folder, Heat(), alternative);
    g_Last_Export_File = path.string();
    if (Is_Write_Protected(path)) {
      MsgBox("A write-protected file already exists!");
      return;
    }
    if (g_Video_File && g_Video_File->File_open()) g_Event_Name = g_Video_File->Event_name();
    const std::string bytes = Utf8_To_Cp1252(Result_Lif_Text(Heat(), rows));
    if (const int err = Replace_Folder_Entry(path.string(), bytes)) {
      MsgBox(Write_Failure_Text(path.string(), err));
      return;
    }
    Show_Export_Mess();
  });
}

}  // namespace zv
