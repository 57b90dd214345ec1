// Time taking: Attach_Time, the lane-mark hit test and the lane popup's commands.
#include "viewer/time_taking.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <memory>

#include "core/error_trap.h"
#include "header/cls_xml_header.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/open_refusal.h"
#include "recording/qv3_container.h"
#include "recording/video_file.h"
#include "viewer/heat_places.h"
#include "viewer/recording_open.h"
#include "viewer/viewer.h"

namespace zv {

namespace {

// A header document of a header text read from a file (Windows-1252 bytes); nothing when
// there is no text or it does not parse.
std::unique_ptr<Cls_XML_header> Header_Of(const std::optional<std::string>& text) {
  if (!text) return nullptr;
  auto header = std::make_unique<Cls_XML_header>();
  const bool read = Caught([&] { header->XML_string(Cp1252_To_Utf8(*text)); });
  if (!read || !header->Parse_OK()) return nullptr;
  return header;
}

// The header document as the file of that name holds it now, read through a descriptor of its
// own; nothing when the file or its header cannot be read.
std::unique_ptr<Cls_XML_header> Header_In_File(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::optional<std::string> text;
  Caught([&] { text = Read_QV3_Header_Record(fd).xml; });
  ::close(fd);
  return Header_Of(text);
}

// The header document as the open recording's file holds it now, read through the handler's
// own descriptor: the file written, wherever it has been moved meanwhile.
std::unique_ptr<Cls_XML_header> Header_In_File(const cls_VideoFile_handler& file) {
  return Header_Of(file.Header_Text_In_File());
}

std::optional<LaneResult> Lane_Record_Of(const std::unique_ptr<Cls_XML_header>& header,
                                         int16_t lane) {
  if (!header) return std::nullopt;
  std::optional<LaneResult> record;
  Caught([&] {
    LaneResult r;
    r.Lane = lane;
    r.Time = header->Heat_result(1, lane);
    r.ClickTime = header->Heat_Click_time(1, lane);
    r.GoalField = CInt(static_cast<double>(header->Heat_Goal_Field(1, lane)));
    record = r;
  });
  return record;
}

std::optional<int32_t> Start_Correction_Of(const std::unique_ptr<Cls_XML_header>& header) {
  if (!header) return std::nullopt;
  std::optional<int32_t> correction;
  Caught([&] { correction = header->Heat_Correction_mill(1); });
  return correction;
}

std::optional<std::string> Top_Delimiter_Of(const std::unique_ptr<Cls_XML_header>& header) {
  if (!header) return std::nullopt;
  std::optional<std::string> text;
  Caught([&] { text = header->Hdr_spare1(); });
  return text;
}

bool Same_Record(const LaneResult& a, const LaneResult& b) {
  return a.Time == b.Time && a.ClickTime == b.ClickTime && a.GoalField == b.GoalField;
}

// After a write that did not reach the file: the lane's record in the header document and in
// the by-lane array become what the file holds (what the lane held before, when the file
// cannot be read at all), so the reload that follows shows what is stored.
void Put_Back_From_File(cls_VideoFile_handler& file, int16_t lane, const LaneResult& before) {
  LaneResult stored = Lane_Record_In_File(file, lane).value_or(before);
  file.Heat_result(1, lane, stored.Time);
  file.Heat_Clicktime(1, lane, stored.ClickTime);
  file.Heat_Goalfield(1, lane, stored.GoalField);
  if (stored.Time == 0) stored.Time = Time_None;
  stored.Lane = lane;
  Lane_All_Heats_Array[static_cast<size_t>(lane)] = stored;
}

// The open heat's lanes as its header gives them: `first` (start_lane) and the `count`
// (num_lanes) after it; nothing when either cannot be read.
struct Heat_Lanes {
  int32_t first = 0;
  int32_t count = 0;
};

std::optional<Heat_Lanes> Heat_Lanes_Of(cls_VideoFile_handler& file) {
  std::optional<Heat_Lanes> lanes;
  Caught([&] { lanes = Heat_Lanes{file.Start_lane(), file.Lane_count()}; });
  return lanes;
}

// The heat's lane count can be wrong, so a lane outside it stays timeable: the operator says
// so, and Cancel (the default, for a key pressed by mistake) stores nothing.
bool Outside_Lane_Confirmed(cls_VideoFile_handler& file, int16_t lane) {
  const Heat_Lanes lanes = Heat_Lanes_Of(file).value_or(Heat_Lanes{});
  const int32_t last = lanes.first + lanes.count - 1;
  std::string lanes_text;
  if (lanes.count == 1) {
    lanes_text = "lane " + std::to_string(lanes.first);
  } else {
    lanes_text = std::to_string(lanes.first) + " to " + std::to_string(last);
  }
  const std::string text = "Lane " + std::to_string(lane) + " is not one of this heat's lanes (" +
                           lanes_text + "). Store a result for lane " + std::to_string(lane) +
                           " all the same?";
  return MsgBox(text, vbOKCancel + vbQuestion + vbDefaultButton2) == vbOK;
}

void Attach_Time_Body(int16_t Lane, int32_t Heat_result, bool plus_time,
                      const std::function<void()>& on_confirmed) {
  cls_VideoFile_handler* file = g_Video_File.get();
  if (!file || !file->File_open()) return;
  if (Recording_Read_Only(*file)) {
    MsgBox("File is read-only!", vbOKOnly);
    return;
  }
  if (Recording_Gone_Said(*file)) return;
  if (!Lane_Has_Record(Lane)) {
    MsgBox("The recording keeps results for lanes 0 to 15 only. Nothing was stored for lane " +
               std::to_string(Lane) + ".",
           vbOKOnly + vbExclamation);
    return;
  }
  // All sixteen records are written back with this lane's, so all sixteen must read whole
  // first: a load that stopped halfway would write the lanes after it back as no time.
  if (const std::string unreadable = Lane_Records_Problem(*file); !unreadable.empty()) {
    MsgBox(file->File_name() + "\r\n" + unreadable +
               "\r\nThe results this recording holds cannot be read, so nothing was stored for "
               "lane " +
               std::to_string(Lane) + ".",
           vbOKOnly + vbExclamation);
    return;
  }
  // Clearing adds no row; anything else for a lane the heat does not have is asked first, so
  // a stray key (F10 reaches the menu bar on many desktops) stores nothing unasked.
  if (Heat_result != Time_None && !Lane_Of_Heat(Lane) && !Outside_Lane_Confirmed(*file, Lane)) {
    return;
  }
  if (Heat_result < Time_DSQ && !Field_Timed_Or_Said("lane " + std::to_string(Lane))) return;
  // The sixteen records are taken from the recording first, so that a key changes its own lane
  // only, whatever the array held (a marathon recording ranks nothing, and a recording opened by
  // the marathon windows did not load it).
  if (!Load_All_Heats_Array_from_File(1)) return;
  LaneResult& r = Lane_All_Heats_Array[static_cast<size_t>(Lane)];
  if (r.Time != 0 && r.Time != Time_None) {
    if (MsgBox("Override existing result?", vbOKCancel) == vbCancel) return;
  }
  if (on_confirmed) on_confirmed();
  const LaneResult before = r;
  r.Time = CLng(static_cast<double>(m_Current_Time_Mill) + (plus_time ? 10 : 0));
  r.ClickTime = Get_Time_Mill();
  if (Heat_result < Time_DSQ) {
    r.GoalField = CInt(g_Viewer_window->Text("Lbl_frameno"));
  } else {
    r.Time = Heat_result;
    r.GoalField = 0;
  }
  const LaneResult wanted = r;
  // A time beside one far before it (a damaged record's) would leave a gap the results cannot
  // count; nothing is stored, and the operator is told which time stands in the way.
  std::array<int32_t, 16> times{};
  for (size_t n = 0; n < times.size(); ++n) times[n] = Lane_All_Heats_Array[n].Time;
  if (const int16_t apart = Lane_Of_Time_Too_Far_Ahead(times); apart >= 0) {
    r = before;
    MsgBox(file->File_name() + "\r\n" +
               Out_Of_Range("The time of lane " + std::to_string(apart) + " (heat_time_mill)") +
               "\r\nThe results cannot rank a time for lane " + std::to_string(Lane) +
               " beside it, so nothing was stored for lane " + std::to_string(Lane) + ".",
           vbOKOnly + vbExclamation);
    return;
  }

  Update_File_from_Array();
  // The file is asked, not the write: a write can fail (and be reported) inside the header
  // write.
  const std::optional<LaneResult> in_file = Lane_Record_In_File(*file, Lane);
  const bool stored = in_file && Same_Record(*in_file, wanted);
  if (!stored) {
    QVK_Error_Handler("The result of lane " + std::to_string(Lane) +
                          " could not be stored in the recording " + file->File_name(),
                      in_file ? vberr::Path_File_Access_Error : vberr::File_Not_Found, 0,
                      "Attach_Time of Form frm_kanot_2",
                      "p_Active_Result = 1Lane = " + std::to_string(Lane));
    Put_Back_From_File(*file, Lane, before);
  }

  // The reload redraws the overlay and the field itself; drawing both again here would show
  // the same picture a millisecond later.
  Complete_Result_Array();
  // The delta time counts from the first finisher: only a real time stored moves it.
  if (stored && Heat_result < Time_DSQ && m_Timed_Boats == 1) Lbl_delta_time_Click();
  SliderPlay_Focus();
  Slider_play_Scroll();
}

void Attach_Time_Confirmed(int16_t Lane, int32_t Heat_result, bool plus_time,
                           const std::function<void()>& on_confirmed) {
  if (!g_Viewer_window) return;
  Trapped_With_Extra(
      "Attach_Time of Form frm_kanot_2",
      [&] { Attach_Time_Body(Lane, Heat_result, plus_time, on_confirmed); },
      [Lane] { return "p_Active_Result = 1Lane = " + std::to_string(Lane); });
}

}  // namespace

bool Lane_Has_Record(int16_t lane) {
  return lane >= 0 && static_cast<size_t>(lane) < Lane_All_Heats_Array.size();
}

bool Lane_Of_Heat(int16_t lane) {
  if (!g_Video_File || !g_Video_File->File_open()) return false;
  const std::optional<Heat_Lanes> lanes = Heat_Lanes_Of(*g_Video_File);
  // A header whose lanes cannot be read tells no lane apart from another, and neither does a
  // heat whose lane count was never set (a new header's 0): its keys are the only way to time.
  if (!lanes || lanes->count < 1) return true;
  return lane >= lanes->first && lane < lanes->first + lanes->count;
}

bool Recording_Read_Only(cls_VideoFile_handler& file) {
  return file.Read_only() || file.File_Write_Bits_Clear();
}

bool Recording_Gone_Said(cls_VideoFile_handler& file) {
  if (!file.File_Removed()) return false;
  MsgBox(Recording_Gone_Text(file, "stored in it"), vbOKOnly + vbExclamation);
  return true;
}

std::string Recording_Gone_Text(const cls_VideoFile_handler& file,
                                const std::string& nothing_done) {
  return "The recording " + file.Last_Known_Path() +
         " was moved to another disk or removed while it was open. Nothing was " + nothing_done +
         "; open it again from where it is now.";
}

std::string Past_End_Text(int32_t from, int32_t to, int32_t ends) {
  const std::string where =
      " past the end of the recording: its file ends after field " + Frame_Number_Text(ends) + ".";
  if (from == to) return "Field " + Frame_Number_Text(from) + " lies" + where;
  return "Fields " + Frame_Number_Text(from) + " to " + Frame_Number_Text(to) + " lie" + where;
}

bool Field_Timed_Or_Said(const std::string& taken_for) {
  if (m_Current_Field_Timed) return true;
  const std::string field = g_Viewer_window ? g_Viewer_window->Text("Lbl_frameno") : std::string();
  if (m_Current_Field_Past_End && g_Video_File && g_Viewer_window) {
    const int32_t shown = g_Viewer_window->Slider_value();
    MsgBox(Past_End_Text(shown, shown, g_Video_File->Last_Whole_Field()) +
               " No time was taken for " + taken_for + ".",
           vbOKOnly + vbExclamation);
    return false;
  }
  MsgBox("Field " + field + " is damaged: its capture time cannot be read. No time was taken for " +
             taken_for + "; take it on a field next to it.",
         vbOKOnly + vbExclamation);
  return false;
}

std::optional<LaneResult> Lane_Record_In_File(const std::string& path, int16_t lane) {
  return Lane_Record_Of(Header_In_File(path), lane);
}

std::optional<LaneResult> Lane_Record_In_File(const cls_VideoFile_handler& file, int16_t lane) {
  return Lane_Record_Of(Header_In_File(file), lane);
}

std::optional<int32_t> Start_Correction_In_File(const std::string& path) {
  return Start_Correction_Of(Header_In_File(path));
}

std::optional<int32_t> Start_Correction_In_File(const cls_VideoFile_handler& file) {
  return Start_Correction_Of(Header_In_File(file));
}

std::optional<std::string> Top_Delimiter_In_File(const std::string& path) {
  return Top_Delimiter_Of(Header_In_File(path));
}

std::optional<std::string> Top_Delimiter_In_File(const cls_VideoFile_handler& file) {
  return Top_Delimiter_Of(Header_In_File(file));
}

void Attach_Time(int16_t Lane, int32_t Heat_result, bool plus_time) {
  Attach_Time_Confirmed(Lane, Heat_result, plus_time, {});
}

std::optional<int16_t> Lane_Of_Key(int KeyCode) {
  if (KeyCode >= 48 && KeyCode <= 57) return static_cast<int16_t>(KeyCode - 48);
  if (KeyCode >= 96 && KeyCode <= 105) return static_cast<int16_t>(KeyCode - 96);
  if (KeyCode >= 121 && KeyCode <= 123) return static_cast<int16_t>(KeyCode - 111);
  return std::nullopt;
}

void Check_within_lanes(float x, float y) {
  Trapped("Check_within_lanes of Form Frm_kanot", [&] {
    g_Current_Lane = -1;
    for (const Cls_lane& lane : g_Lanes) {
      if (lane.Within(x, y)) {
        g_Current_Lane = lane.Lane_number();
        return;
      }
    }
  });
}

namespace {

// The popup's items act on the lane whose mark opened it; without one they do nothing.
void Attach_To_Popup_Lane(int32_t Heat_result, bool plus_time) {
  if (g_Popup_Lane >= 0) Attach_Time(g_Popup_Lane, Heat_result, plus_time);
}

}  // namespace

void item_set_time_Click() { Attach_To_Popup_Lane(0, false); }
void item_set_time_plus_Click() { Attach_To_Popup_Lane(0, true); }
void item_set_did_not_finish_Click() { Attach_To_Popup_Lane(Time_DNF, false); }
void item_set_did_not_start_Click() { Attach_To_Popup_Lane(Time_DNS, false); }
void item_set_disq_Click() { Attach_To_Popup_Lane(Time_DSQ, false); }

void item_clear_lane_Click() {
  if (g_Popup_Lane < 0) return;
  // The lane marks lose their times only once the lane's clearing is confirmed.
  Attach_Time_Confirmed(g_Popup_Lane, Time_None, false, [] { Clear_Lane_Objects(); });
}

}  // namespace zv
