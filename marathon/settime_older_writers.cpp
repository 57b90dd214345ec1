// The set-time window's older writers, which no command reaches: a comma-separated line per time
// taken in marathon_results.csv, and the document of marathon_results.xml with an element per
// time taken. Both take the heat from the row last selected in the heat registration window.
#include <QLabel>
#include <QLineEdit>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>
#include <sstream>
#include <string>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/general_date.h"
#include "core/globals.h"
#include "core/ui/window_registry.h"
#include "marathon/form_zevarine_marathon.h"
#include "marathon/frm_zevarine_marathon_settime.h"
#include "marathon/heat_plan.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/native_path.h"
#include "platform/vb_error.h"
#include "recording/video_file.h"
#include "results/older_result_writers.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

constexpr const char* Root_Name = "Marathon_results";
// The line breaks and tabs between the entries are kept as they were written.
constexpr unsigned Load_Options =
    (pugi::parse_default | pugi::parse_comments | pugi::parse_ws_pcdata) & ~pugi::parse_eol;

std::string Place_Of(const char* procedure) {
  return std::string(procedure) + " of Form Frm_Zevarine_Marathon_settime";
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The heat ID and name of the row last selected in the heat registration window; empty when no
// row is selected or the window is not loaded.
struct Selected_Heat {
  std::string id;
  std::string name;
};

Selected_Heat Last_Selected_Heat() {
  auto* registration =
      dynamic_cast<Form_Zevarine_marathon*>(Loaded_Window("Form_Zevarine_marathon"));
  if (!registration) return {};
  const int row = registration->last_Selected_Heat;
  if (row < 1 || row > Form_Zevarine_marathon::Rows || !registration->Heat_Box(row)) return {};
  return {registration->Heat_Box(row)->text().toStdString(),
          registration->Name_Box(row) ? registration->Name_Box(row)->text().toStdString()
                                      : std::string()};
}

// A field of the comma-separated line: a comma would start a new field and a line break a new
// line, so they become "." and a blank, as in the other comma-separated result file.
std::string Csv_Field(std::string text) {
  for (char& c : text) {
    if (c == ',') c = '.';
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

std::string Recording_Path() { return g_Video_File ? g_Video_File->File_name() : std::string(); }

std::string Slider_Field() {
  return g_Viewer_window ? std::to_string(g_Viewer_window->Slider_value()) : std::string();
}

bool Read_Whole(const std::string& path, std::string& bytes) {
  std::ifstream in(Native_Path(path), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

void Frm_Zevarine_Marathon_settime::Append_CSV_Result() {
  Trapped(Place_Of("Append_CSV_Result"), [&] {
    const std::string competitor = Trimmed(Text_kanoe_num_->text().toStdString());
    if (competitor.empty()) {
      MsgBox("No competitor entered!");
      return;
    }
    if (!g_Video_File || !g_Video_File->File_open()) {
      MsgBox("No file open!");
      return;
    }
    const Selected_Heat heat = Last_Selected_Heat();
    const std::string fields[] = {
        heat.id,          heat.name,      competitor,   Label_elapsed_->text().toStdString(),
        Recording_Path(), Slider_Field(), Time_String()};
    std::string line = Csv_Field(fields[0]);
    for (size_t i = 1; i < std::size(fields); ++i) line += "," + Csv_Field(fields[i]);
    append_Marathon_result(line);
    if (g_Viewer_window && g_Viewer_window->Visible()) SliderPlay_Focus();
  });
}

void Frm_Zevarine_Marathon_settime::Initiate_Marathon_DOM() {
  Trapped(Place_Of("Initiate_Marathon_DOM"), [&] {
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_node root = doc->append_child(Root_Name);
    root.append_attribute("Event") = g_Event_Name.c_str();
    root.append_attribute("File_initiated_at") = Now_General_Date_Time_Text().c_str();
    root.append_attribute("Computer") = g_Computer_Name.c_str();
    root.append_child(pugi::node_comment)
        .set_value(
            (std::string("XML file containing Zevarine marathon results - ") + Zevarine_Web_Address)
                .c_str());
    m_Marathon_DOM = std::move(doc);
    Serialize_Marathon_DOM();
  });
}

void Frm_Zevarine_Marathon_settime::Add_Marathon_Result() {
  Trapped(Place_Of("Add_Marathon_Result"), [&] {
    if (!FileExists(g_Marathon_Results_XML_File)) {
      Initiate_Marathon_DOM();
    } else if (!m_Marathon_DOM) {
      // The file of an earlier run: its entries are taken up, never written over by a document
      // that lacks them. One that does not read stays as it is and takes no entry.
      auto doc = std::make_shared<pugi::xml_document>();
      std::string bytes;
      const bool read =
          Read_Whole(g_Marathon_Results_XML_File, bytes) &&
          doc->load_buffer(bytes.data(), bytes.size(), Load_Options, pugi::encoding_latin1) &&
          doc->child(Root_Name);
      if (!read) {
        Raise(vberr::Path_File_Access_Error,
              g_Marathon_Results_XML_File + " does not read as marathon results; it is kept");
      }
      m_Marathon_DOM = std::move(doc);
    }
    if (!m_Marathon_DOM || !m_Marathon_DOM->child(Root_Name)) Raise(vberr::Object_Variable_Not_Set);
    pugi::xml_node root = m_Marathon_DOM->child(Root_Name);
    const Selected_Heat heat = Last_Selected_Heat();
    root.append_child(pugi::node_pcdata).set_value("\r\n\t");
    pugi::xml_node result = root.append_child("Marathon_result");
    result.append_attribute("heat_ID") = heat.id.c_str();
    result.append_attribute("heat_name") = heat.name.c_str();
    result.append_attribute("participant_nbr") =
        Trimmed(Text_kanoe_num_->text().toStdString()).c_str();
    result.append_attribute("elapsed_time") = Label_elapsed_->text().toStdString().c_str();
    result.append_attribute("video_file") = Recording_Path().c_str();
    result.append_attribute("video_frame") = Slider_Field().c_str();
    result.append_attribute("set_time") = Time_String().c_str();
    Serialize_Marathon_DOM();
  });
}

void Frm_Zevarine_Marathon_settime::Serialize_Marathon_DOM() {
  Trapped(Place_Of("Serialize_Marathon_DOM"), [&] {
    if (!m_Marathon_DOM) Raise(vberr::Object_Variable_Not_Set);
    std::ostringstream out;
    m_Marathon_DOM->save(out, "", pugi::format_raw | pugi::format_no_declaration,
                         pugi::encoding_utf8);
    const std::string bytes = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n" +
                              To_Latin1_With_References(out.str()) + "\r\n";
    if (const int err =
            Replace_Whole_File(Native_Path(g_Marathon_Results_XML_File).string(), bytes)) {
      MsgBox(Write_Failure_Text(g_Marathon_Results_XML_File, err));
    }
  });
}

}  // namespace zv
