// cls_VideoFile_handler: the comment inside the legacy DV extra-data record and writing that
// record back into its frame, the golf header items and the trimmed range of a legacy recording.
#include <algorithm>
#include <cstring>

#include "core/error_trap.h"
#include "core/formatting.h"
#include "header/cls_xml_header.h"
#include "platform/encoding.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/file_io.h"

namespace zv {

namespace {
constexpr size_t Comment_Offset = 82;
constexpr size_t Comment_Size = 80;
// The last two bytes of the record are read but never written back.
constexpr size_t Rewritten_Size = 190;
}  // namespace

std::string cls_VideoFile_handler::Read_Comment() const {
  const uint8_t* c = DV_Extra_Data.data() + Comment_Offset;
  const size_t n = static_cast<size_t>(std::find(c, c + Comment_Size, uint8_t{0}) - c);
  return Cp1252_To_Utf8(std::string_view(reinterpret_cast<const char*>(c), n));
}

void cls_VideoFile_handler::Write_comment(const std::string& text) {
  const std::string bytes = Utf8_To_Cp1252(text).substr(0, Comment_Size);
  if (!bytes.empty()) {
    uint8_t* c = DV_Extra_Data.data() + Comment_Offset;
    std::memset(c, 0, Comment_Size);
    std::memcpy(c, bytes.data(), bytes.size());
  }
  Rewrite_DV_Extra_data();
}

void cls_VideoFile_handler::Rewrite_DV_Extra_data() {
  // Only where the record was found in the frame read last: anywhere else it would land on
  // picture data.
  if (m_Fd < 0 || m_Frame_In_Store == 0 || m_DV_extra_pos <= 0) {
    Raise(vberr::Subscript_Out_Of_Range, "No extra data in the frame in store");
  }
  if (m_Read_only) Raise(vberr::Permission_Denied);
  const int64_t at = m_Frame_Pos - 1 + m_DV_extra_pos;
  if (at < 0 || at + int64_t{Rewritten_Size} > File_Length(m_Fd)) {
    Raise(vberr::Subscript_Out_Of_Range, "Corrupt file, (extra data beyond the end of the file)");
  }
  Pwrite_Full(m_Fd, DV_Extra_Data.data(), Rewritten_Size, at);
}

int16_t cls_VideoFile_handler::Impact_field() { return Header().Impact_field(); }
int16_t cls_VideoFile_handler::Top_field() { return Header().Top_field(); }

int16_t cls_VideoFile_handler::Trimmed_Start() const {
  std::string lower = m_file_suffix;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower == "avi" ? int16_t{1} : m_Legacy_Start_Field;
}

bool cls_VideoFile_handler::Has_DV_Header() const {
  return m_file_suffix == "sdv" || m_file_suffix == "qv1" || m_file_suffix == "qv2" ||
         m_PKA_Pos[5] >= 1;
}

void cls_VideoFile_handler::Calculate_Number_of_Fields() {
  Read_Stream_Info();
  // From the frame count every time, so a second call gives the same count as the first.
  m_Num_Fields = CLng(2.0 * m_Num_Frames - m_Legacy_Start_Field);
}

void cls_VideoFile_handler::Set_Start_frame() {
  Header().Selection_start(1, m_Displayed_Field);
  Write_XML_Header();
  Calculate_Number_of_Fields();
}

void cls_VideoFile_handler::Set_End_frame() {
  Header().Selection_end(1, m_Displayed_Field);
  Write_XML_Header();
  Calculate_Number_of_Fields();
}

void cls_VideoFile_handler::Clear_Start_Frame() {
  Header().Selection_start(1, 0);
  Write_XML_Header();
  Calculate_Number_of_Fields();
}

void cls_VideoFile_handler::Clear_End_Frame() {
  Header().Selection_end(1, 0);
  Write_XML_Header();
  Calculate_Number_of_Fields();
}

void cls_VideoFile_handler::Clear_in_Store() {
  m_Frame_In_Store = 0;
  m_Last_Decoded = {0, 0, 0};
  m_Decoded_Frame = 0;
}

}  // namespace zv
