// The commands that change the facts the open recording's header keeps (event name, heat id,
// number of lanes, the two start times of heat 1), and the program's own event name.
//
// Every header command refuses before it asks anything when no recording is open, the
// recording is read-only or its file is gone, or its header lacks the element the command sets;
// it takes Cancel as "change nothing", refuses a value the header area has no room for, and
// writes the header once. A value the file does not take all the same (a failed write) is taken
// out of the header document again: a document that keeps it would make every later write of
// the recording, a taken time included, fail the same way. The header is written and read back
// through the recording's open file, so a recording renamed or moved meanwhile by another
// program gets the change where it is now. Once a value is stored, what the windows show of it
// (the time frame, the results window's heading, and so the next export) is what the file
// holds.
#include <QWidget>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "core/error_trap.h"
#include "core/formatting.h"
#include "core/general_date.h"
#include "core/globals.h"
#include "core/settings.h"
#include "core/ui/window_registry.h"
#include "header/cls_xml_header.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/vb_error.h"
#include "recording/open_file_path.h"
#include "recording/qv3_container.h"
#include "recording/video_file.h"
#include "results/frm_results.h"
#include "shell/frm_kanot_2.h"
#include "viewer/time_taking.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

// The local start "Set Local heat start" stores: 10:46:33.000.
constexpr int32_t Fixed_Local_Start = 38793000;

// Whether a header command may change the open recording; tells the operator why not.
bool Header_Writable() {
  if (!g_Video_File || !g_Video_File->File_open()) {
    MsgBox("No file open!", vbOKOnly);
    return false;
  }
  if (Recording_Read_Only(*g_Video_File)) {
    MsgBox("File is read-only!", vbOKOnly);
    return false;
  }
  return !Recording_Gone_Said(*g_Video_File);
}

// Whether the open recording's header has the element a command sets: `set` stores a value
// into it, here in a copy of the header. Says so when it has not.
bool Header_Has(const std::string& what, const std::function<void(Cls_XML_header&)>& set) {
  Cls_XML_header scratch;
  scratch.XML_string(g_Video_File->Header().XML_string());
  VbError error(0);
  if (Caught([&] { set(scratch); }, &error) || error.number() != vberr::Object_Variable_Not_Set) {
    return true;
  }
  MsgBox(
      "The header of this recording has no " + what + ", so it cannot be set. Nothing was changed.",
      vbOKOnly + vbExclamation);
  return false;
}

// The header is stored in Windows-1252: a character outside it would come back as "?".
bool Header_Can_Hold(const std::string& text) {
  if (Cp1252_To_Utf8(Utf8_To_Cp1252(text)) == text) return true;
  MsgBox(
      "The recording's header cannot hold all characters of \"" + text + "\"! Nothing was changed.",
      vbOKOnly + vbExclamation);
  return false;
}

// Every result of heat 1 and its start correction at the widest a later write can make them:
// a header filled to the brim by a name would have no room for the next time taken, and that
// result would be lost.
void Widest_Results(Cls_XML_header& header) {
  constexpr int32_t widest = INT32_MIN;
  Caught([&] { header.Heat_Correction_mill(1, widest); });
  for (int16_t lane = 0; lane <= 15; ++lane) {
    Caught([&] { header.Heat_result(1, lane, widest); });
    Caught([&] { header.Heat_Click_time(1, lane, widest); });
    Caught([&] { header.Heat_Goal_Field(1, lane, INT16_MIN); });
  }
}

// The size in bytes of the header text as the header write would store it with `value` set by
// `set`: the document's text with the change made and the write's own stamps, with room kept
// for the heat's results.
size_t Header_Bytes_With(const std::function<void(Cls_XML_header&, const std::string&)>& set,
                         const std::string& value) {
  Cls_XML_header scratch;
  scratch.XML_string(g_Video_File->Header().XML_string());
  set(scratch, value);
  Widest_Results(scratch);
  Caught([&] {
    scratch.Update_Time(Now_General_Date_Time_Text());
    scratch.Update_Program(g_Product_Title);
  });
  return Utf8_To_Cp1252(scratch.XML_string()).size();
}

// Whether the recording's header area has room for the header with `value` as the `what`;
// tells the operator the longest it can take when it has not.
bool Header_Has_Room(const std::string& what, const std::string& value,
                     const std::function<void(Cls_XML_header&, const std::string&)>& set) {
  const auto area = static_cast<size_t>(qv3::XML_Area_Size);
  if (!g_Video_File->Header_In_QV3_Record() || Header_Bytes_With(set, value) <= area) {
    return true;
  }
  // Measured with a value of one character: an empty element is written in its short form
  // (<x/>), which is shorter than the pair of tags any value needs.
  const size_t others = Header_Bytes_With(set, "x") - 1;
  const size_t room = others < area ? area - others : 0;
  const size_t length = Utf8_To_Cp1252(value).size();
  const size_t with_value = Header_Bytes_With(set, value);
  const size_t written = with_value > others ? with_value - others : 0;
  const std::string counted =
      written == length ? std::string()
                        : " (" + std::to_string(written) +
                              " as the header writes it: characters such as & < > take several)";
  MsgBox("The " + what + " is " + std::to_string(length) + " characters long" + counted +
             "; in this recording's header it can be at most " + std::to_string(room) +
             " characters long. Nothing was changed.",
         vbOKOnly + vbExclamation);
  return false;
}

// Makes the change in the header document and writes the header into the recording. When the
// file does not hold the document afterwards, the document becomes what the file holds (what
// it was before, when the file cannot be read).
void Store_In_Header(const std::function<void(Cls_XML_header&)>& change) {
  cls_VideoFile_handler& file = *g_Video_File;
  Cls_XML_header& header = file.Header();
  const std::string before = header.XML_string();
  try {
    change(header);
  } catch (...) {
    header.XML_string(before);
    throw;
  }
  file.Write_XML_Header();
  // Only a .qv3 keeps its header in the record read here.
  if (!file.Header_In_QV3_Record()) return;
  const std::optional<std::string> in_file = file.Header_Text_In_File();
  if (in_file && *in_file == Utf8_To_Cp1252(header.XML_string())) return;
  header.XML_string(in_file ? Cp1252_To_Utf8(*in_file) : before);
}

// A time of day as hh:mm:ss.
std::string Clock_Text(int32_t mill) {
  const int64_t seconds = (static_cast<int64_t>(mill) % 86400000 + 86400000) % 86400000 / 1000;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return text;
}

// A whole number of lanes, 1 to 16, as typed; nothing for any other answer.
std::optional<int16_t> Lane_Number(const std::string& answer) {
  const size_t first = answer.find_first_not_of(' ');
  const size_t last = answer.find_last_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  const std::string digits = answer.substr(first, last - first + 1);
  if (digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  const int lanes = std::stoi(digits);
  if (lanes < 1 || lanes > 16) return std::nullopt;
  return static_cast<int16_t>(lanes);
}

void Set_Event_Name(Cls_XML_header& header, const std::string& name) { header.Event_name(name); }
void Set_Heat_ID(Cls_XML_header& header, const std::string& id) { header.heat_id(1, id); }

// The results window, when it is in use: a marathon recording has none.
Frm_results* Results_In_Use() {
  if (g_Marathon_File) return nullptr;
  return dynamic_cast<Frm_results*>(Loaded_Window(Frm_results::Form_Name));
}

// The heat id as the header now holds it, wherever the window shows it: the time frame and the
// results window, whose label the CSV export takes it from.
void Show_Heat_ID(Frm_kanot_2& window) {
  const std::string heat = g_Video_File->heat_id(1);
  window.Set_text("Label_heatID", heat);
  window.Control("Label_heatID")
      ->setToolTip(QString::fromStdString(Recording_Path_Now(*g_Video_File)));
  if (Frm_results* results = Results_In_Use()) results->Set_heat(heat);
}

// The local heat start as the header now holds it: the time frame (which the XML export takes
// it from) and the start-correction frame.
void Show_Local_Start(Frm_kanot_2& window) {
  const int32_t start = g_Video_File->Start_local_Mill_Time(1);
  window.Set_text("Label_start_time", " " + Clock_Text(start));
  if (Frm_results* results = Results_In_Use()) {
    results->orig_Start_Local_Time(start);
    results->Display_Original_Start_Time();
    results->Display_Corrected_Start_Time();
  }
}

// The event name commands differ only in their prompt.
void Ask_Event_Name(Frm_kanot_2& window, const std::string& prompt) {
  if (!Header_Writable()) return;
  if (!Header_Has("event name", [](Cls_XML_header& h) { Set_Event_Name(h, {}); })) return;
  const std::optional<std::string> answer = InputBox(prompt);
  if (!answer || !Header_Can_Hold(*answer)) return;
  if (!Header_Has_Room("event name", *answer, Set_Event_Name)) return;
  Store_In_Header([&](Cls_XML_header& header) { Set_Event_Name(header, *answer); });
  if (!g_Marathon_File) window.Set_Captions();
}

}  // namespace

void Frm_kanot_2::item_set_event_Click() {
  Trapped("item_set_event_Click of Form frm_kanot_2", [this] { Ask_Event_Name(*this, "Event"); });
}

void Frm_kanot_2::item_set_event_name_Click() {
  Trapped("item_set_event_name_Click of Form frm_kanot_2",
          [this] { Ask_Event_Name(*this, "Event name?"); });
}

void Frm_kanot_2::item_update_event_Click() {
  Trapped("item_update_event_Click of Form frm_kanot_2",
          [this] { Ask_Event_Name(*this, "Give event name"); });
}

void Frm_kanot_2::item_set_heat_id_Click() {
  Trapped("item_set_heat_id_Click of Form frm_kanot_2", [this] {
    if (!Header_Writable()) return;
    if (!Header_Has("heat ID of heat 1", [](Cls_XML_header& h) { Set_Heat_ID(h, {}); })) return;
    const std::optional<std::string> answer = InputBox("Give Heat ID!");
    if (!answer || !Header_Can_Hold(*answer)) return;
    if (!Header_Has_Room("heat ID", *answer, Set_Heat_ID)) return;
    Store_In_Header([&](Cls_XML_header& header) { Set_Heat_ID(header, *answer); });
    Show_Heat_ID(*this);
  });
}

void Frm_kanot_2::item_set_lanenums_Click() {
  Trapped("item_set_lanenums_Click of Form frm_kanot_2", [] {
    if (!Header_Writable()) return;
    if (!Header_Has("number of lanes", [](Cls_XML_header& h) { h.Num_Lanes(1); })) return;
    const std::optional<std::string> answer = InputBox("Lane numbers");
    if (!answer) return;
    const std::optional<int16_t> lanes = Lane_Number(*answer);
    if (!lanes) {
      MsgBox("The number of lanes is a whole number from 1 to 16!", vbOKOnly + vbExclamation);
      return;
    }
    Store_In_Header([&](Cls_XML_header& header) { header.Num_Lanes(*lanes); });
  });
}

void Frm_kanot_2::item_heat_start_Click() {
  Trapped("item_heat_start_Click of Form frm_kanot_2", [] {
    if (!Header_Writable()) return;
    if (!Header_Has("heat start of heat 1", [](Cls_XML_header& h) { h.Start_PC_mill(1, 0); })) {
      return;
    }
    // Only a legacy recording carries a heat start of its own; copying the 0 that every other
    // one gives would move the time of every field.
    const int32_t old_start = g_Video_File->Old_HeatStart();
    if (old_start == 0) {
      MsgBox("This recording carries no earlier heat start. The heat start stays as it is.",
             vbOKOnly + vbInformation);
      return;
    }
    Store_In_Header([&](Cls_XML_header& header) { header.Start_PC_mill(1, old_start); });
    // The time of the field on screen counts from this start.
    Slider_play_Scroll();
  });
}

void Frm_kanot_2::itemLocalheatstart_Click() {
  Trapped("itemLocalheatstart_Click of Form Frm_kanot_2", [this] {
    if (!Header_Writable()) return;
    if (!Header_Has("local heat start of heat 1",
                    [](Cls_XML_header& h) { h.Start_local_mill(1, 0); })) {
      return;
    }
    // A start written elsewhere may not be a number: it is replaced like any other, after asking.
    int32_t stored = 0;
    const bool a_time = Caught([&] { stored = g_Video_File->Header().Start_local_mill(1); });
    if (!a_time || (stored != 0 && stored != Fixed_Local_Start)) {
      const std::string now = a_time ? Clock_Text(stored) : std::string("(not a time)");
      const std::string question =
          "Replace the local heat start " + now + " with " + Clock_Text(Fixed_Local_Start) + "?";
      if (MsgBox(question, vbOKCancel + vbQuestion + vbDefaultButton2) != vbOK) return;
    }
    Store_In_Header([](Cls_XML_header& header) { header.Start_local_mill(1, Fixed_Local_Start); });
    Show_Local_Start(*this);
  });
}

void Frm_kanot_2::item_ange_match_Click() { Enter_Event_name(); }

void Frm_kanot_2::Enter_Event_name() {
  Trapped("item_ange_match_Click of Form frm_kanot_2", [&] {
    const std::optional<std::string> answer =
        InputBox("Enter event name!", "Zevarine event name", g_Event_Name);
    if (!answer) return;
    g_Event_Name = *answer;
    Write_Ini("Canoe", "event_name", g_Event_Name, g_Ini_File);
    Update_Form_Caption();
  });
}

void Frm_kanot_2::Set_Camera_Counters_High() {
  m_Camera_Counter_1 = 99;
  m_Camera_Counter_2 = 99;
}

}  // namespace zv
