// cls_VideoFile_handler: the header fields of the sibling dog-racing product. Nothing in this
// program reads or writes them; they are kept so that a recording of that product keeps its
// meaning when this handler touches its header.
#include <cstring>
#include <string>

#include "core/error_trap.h"
#include "header/cls_xml_header.h"
#include "platform/vb_convert.h"
#include "recording/cls_videofile_handler.h"
#include "recording/le_bytes.h"

namespace zv {
namespace {

// Reads and sets the Bren fields, nearly all by a plain call to the header document. Two values
// come from elsewhere: Bren_Camera reads the DV_Extra_Data record alone, and
// Bren_Goal_compensation weighs that record against the header text. Some getters run inside
// Trapped under a label made of the member's name and this text; the others call the header
// directly. The setters change the header document and do not call Write_XML_Header.
constexpr const char* kClass = " of Class Module cls_AVI_handler";

// Offsets of the legacy DV extra data record.
constexpr size_t Extra_Camera = 170;
// Multi_TimeStamp reads the same two bytes through a literal 172, so the two places must change
// together.
constexpr size_t Extra_Goal_Compensation = 172;

// The offset is not checked. A 16-bit value takes two bytes of the 192, so 190 is the last offset
// that fits.
int16_t Extra_I16(const std::array<uint8_t, 192>& record, size_t offset) {
  return Get_I16(record.data() + offset);
}

}  // namespace

int32_t cls_VideoFile_handler::Bren_heat_start_local() {
  return Header().Bren_heat_start_Local_mill();
}
void cls_VideoFile_handler::Bren_heat_start_local(int32_t mill) {
  Header().Bren_heat_start_Local_mill(mill);
}

std::string cls_VideoFile_handler::Bren_start_DateTime() { return Header().Bren_start_DateTime(); }
void cls_VideoFile_handler::Bren_start_DateTime(const std::string& value) {
  Header().Bren_start_DateTime(value);
}

int32_t cls_VideoFile_handler::Bren_start_HDMI_events() {
  return Header().Bren_start_HDMI_events();
}
void cls_VideoFile_handler::Bren_start_HDMI_events(int32_t events) {
  Header().Bren_start_HDMI_events(events);
}

int32_t cls_VideoFile_handler::Bren_start_PC_mill() {
  // The conversion to a number stands inside the lambda with the read, so an error from either
  // arises within Trapped. The std::string is needed because two character pointers cannot be
  // joined with a plus sign.
  return Trapped(std::string("Bren_start_PC_mill") + kClass,
                 [&] { return CLng(Header().Bren_heat_start_PC_mill()); });
}
void cls_VideoFile_handler::Bren_start_PC_mill(int32_t mill) {
  // This header field is set as text: 61500 goes in as "61500", and the getter turns the text back
  // into a number.
  Header().Bren_heat_start_PC_mill(std::to_string(mill));
}

std::string cls_VideoFile_handler::Bren_box_delay() {
  return Trapped(std::string("Bren_Box_delay") + kClass, [&] { return Header().Bren_box_delay(); });
}
void cls_VideoFile_handler::Bren_box_delay(const std::string& delay) {
  Header().Bren_box_delay(delay);
}

std::string cls_VideoFile_handler::Compensated_Goal(int16_t extra_compensation,
                                                    const std::string& header_text) {
  // Compared as a number, so "0" and "000" both count as zero. The text is converted on every
  // call, before extra_compensation is looked at, so a conversion error leaves the method even
  // when the extra value is 0.
  const bool header_zero = CDbl(header_text) == 0;
  // The header wins unless it is zero: 35 with "0" gives "35", but 35 with "12" gives "12". An
  // extra value of 0 or below is ignored, so -5 with "0" gives "0".
  if (extra_compensation > 0 && header_zero) return std::to_string(extra_compensation);
  return header_text;
}

std::string cls_VideoFile_handler::Bren_Goal_compensation() {
  return Trapped(std::string("Bren_Goal_compensation") + kClass, [&] {
    // Any record value above 0 can be used here, while Multi_TimeStamp applies only those below
    // 500: with a zero header text, 600 is returned here but not subtracted there.
    return Compensated_Goal(Extra_I16(DV_Extra_Data, Extra_Goal_Compensation),
                            Header().Goal_Compensation());
  });
}
void cls_VideoFile_handler::Bren_Goal_compensation(const std::string& comp) {
  // Only the header text changes, not the record. If the header then holds "0", the getter still
  // answers with the record's value when that is above 0.
  Header().Goal_Compensation(comp);
}

std::string cls_VideoFile_handler::Bren_Split_compensation() {
  // The split text has no fallback to the record; the header's text is returned unchanged, even
  // when it is zero.
  return Header().Split_Compensation();
}
void cls_VideoFile_handler::Bren_Split_compensation(const std::string& comp) {
  Header().Split_Compensation(comp);
}

bool cls_VideoFile_handler::Bren_dead_heat(int16_t box) { return Header().Bren_dead_heat(box); }
void cls_VideoFile_handler::Bren_dead_heat(int16_t box, bool dead_heat) {
  Header().Bren_dead_heat(box, dead_heat);
}

int32_t cls_VideoFile_handler::Bren_Heat_Click_Time(int16_t box) {
  return Trapped(std::string("Bren_Heat_Click_Time") + kClass,
                 [&] { return Header().Bren_Heat_Click_Time(box); });
}
void cls_VideoFile_handler::Bren_Heat_Click_Time(int16_t box, int32_t tick) {
  Header().Bren_Heat_Click_Time(box, tick);
}

int32_t cls_VideoFile_handler::Bren_Heat_time(int16_t box, bool Split) {
  return Trapped(std::string("Bren_Heat_time") + kClass,
                 [&] { return Header().Bren_Heat_time(box, Split); });
}
void cls_VideoFile_handler::Bren_Heat_time(int16_t box, bool Split, int32_t time) {
  // The time must be set with the same Split value it is later read with, or the getter asks for
  // the other one.
  Header().Bren_Heat_time(box, Split, time);
}

int16_t cls_VideoFile_handler::Bren_heat_frame(int16_t box) {
  return Trapped(std::string("Bren_heat_frame") + kClass,
                 [&] { return Header().Bren_heat_frame(box); });
}
void cls_VideoFile_handler::Bren_heat_frame(int16_t box, int16_t frame) {
  Header().Bren_heat_frame(box, frame);
}

int16_t cls_VideoFile_handler::Bren_split_frame(int16_t box) {
  // Called without Trapped, unlike Bren_heat_frame, so an error from the header goes straight to
  // the caller.
  return Header().Bren_split_frame(box);
}
void cls_VideoFile_handler::Bren_split_frame(int16_t box, int16_t frame) {
  Header().Bren_split_frame(box, frame);
}

std::string cls_VideoFile_handler::Bren_Dog_name(int16_t box) {
  return Header().Bren_Dog_name(box);
}
void cls_VideoFile_handler::Bren_Dog_name(int16_t box, const std::string& name) {
  Header().Bren_Dog_name(box, name);
}

std::string cls_VideoFile_handler::Bren_event() { return Header().Bren_event(); }
void cls_VideoFile_handler::Bren_event(const std::string& value) { Header().Bren_event(value); }

std::string cls_VideoFile_handler::Bren_Heat_ID() { return Header().Bren_Heat_ID(); }
void cls_VideoFile_handler::Bren_Heat_ID(const std::string& value) { Header().Bren_Heat_ID(value); }

std::string cls_VideoFile_handler::Bren_Heat_Name() { return Header().Bren_Heat_Name(); }
void cls_VideoFile_handler::Bren_Heat_Name(const std::string& value) {
  Header().Bren_Heat_Name(value);
}

std::string cls_VideoFile_handler::Bren_Heat_Length() { return Header().Bren_Heat_Length(); }
// The length stays text in both directions; nothing here checks that it is a number.
void cls_VideoFile_handler::Bren_Heat_Length(const std::string& value) {
  Header().Bren_Heat_Length(value);
}

void cls_VideoFile_handler::Bren_split_firewire_ID(const std::string& id) {
  Header().Bren_split_firewire_ID(id);
}
void cls_VideoFile_handler::Bren_goal_firewire_ID(const std::string& id) {
  Header().Bren_goal_firewire_ID(id);
}

void cls_VideoFile_handler::Phidget_serial(const std::string& serial) {
  Header().Phidget_serial(serial);
}

std::string cls_VideoFile_handler::Bren_Goal_Finish() { return Header().Bren_Goal_Finish(); }
void cls_VideoFile_handler::Bren_Goal_Finish(const std::string& value) {
  Header().Bren_Goal_Finish(value);
}

std::string cls_VideoFile_handler::Bren_Goal_Split() { return Header().Bren_Goal_Split(); }
void cls_VideoFile_handler::Bren_Goal_Split(const std::string& value) {
  Header().Bren_Goal_Split(value);
}

int16_t cls_VideoFile_handler::Bren_Camera() const {
  // Reads bytes 170 and 171, just before the goal compensation. The header is not involved, so no
  // setter here changes the result.
  return Extra_I16(DV_Extra_Data, Extra_Camera);
}

}  // namespace zv
