// cls_VideoFile_handler: construction, destruction and the file numbers.
#include <unistd.h>

#include <bitset>

#include "core/error_trap.h"
#include "core/trace.h"
#include "header/cls_xml_header.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"

namespace zv {

namespace {
// File numbers in use, program-wide, as the run-time library kept them.
std::bitset<512>& Numbers_In_Use() {
  // Slot 0 is not handed out, because a file number of 0 means that no file is open.
  static std::bitset<512> in_use;
  return in_use;
}
}  // namespace

cls_VideoFile_handler::cls_VideoFile_handler() {
  Caught([&] {
    Trace("* cls_VideoFile_Handler Initialize***, M_index = ", M_index);
    // The turned surface has the sides swapped, 576 by 720, since drawing a rotated field refuses
    // any other shape.
    obj_DIB_Rotate_Source.Create(720, 576);
    obj_DIB_Rotate_Source.ID_string("obj_DIB_Rotate_Source");
    obj_DIB_Rotate_Target.Create(576, 720);
    obj_DIB_Rotate_Target.ID_string("obj_DIB_Rotate_Target");
    for (int i = 1; i <= 3; ++i) {
      obj_DIB_Deint_target[i - 1].Create(720, 576);
      obj_DIB_Deint_target[i - 1].ID_string("obj_DIB_Deint_target " + std::to_string(i));
      obj_DIB_Deint_source[i - 1].Create(720, 576);
      obj_DIB_Deint_source[i - 1].ID_string("obj_DIB_Deint_source " + std::to_string(i));
    }
    m_RGB_Codec = "Intel";
    // Compress_Frame_Body offers the encoder two bytes less than this, 999999.
    m_JPEG_Buffer.assign(1000001, 0);
    Trace("* cls_VideoFile_Handler Initialize***, end ");
  });
}

cls_VideoFile_handler::~cls_VideoFile_handler() {
  Caught([&] {
    Trace("*cls_AVI_handler Terminate***, M_index = ", M_index, " M_ID = ", M_ID);
    // Closing first lets Close_File write the counts of appended frames into the header, which
    // needs the descriptor still open.
    if (m_File_Num > 0) Close_File();
    Trace("*cls_AVI_handler Terminate, end ");
  });
  Release_File();
}

// Gives the lowest free number from 1 to 511, so with 1 and 3 taken the next is 2.
int16_t cls_VideoFile_handler::Take_File_Number() {
  auto& in_use = Numbers_In_Use();
  for (size_t n = 1; n < in_use.size(); ++n) {
    if (!in_use[n]) {
      in_use[n] = true;
      return static_cast<int16_t>(n);
    }
  }
  Raise(67);  // too many files
}

void cls_VideoFile_handler::Release_File_Number(int16_t number) {
  if (number > 0 && static_cast<size_t>(number) < Numbers_In_Use().size()) {
    Numbers_In_Use()[static_cast<size_t>(number)] = false;
  }
}

// Can be called repeatedly: the descriptor becomes -1 and the number 0, which Release_File_Number
// ignores. It writes no header, so appended frames are counted only through Close_File.
void cls_VideoFile_handler::Release_File() noexcept {
  if (m_Fd >= 0) ::close(m_Fd);
  m_Fd = -1;
  m_Last_Found_Path.clear();
  Release_File_Number(m_File_Num);
  m_File_Num = 0;
}

// Makes an empty document on demand, so callers need no null test. The reference dangles once
// m_XML_Header is reset or replaced, as opening a file or Create_QV3_header does.
Cls_XML_header& cls_VideoFile_handler::Header() {
  if (!m_XML_Header) m_XML_Header = std::make_unique<Cls_XML_header>();
  return *m_XML_Header;
}

}  // namespace zv
