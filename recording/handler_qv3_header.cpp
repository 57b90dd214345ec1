// cls_VideoFile_handler: the .qv3 header record (read and write) and the slot positions.
#include "core/error_trap.h"
#include "core/trace.h"
#include "header/cls_xml_header.h"
#include "platform/encoding.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/qv3_container.h"

namespace zv {

bool cls_VideoFile_handler::Read_QV3_Headers() {
  return Trapped("Read_QV3_Headers of Class Module cls_VideoFile_handler", [&] {
    // Whatever happens below, the document never keeps the previous recording's header.
    m_XML_Header.reset();
    Header_Read_In(Header_Layout::None);
    if (m_Fd < 0) Raise(vberr::Bad_File_Name_Or_Number);
    const QV3_Header_Fields fields = Read_QV3_Header_Record(m_Fd);
    Trace("*Read_QV3_Headers ", fields.magic, " xml length = ", fields.xml_length,
          fields.end_marker);
    Header().XML_string(Cp1252_To_Utf8(fields.xml));
    Header_Read_In(Header_Layout::QV3_Record);
    m_Slot_Base = qv3::Slot_Base_Position;
    return true;
  });
}

void cls_VideoFile_handler::Read_RGB_Headers() {
  m_XML_Header.reset();
  Header_Read_In(Header_Layout::None);
  if (m_Fd < 0) Raise(vberr::Bad_File_Name_Or_Number);
  const QV3_Header_Fields fields = Read_QV3_Header_Record(m_Fd);
  m_Slot_Base = qv3::Slot_Base_Position;
  Header().XML_string(Cp1252_To_Utf8(fields.xml));
  Header_Read_In(Header_Layout::QV3_Record);
}

void cls_VideoFile_handler::Write_QV3_header() {
  if (m_Fd < 0) Raise(vberr::Bad_File_Name_Or_Number);
  // The record is built whole before anything is written: a text that does not fit leaves the
  // file as it was.
  const std::vector<uint8_t> record =
      Build_QV3_Header_Record(Utf8_To_Cp1252(Header().XML_string()));
  Write_QV3_Header_Record(m_Fd, record);
}

int32_t cls_VideoFile_handler::RGB_video_adress(int16_t frame_Num) const {
  return Slot_Position(m_Slot_Base, frame_Num, m_Sample_Size);
}

}  // namespace zv
