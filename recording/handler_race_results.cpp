// cls_VideoFile_handler: the race data a recording carries in its header — lanes, goal line,
// heats with their starts and start correction, and each lane's result. Every member forwards
// to the header document; the persisting ones then write the header into the file, so a change
// the operator made is on the disk when the member returns.
#include "core/error_trap.h"
#include "header/cls_xml_header.h"
#include "platform/clock.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"

namespace zv {

// Passes race data between callers and the header document, which Header() hands out by reference,
// so a setter changes the shared document itself. Lane_count, Fix_Goal_Line, Update_Heat_ID,
// Set_Multi_Start, Clear_Multi_Start and Heat_Start_Correction call Write_XML_Header after their
// change; the other setters do not call it. Some getters answer 0 while m_File_Name is empty. Some
// pairs, such as Heat_time and Heat_result, reach the same header field under two names.
std::string cls_VideoFile_handler::Zevarine_Marathon_Class_Name(int16_t Class) {
  return Header().Zevarine_Marathon_Class_Name(Class);
}

void cls_VideoFile_handler::Zevarine_Marathon_Class_Name(int16_t Class, const std::string& name) {
  Header().Zevarine_Marathon_Class_Name(Class, name);
}

std::string cls_VideoFile_handler::Zevarine_Marathon_Class_Start(int16_t Class) {
  return Header().Zevarine_Marathon_Class_Start(Class);
}

void cls_VideoFile_handler::Zevarine_Marathon_Class_Start(int16_t Class, const std::string& start) {
  Header().Zevarine_Marathon_Class_Start(Class, start);
}

// ---- Lanes and goal line.

int16_t cls_VideoFile_handler::Lane_count() { return Header().Num_Lanes(); }

void cls_VideoFile_handler::Lane_count(int16_t lanes) {
  // The new count must be in the header before the write; the other way round would save the old
  // count.
  Header().Num_Lanes(lanes);
  Write_XML_Header();
}

void cls_VideoFile_handler::File_Lane_Pos(int16_t lane, int32_t x, int32_t y) {
  Header().Lane_pos(lane, x, y);
}

int16_t cls_VideoFile_handler::LaneX(int16_t lane) {
  // File_Lane_Pos takes 32-bit positions but this getter returns 16 bits, so a stored 40000 has no
  // value it could return.
  return CInt(static_cast<double>(Header().Lane_pos_X(lane)));
}

int16_t cls_VideoFile_handler::LaneY(int16_t lane) {
  return CInt(static_cast<double>(Header().Lane_pos_Y(lane)));
}

void cls_VideoFile_handler::xSet_Time(int16_t /*lane*/, int32_t /*time*/) {}

void cls_VideoFile_handler::Fix_Goal_Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Header().Set_Goalline(x1, y1, x2, y2);
  Write_XML_Header();
}

// ---- Heats.

std::string cls_VideoFile_handler::heat_id(int16_t heat) {
  // The blank is dropped from a local copy, so the header keeps it. Only a text of exactly one
  // blank is emptied; two blanks come back as they are.
  std::string id = Header().heat_id(heat);
  // One blank stands for no heat id; it must not print as an id.
  if (id == " ") id.clear();
  return id;
}

// Changes the header document only. Update_Heat_ID makes the same change and then writes the
// header.
void cls_VideoFile_handler::heat_id(int16_t heat, const std::string& id) {
  Header().heat_id(heat, id);
}

void cls_VideoFile_handler::Update_Heat_ID(int16_t heat, const std::string& id) {
  Header().heat_id(heat, id);
  Write_XML_Header();
}

// Only exported: a heat without a comment has an empty one.
std::string cls_VideoFile_handler::Heat_comment(int16_t heat) {
  // The read is passed as a lambda so that it runs inside Text_Or_Empty; read beforehand, an error
  // would be out of that helper's reach.
  return Text_Or_Empty([&] { return Header().Heat_comment(heat); });
}

void cls_VideoFile_handler::Heat_comment(int16_t heat, const std::string& comment) {
  Header().Heat_comment(heat, comment);
}

void cls_VideoFile_handler::Start_local_mill(int16_t heat, int32_t mill) {
  Header().Start_local_mill(heat, mill);
}

void cls_VideoFile_handler::Start_PC_mill(int16_t heat, int32_t mill) {
  Header().Start_PC_mill(heat, mill);
}

int32_t cls_VideoFile_handler::Start_local_Mill_Time(int16_t heat) {
  // Without a file name the answer is 0 and the header is not asked. Clear_Multi_Start stores 0
  // too, so a caller cannot tell a cleared start from no file.
  if (m_File_Name.empty()) return 0;
  return Header().Start_local_mill(heat);
}

int32_t cls_VideoFile_handler::Start_PC_Mill_time(int16_t heat) {
  if (m_File_Name.empty()) return 0;
  return Header().Start_PC_mill(heat);
}

// Sets the same header field as Start_PC_mill, and without the file name check its getter makes.
void cls_VideoFile_handler::Start_PC_Mill_time(int16_t heat, int32_t mill) {
  Header().Start_PC_mill(heat, mill);
}

int32_t cls_VideoFile_handler::Start_HDMI_events(int16_t heat) {
  return Header().Start_HDMI_events(heat);
}

void cls_VideoFile_handler::Start_HDMI_events(int16_t heat, int32_t events) {
  Header().Start_HDMI_events(heat, events);
}

void cls_VideoFile_handler::Set_Multi_Start(int16_t heat) {
  Cls_XML_header& hdr = Header();
  // The two clocks are read one right after the other so that both values describe the same start;
  // work put between them would add to their difference.
  hdr.Start_local_mill(heat, Local_Time_Mill());
  hdr.Start_PC_mill(heat, Get_Time_Mill());
  Write_XML_Header();
}

void cls_VideoFile_handler::Clear_Multi_Start(int16_t heat) {
  Cls_XML_header& hdr = Header();
  // Both start times go back to 0 before the single write. The heat's HDMI events, correction and
  // results are not touched.
  hdr.Start_local_mill(heat, 0);
  hdr.Start_PC_mill(heat, 0);
  Write_XML_Header();
}

void cls_VideoFile_handler::Clear_Heats() {
  Cls_XML_header& hdr = Header();
  const int16_t heats = hdr.heats_num();
  // Heats count from 1, so a count of 0 clears nothing. The counter is 32 bits wide because a
  // 16-bit one could never pass a count of 32767, and the loop would not end.
  for (int32_t heat = 1; heat <= heats; ++heat) hdr.Start_local_mill(static_cast<int16_t>(heat), 0);
}

int32_t cls_VideoFile_handler::Heat_Start_Correction(int16_t heat) {
  // A correction that is missing or no 32-bit number (only a header written elsewhere holds
  // one) is no correction.
  try {
    return Header().Heat_Correction_mill(heat);
  } catch (const VbError&) {
    // Only a VbError is taken as no correction; an exception of another type still reaches the
    // caller.
    return 0;
  }
}

void cls_VideoFile_handler::Heat_Start_Correction(int16_t heat, int32_t mill) {
  Header().Heat_Correction_mill(heat, mill);
  Write_XML_Header();
}

// ---- Lane results.

int32_t cls_VideoFile_handler::Heat_result(int16_t heat, int16_t lane) {
  return Header().Heat_result(heat, lane);
}

void cls_VideoFile_handler::Heat_result(int16_t heat, int16_t lane, int32_t time) {
  Header().Heat_result(heat, lane, time);
}

int32_t cls_VideoFile_handler::Heat_Clicktime(int16_t heat, int16_t lane) {
  return Header().Heat_Click_time(heat, lane);
}

void cls_VideoFile_handler::Heat_Clicktime(int16_t heat, int16_t lane, int32_t tick) {
  Header().Heat_Click_time(heat, lane, tick);
}

int32_t cls_VideoFile_handler::Heat_Goalfield(int16_t heat, int16_t lane) {
  return Header().Heat_Goal_Field(heat, lane);
}

void cls_VideoFile_handler::Heat_Goalfield(int16_t heat, int16_t lane, int32_t field) {
  Header().Heat_Goal_Field(heat, lane, field);
}

int32_t cls_VideoFile_handler::Heat_time(int16_t heat, int16_t lane) {
  // Differs from Heat_result only in this check: with no file name it gives 0 without asking the
  // header.
  if (m_File_Name.empty()) return 0;
  return Header().Heat_result(heat, lane);
}

void cls_VideoFile_handler::Heat_time(int16_t heat, int16_t lane, int32_t time) {
  Header().Heat_result(heat, lane, time);
}

// ---- Capture facts.

std::string cls_VideoFile_handler::Capture_source() { return Header().Capture_source(); }

void cls_VideoFile_handler::Capture_source(const std::string& value) {
  Header().Capture_source(value);
}

std::string cls_VideoFile_handler::Capture_property() { return Header().Capture_property(); }

void cls_VideoFile_handler::Capture_property(const std::string& value) {
  Header().Capture_property(value);
}

// The sample size is handed over as text, unlike RGB_Sample_Size, which takes a number; a caller
// that wants to calculate with it must convert it first.
std::string cls_VideoFile_handler::Capture_sample_size() { return Header().Capture_sample_size(); }

void cls_VideoFile_handler::Capture_sample_size(const std::string& value) {
  Header().Capture_sample_size(value);
}

}  // namespace zv
