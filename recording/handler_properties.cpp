// cls_VideoFile_handler: the facts of the open recording that the header keeps (file and frame
// facts, the capturing computer, overlay flags, goal line, lanes), the display members and the
// legacy extra-data fields.
#include <cstring>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "header/cls_xml_header.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/le_bytes.h"

namespace zv {

namespace {

// Byte offsets of 32-bit fields in the legacy DV extra data.
constexpr size_t Extra_Capture_Stamp = 12;
// These are byte positions, not word indexes: the capture time takes bytes 24 to 27 of the extra
// data, and the frame time takes bytes 32 to 35.
constexpr size_t Extra_Capture_Mill = 24;
constexpr size_t Extra_Frame_Time = 32;

// The offset is not checked here. A 32-bit read needs it to be at most 188 in the 192-byte array,
// and the largest one used is 32.
int32_t Extra_I32(const std::array<uint8_t, 192>& extra, size_t offset) {
  return Get_I32(extra.data() + offset);
}

}  // namespace

// ---- Header persistence.

void cls_VideoFile_handler::Header_Read_In(Header_Layout layout) {
  // The layout is stored with the name of the file it was read from. Header_Kept_In compares that
  // name with m_File_Name, so a layout left from one recording stops counting once the handler
  // names another.
  m_Header_Read_In = layout;
  if (layout == Header_Layout::None) {
    m_Header_Read_From.clear();
  } else {
    m_Header_Read_From = m_File_Name;
  }
}

// What was really read wins over the suffix: after Read_QV3_Headers succeeds on a file named
// clip.avi, the answer is QV3_Record for as long as that name stays current. The suffix decides
// only when nothing was read or the name has changed.
cls_VideoFile_handler::Header_Layout cls_VideoFile_handler::Header_Kept_In() const {
  if (m_Header_Read_In != Header_Layout::None && m_Header_Read_From == m_File_Name) {
    return m_Header_Read_In;
  }
  const std::string suffix = File_Suffix(m_File_Name);
  if (suffix == "qv1" || suffix == "qv2") return Header_Layout::QVK1_Record;
  if (Is_QV3_Suffix(suffix)) return Header_Layout::QV3_Record;
  // Only these two spellings match, so a suffix of "Avi" falls through to None.
  if (suffix == "avi" || suffix == "AVI") return Header_Layout::AVI_Chunk;
  return Header_Layout::None;
}

// This is more than a query: it refreshes m_file_suffix from the current name, and rotated,
// Timestamp_long and Timestamp_formatted choose their branch by that member.
bool cls_VideoFile_handler::Has_XML_header() {
  m_file_suffix = File_Suffix(m_File_Name);
  switch (Header_Kept_In()) {
    case Header_Layout::QV3_Record:
    case Header_Layout::QVK1_Record:
      return true;
    case Header_Layout::AVI_Chunk:
      // For an AVI the layout alone proves nothing, since it may come from the suffix; a positive
      // chunk position is needed as well.
      return m_QVXM_Pos > 0;
    case Header_Layout::None:
      break;
  }
  return false;
}

// ---- The file and its frames.

int32_t cls_VideoFile_handler::File_size() const {
  // The result is 32-bit, so it can only express lengths up to 2147483647 bytes. QV3_Properties
  // takes the length as a double instead.
  return CLng(static_cast<double>(Get_File_Size(m_File_Name)));
}

int32_t cls_VideoFile_handler::QV3_Num_Frames() { return Header().Frames_no(); }

// The product is 32-bit because it can outgrow the 16-bit frame count: 20000 frames make 40000
// fields.
int32_t cls_VideoFile_handler::QV3_Num_fields() { return 2 * int32_t{Header().Frames_no()}; }

// The rate is fixed at 25 frames a second, whatever Running_Fps stored. CInt rounds to the nearest
// whole number, so 62 frames (2.48) give 2 and 63 frames (2.52) give 3.
int16_t cls_VideoFile_handler::Seconds() { return CInt(Header().Frames_no() / 25.0); }

bool cls_VideoFile_handler::RGB_Rotated() { return Header().RGB_Rotated(); }

// The texts below are only shown, printed and exported: a header that does not hold one has it
// empty, for every step alike.
std::string cls_VideoFile_handler::Creation_date() {
  return Text_Or_Empty([&] { return Header().Creation_date(); });
}

// This setter does not call Write_XML_Header, whereas Event_name and Stream_rotated do so after
// their change.
void cls_VideoFile_handler::Creation_date(const std::string& value) {
  Header().Creation_date(value);
}

std::string cls_VideoFile_handler::Last_Capture_time() {
  return Text_Or_Empty([&] { return Header().Last_Capture_time(); });
}

void cls_VideoFile_handler::Last_Capture_time(const std::string& value) {
  Header().Last_Capture_time(value);
}

// The rate is kept as decimal text, and QV3_Properties shows that text unchanged as the measured
// fps.
void cls_VideoFile_handler::Running_Fps(int16_t fps) { Header().RGB_fps(std::to_string(fps)); }

void cls_VideoFile_handler::Golfing(bool value) { Header().Golfing(value); }

// ---- The capturing computer and program.

std::string cls_VideoFile_handler::Computer_name() { return Header().Comp_Name(); }
// These getters do not go through Text_Or_Empty, so an error raised while reading the header
// reaches the caller.
std::string cls_VideoFile_handler::Computer_CPUInfo() { return Header().Comp_CPUInfo(); }
std::string cls_VideoFile_handler::OS_version() { return Header().OS_version(); }
std::string cls_VideoFile_handler::OS_bitness() { return Header().Comp_OSbitness(); }
std::string cls_VideoFile_handler::CPU_bitness() { return Header().Comp_CPUbitness(); }
std::string cls_VideoFile_handler::Capture_Info() { return Header().Comp_CaptureInfo(); }

void cls_VideoFile_handler::Capture_Info(const std::string& value) {
  Header().Comp_CaptureInfo(value);
}

std::string cls_VideoFile_handler::Phidget_serial() { return Header().Phidget_serial(); }
std::string cls_VideoFile_handler::Program_ID() { return Header().prog_id(); }
std::string cls_VideoFile_handler::Program_Major() { return Header().Prog_Major(); }
std::string cls_VideoFile_handler::Program_Minor() { return Header().Prog_Minor(); }
std::string cls_VideoFile_handler::Program_Revision() { return Header().Prog_Revision(); }

// ---- Rotation of the streams.

bool cls_VideoFile_handler::rotated() const {
  // The answer comes from a member flag, not from the header that Stream_rotated asks, and for
  // "avi" the flag is not consulted.
  if (m_file_suffix == "avi") return false;
  return m_Legacy_Stream1_Rotated;
}

void cls_VideoFile_handler::rotated(bool value) { Stream_rotated(1, value); }

bool cls_VideoFile_handler::Stream_rotated(int16_t stream) {
  return Header().Stream_rotated(stream);
}

void cls_VideoFile_handler::Stream_rotated(int16_t stream, bool value) {
  Header().Stream_rotated(stream, value);
  // The write must follow the change, as it is what carries the new flag beyond the document in
  // memory.
  Write_XML_Header();
}

// ---- Overlay flags, goal line, lanes.

bool cls_VideoFile_handler::Lanes_flipped() { return Header().Lanes_flipped(); }
void cls_VideoFile_handler::Lanes_flipped(bool value) { Header().Lanes_flipped(value); }
bool cls_VideoFile_handler::Lanes_reversed() { return Header().Lanes_reversed(); }
void cls_VideoFile_handler::Lanes_reversed(bool value) { Header().Lanes_reversed(value); }
bool cls_VideoFile_handler::Lanes_Visible() { return Header().Lanes_Visible(); }
void cls_VideoFile_handler::Lanes_Visible(bool value) { Header().Lanes_Visible(value); }

std::string cls_VideoFile_handler::Event_name() {
  return Text_Or_Empty([&] { return Header().Event_name(); });
}

void cls_VideoFile_handler::Event_name(const std::string& value) {
  Header().Event_name(value);
  Write_XML_Header();
}

void cls_VideoFile_handler::Get_Goalline(int16_t& x1, int16_t& y1, int16_t& x2, int16_t& y2) {
  Header().Get_Goalline(x1, y1, x2, y2);
}

void cls_VideoFile_handler::Set_Goal_Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Header().Set_Goalline(x1, y1, x2, y2);
}

void cls_VideoFile_handler::Num_Lanes(int16_t value) { Header().Num_Lanes(value); }

int16_t cls_VideoFile_handler::Start_lane() { return Header().Start_lane(); }

bool cls_VideoFile_handler::Start_Lane_Zero() { return Header().Start_lane() == 0; }

void cls_VideoFile_handler::Start_Lane_Zero(bool value) {
  // Clearing the flag stores lane 1 whatever was there before, so a start lane of 3 also becomes
  // 1.
  Header().Start_lane(value ? int16_t{0} : int16_t{1});
}

// ---- The frame and field on display.

int16_t cls_VideoFile_handler::Field_To_Show() const {
  return CInt(static_cast<double>(m_Field_In_Frame));
}

int32_t cls_VideoFile_handler::Capture_mill_time() const {
  // This reads the legacy bytes whatever the suffix is, while Timestamp_long picks its source by
  // suffix.
  return Extra_I32(DV_Extra_Data, Extra_Capture_Mill);
}

int32_t cls_VideoFile_handler::Frame_time() const {
  return Extra_I32(DV_Extra_Data, Extra_Frame_Time);
}

std::string cls_VideoFile_handler::Timestamp_string() const {
  // The leading line break lets the text be appended directly to other lines.
  return "\r\nDV frame timestamp = " +
         std::to_string(Extra_I32(DV_Extra_Data, Extra_Capture_Stamp));
}

// The two older formats take the stamp from bytes 12 to 15 of the extra data, and .qv3 takes it
// from the current sample. Any other suffix gives 0, which a caller cannot tell from a real stamp
// of zero.
int32_t cls_VideoFile_handler::Timestamp_long() const {
  if (m_file_suffix == "qv1" || m_file_suffix == "qv2") {
    return Extra_I32(DV_Extra_Data, Extra_Capture_Stamp);
  }
  if (Is_QV3_Suffix(m_file_suffix)) return m_Sample.Capture_Mill;
  return 0;
}

std::optional<std::string> cls_VideoFile_handler::Timestamp_formatted() const {
  // For a .qv3 the frame read last is the one the viewer shows, so its capture time is the one
  // worth formatting (the capture-side record holds the frame being written, if any).
  if (m_file_suffix == "qv1" || m_file_suffix == "qv2" || Is_QV3_Suffix(m_file_suffix)) {
    // The suffixes accepted here are the ones Timestamp_long handles, so its fallback 0 is never
    // formatted as a time; other files give an empty optional.
    return Display_Mill_Time(Timestamp_long(), false);
  }
  return std::nullopt;
}

bool cls_VideoFile_handler::has_Base_Time() const {
  // A base time of zero or below counts as not set.
  return Trapped("has_Base_Time of Class Module cls_AVI_handler", [&] { return m_Base_Time > 0; });
}

}  // namespace zv
