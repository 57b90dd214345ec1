// cls_VideoFile_handler: the trace points kept inside legacy DV frames, the header's trace
// channel settings, drawing objects and free texts, the XML dump, the cross-fade over the first
// frame, and the plain open and close of the handler's file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "header/cls_xml_header.h"
#include "kernels/binder.h"
#include "platform/app_data.h"
#include "platform/dynlib.h"
#include "platform/encoding.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/dv_dif.h"
#include "recording/file_io.h"
#include "recording/le_bytes.h"

namespace zv {

namespace {

constexpr char Trace_Marker[] = "QVTD";
constexpr int16_t Trace_Record_Number = 87;
constexpr size_t Trace_X_Offset = 8;
constexpr size_t Trace_Y_Offset = 48;
constexpr int16_t Trace_Channels = 10;
// The part of the frame searched for the marker.
constexpr size_t Trace_Search_Size = 100000;
constexpr char Dump_File_Name[] = "dumpxml.xml";

// Offset in the record of the point of field f (1, 2) and channel c (1 to 10) in the X or Y half.
size_t Point_Offset(size_t half, int32_t field, int16_t channel) {
  if (field < 1 || field > 2 || channel < 1 || channel > Trace_Channels) {
    Raise(vberr::Subscript_Out_Of_Range);
  }
  return half + 2 * static_cast<size_t>((channel - 1) * 2 + (field - 1));
}

int16_t Size16(int32_t value) { return CInt(static_cast<double>(value)); }

}  // namespace

// ---- Trace records.

uint8_t* cls_VideoFile_handler::Trace_Frame_Data() {
  uint8_t* data = nullptr;
  if (m_Frame_In_Store > 0 && m_Frame_Data) {
    // The frame data always lies in one of the two frame buffers; found there, it may be written.
    if (m_Frame_Data == m_Multi_Buffer.data()) {
      data = m_Multi_Buffer.data();
    } else if (m_Frame_Buffer.size() > 8 && m_Frame_Data == m_Frame_Buffer.data() + 8) {
      data = m_Frame_Buffer.data() + 8;
    }
  }
  if (!data || m_Frame_Data_Length < Trace_Record_Offset + Trace_Record_Size) {
    Raise(vberr::Subscript_Out_Of_Range, "No frame in store holds a trace record");
  }
  return data;
}

int16_t cls_VideoFile_handler::Trace_X(int16_t channel) const {
  return Get_I16(m_Trace_Current.data() + Point_Offset(Trace_X_Offset, m_Field_In_Frame, channel));
}

int16_t cls_VideoFile_handler::Trace_Y(int16_t channel) const {
  return Get_I16(m_Trace_Current.data() + Point_Offset(Trace_Y_Offset, m_Field_In_Frame, channel));
}

int32_t cls_VideoFile_handler::Trace_Color(int16_t channel) {
  int32_t color = 0;
  if (!Caught([&] { color = CLng(Header().Trace_Color(channel)); })) color = 0;
  return color;
}

void cls_VideoFile_handler::Trace_Color(int16_t channel, int32_t color) {
  Header().Trace_Color(channel, std::to_string(color));
  Write_XML_Header();
}

std::string cls_VideoFile_handler::Trace_Name(int16_t channel) {
  return Header().Trace_Name(channel);
}

void cls_VideoFile_handler::Trace_Name(int16_t channel, const std::string& name) {
  Header().Trace_Name(channel, name);
  Write_XML_Header();
}

bool cls_VideoFile_handler::Trace_Bezier(int16_t channel) { return Header().Trace_Bezier(channel); }

void cls_VideoFile_handler::Trace_Bezier(int16_t channel, bool bezier) {
  Header().Trace_Bezier(channel, bezier);
  Write_XML_Header();
}

int16_t cls_VideoFile_handler::Trace_Thickness(int16_t channel) {
  return Header().Trace_Thickness(channel);
}

void cls_VideoFile_handler::Trace_Thickness(int16_t channel, int16_t thickness) {
  Header().Trace_Thickness(channel, thickness);
  Write_XML_Header();
}

void cls_VideoFile_handler::Update_Trace_Data(int16_t channel, int16_t x, int16_t y) {
  const size_t at_x = Point_Offset(Trace_X_Offset, m_Field_In_Frame, channel);
  const size_t at_y = Point_Offset(Trace_Y_Offset, m_Field_In_Frame, channel);
  uint8_t* frame = Trace_Frame_Data();
  std::memcpy(m_Trace_Current.data(), Trace_Marker, 4);
  Put_I16(m_Trace_Current.data() + 4, Trace_Record_Number);
  Put_I16(m_Trace_Current.data() + at_x, x);
  Put_I16(m_Trace_Current.data() + at_y, y);
  std::memcpy(frame + Trace_Record_Offset, m_Trace_Current.data(), Trace_Record_Size);
  // The array is what later frame reads take the current record from: it keeps the new point,
  // so stepping away and back shows what the file now holds.
  if (m_Frame_In_Store >= 1 && static_cast<size_t>(m_Frame_In_Store) <= m_Trace_Array.size() &&
      m_Current_Stream <= 1) {
    m_Trace_Array[static_cast<size_t>(m_Frame_In_Store) - 1] = m_Trace_Current;
  }
  Rewrite_DV_frame();
}

void cls_VideoFile_handler::Clear_Trace_Data() {
  uint8_t* frame = Trace_Frame_Data();
  std::fill(m_Trace_Current.begin() + Trace_X_Offset, m_Trace_Current.end(), uint8_t{0});
  std::memcpy(frame + Trace_Record_Offset, m_Trace_Current.data(), Trace_Record_Size);
  if (m_Frame_In_Store >= 1 && static_cast<size_t>(m_Frame_In_Store) <= m_Trace_Array.size() &&
      m_Current_Stream <= 1) {
    m_Trace_Array[static_cast<size_t>(m_Frame_In_Store) - 1] = m_Trace_Current;
  }
  Rewrite_DV_frame();
}

void cls_VideoFile_handler::Clear_all_Traces() {
  for (int32_t i = 1; i <= m_Num_Frames; ++i) {
    Read_Frame(i, 1);
    Clear_Trace_Data();
  }
}

void cls_VideoFile_handler::Rewrite_DV_frame() {
  const bool avi = m_file_suffix == "avi" || m_file_suffix == "AVI";
  const bool qvk1 = m_file_suffix == "qv1" || m_file_suffix == "qv2";
  if (!avi && !qvk1) return;
  // With no frame in store the write would land on the file's start, over the header.
  if (m_Fd < 0 || m_Frame_In_Store == 0) {
    Raise(vberr::Subscript_Out_Of_Range, "No frame in store to write back");
  }
  if (m_Read_only) Raise(vberr::Permission_Denied);
  const int64_t length = File_Length(m_Fd);
  if (avi) {
    if (m_Chunk_Pos < 0 || m_Chunk_Pos + static_cast<int64_t>(m_Frame_Buffer.size()) > length) {
      Raise(vberr::Subscript_Out_Of_Range, "Corrupt file, (Frame chunk outside the file)");
    }
    Pwrite_Full(m_Fd, m_Frame_Buffer.data(), m_Frame_Buffer.size(), m_Chunk_Pos);
    return;
  }
  if (!g_Compiled) DV_Header_Check(m_Multi_Buffer.data());
  // The frame of the stream, not the whole buffer: the buffer's tail holds what followed the
  // frame when it was read (zeros past the end of the file), which must not be written.
  const auto size = static_cast<size_t>(m_DV_Frame_Size);
  const int64_t at = m_Frame_Pos - 1;
  if (size > m_Multi_Buffer.size() || at < 0 || at + static_cast<int64_t>(size) > length) {
    Raise(vberr::Subscript_Out_Of_Range, "Corrupt file, (DV frame beyond the end of the file)");
  }
  Pwrite_Full(m_Fd, m_Multi_Buffer.data(), size, at);
  if (m_File_In_Memory &&
      at + static_cast<int64_t>(size) <= static_cast<int64_t>(m_File_Bytes.size())) {
    std::memcpy(m_File_Bytes.data() + at, m_Multi_Buffer.data(), size);
  }
}

void cls_VideoFile_handler::Read_Trace_Data() {
  if (!g_Compiled && m_file_suffix == "qv2" && m_Frame_Data) DV_Header_Check(m_Frame_Data);
  const uint8_t* frame = Trace_Frame_Data();
  const size_t searched = std::min(Trace_Search_Size, m_Frame_Data_Length);
  m_Trace_Pos = Find_Byte_Array(std::span<const uint8_t>(frame, searched), Trace_Marker);
  // The whole record: its last two bytes are the high byte of channel 10's second-field Y and
  // the byte before it, and a point read without them would come back wrong.
  std::memcpy(m_Trace_Read.data(), frame + Trace_Record_Offset, Trace_Record_Size);
}

void cls_VideoFile_handler::Read_Trace_Array() {
  if (m_File_Num <= 0) return;
  m_Trace_Array.assign(static_cast<size_t>(std::max(m_Num_Frames, 0)), Trace_Record{});
  // Every frame of the recording (the records of a fixed count of frames would miss the rest,
  // and fail on a shorter recording).
  for (int32_t i = 1; i <= m_Num_Frames; ++i) {
    Read_Frame(i, 1);
    Read_Trace_Data();
    m_Trace_Array[static_cast<size_t>(i) - 1] = m_Trace_Read;
  }
}

void cls_VideoFile_handler::Trace_Array_Coords(int16_t channel, int32_t field, int16_t& x,
                                               int16_t& y) const {
  const int32_t frame = Half_Up(field);
  const int16_t parity = Field_Parity(field);
  if (frame < 1 || static_cast<size_t>(frame) > m_Trace_Array.size()) {
    Raise(vberr::Subscript_Out_Of_Range);
  }
  const Trace_Record& record = m_Trace_Array[static_cast<size_t>(frame) - 1];
  x = Get_I16(record.data() + Point_Offset(Trace_X_Offset, parity, channel));
  y = Get_I16(record.data() + Point_Offset(Trace_Y_Offset, parity, channel));
}

void cls_VideoFile_handler::Get_Current_Trace_data(int16_t frame) noexcept {
  if (frame >= 1 && static_cast<size_t>(frame) <= m_Trace_Array.size()) {
    m_Trace_Current = m_Trace_Array[static_cast<size_t>(frame) - 1];
  }
}

// ---- The XML dump.

std::string cls_VideoFile_handler::Dump_XML_String(const std::string& text) {
  const std::string app_data =
      g_AppData_Folder.empty() ? Local_App_Data_Folder() : g_AppData_Folder;
  return Dump_Text_Into({Program_Folder().string(), app_data}, text);
}

std::string cls_VideoFile_handler::Dump_Text_Into(const std::vector<std::string>& folders,
                                                  const std::string& text) {
  const std::string bytes = Utf8_To_Cp1252(text);
  int last_error = ENOENT;
  for (const std::string& folder : folders) {
    if (folder.empty()) continue;
    const std::string path = (std::filesystem::path(folder) / Dump_File_Name).string();
    // Never through a link put in the file's place, and never waiting on something that is not
    // a plain file.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
      last_error = errno;
      continue;
    }
    struct Close_When_Done {
      int fd;
      ~Close_When_Done() { ::close(fd); }
    } close_when_done{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      last_error = EINVAL;
      continue;
    }
    // The file holds the new text and nothing of a longer one before it.
    if (::ftruncate(fd, 0) != 0) Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
    Pwrite_Full(fd, bytes.data(), bytes.size(), 0);
    return path;
  }
  Raise(Vb_Error_From_Errno(last_error),
        std::string(Dump_File_Name) + ": " + std::strerror(last_error));
}

// ---- The frame in store and the overlay.

void cls_VideoFile_handler::Parse_DV_header() {
  DV_Header_Parse(m_Frame_Data, m_Frame_Data ? m_Frame_Data_Length : 0);
}

void cls_VideoFile_handler::A_Blend(Draw_Box& p_box) {
  cDIBSection& current = obj_DIB_Deint_target[0];
  if (!is_DV()) Blit_Frame(current, m_Width, m_Height);
  const cDIBSection* source = m_Overlay_Surfaces[0].get();
  cDIBSection* target = m_Overlay_Surfaces[1].get();
  const cDIBSection* first = m_Overlay_Surfaces[2].get();
  // The kernel walks every picture over the overlay source's size: each must be that size.
  const auto fits = [&](const cDIBSection* s) {
    return s && s->DIBSectionBitsPtr() && source && s->Width() == source->Width() &&
           s->Height() == source->Height();
  };
  if (!fits(source) || !fits(target) || !fits(first) || !fits(&current)) {
    Raise(vberr::Subscript_Out_Of_Range, "The pictures to blend differ in size");
  }
  ABlend(current.DIBSectionBitsPtr(), target->DIBSectionBitsPtr(), first->DIBSectionBitsPtr(),
         Size16(source->Width()), Size16(source->Height()), m_Blend_Faktor);
  target->DIB_DrawDib2(p_box.Painter(), p_box.Scale_Size(), 0, 0, Size16(target->Width()),
                       Size16(target->Height()));
  p_box.Refresh();
}

// ---- Header forwarders.

void cls_VideoFile_handler::Save_Graph_object(int16_t o_Number, int16_t o_Type, int16_t o_Layer,
                                              int32_t o_Color, int16_t o_Linetype,
                                              int16_t o_Linewidth, bool o_Filled, int16_t x1,
                                              int16_t y1, int16_t x2, int16_t y2, int16_t x3,
                                              int16_t y3, int16_t x4, int16_t y4) {
  Header().Graph_object(o_Number, o_Type, o_Layer, o_Color, o_Linetype, o_Linewidth, o_Filled, x1,
                        y1, x2, y2, x3, y3, x4, y4);
}

void cls_VideoFile_handler::Load_Graph_object(int16_t o_Number, int16_t& o_Type, int16_t& o_Layer,
                                              int32_t& o_Color, int16_t& o_Linetype,
                                              int16_t& o_Linewidth, bool& o_Filled, int16_t& x1,
                                              int16_t& y1, int16_t& x2, int16_t& y2, int16_t& x3,
                                              int16_t& y3, int16_t& x4, int16_t& y4) {
  Header().get_Graph_object(o_Number, o_Type, o_Layer, o_Color, o_Linetype, o_Linewidth, o_Filled,
                            x1, y1, x2, y2, x3, y3, x4, y4);
}

std::string cls_VideoFile_handler::comment(int16_t number) { return Header().comment(number); }
void cls_VideoFile_handler::comment(int16_t number, const std::string& text) {
  Header().comment(number, text);
}

std::string cls_VideoFile_handler::Subject_name() { return Header().Subject_name(); }
void cls_VideoFile_handler::Subject_name(const std::string& name) { Header().Subject_name(name); }

std::string cls_VideoFile_handler::anp_line(int16_t Line_Num) {
  return Header().anp_line(Line_Num);
}
void cls_VideoFile_handler::anp_line(int16_t Line_Num, const std::string& text) {
  Header().anp_line(Line_Num, text);
}

int16_t cls_VideoFile_handler::anp_file_lines() { return Header().anp_numlines(); }
void cls_VideoFile_handler::anp_file_lines(int16_t lines) { Header().anp_numlines(lines); }

std::string cls_VideoFile_handler::anp_filename() { return Header().anp_filename(); }
void cls_VideoFile_handler::anp_filename(const std::string& name) { Header().anp_filename(name); }

std::string cls_VideoFile_handler::SpecApp() { return Header().SpecApp(); }
void cls_VideoFile_handler::SpecApp(const std::string& text) { Header().SpecApp(text); }

std::string cls_VideoFile_handler::Camera_ID(int16_t stream) { return Header().Camera_ID(stream); }
void cls_VideoFile_handler::Camera_ID(int16_t stream, const std::string& id) {
  Header().Camera_ID(stream, id);
}

// ---- Streams and the plain open and close.

void cls_VideoFile_handler::Force_num_Streams(int16_t count) {
  if (count < 1 || count > 5) Raise(vberr::Subscript_Out_Of_Range);
  m_Num_Video_streams = count;
  // A multi-stream frame read fills the buffer for every stream: it must hold them all. The frame
  // in store pointed into the old buffer, so it is gone.
  const size_t need = static_cast<size_t>(count) * DV_PAL_Frame_Size + 1;
  if (m_Multi_Stream && m_Multi_Buffer.size() < need) {
    m_Multi_Buffer.resize(need, 0);
    Clear_in_Store();
    m_Frame_Data = nullptr;
    m_Frame_Data_Length = 0;
  }
}

void cls_VideoFile_handler::Open_File_Clean() {
  if (m_File_Num > 0) return;
  const int fd = ::open(m_File_Name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
  m_Fd = fd;
  try {
    m_File_Num = Take_File_Number();
  } catch (...) {
    ::close(m_Fd);
    m_Fd = -1;
    throw;
  }
}

void cls_VideoFile_handler::Close_File_clean() {
  if (m_File_Num != 0) Release_File();
}

}  // namespace zv
