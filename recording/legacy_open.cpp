// cls_VideoFile_handler: the general open path for every suffix (raw DV, .sdv, QVK1, .qv3), the
// AVI reader's way in, renaming, and the small members around the open file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/trace.h"
#include "header/cls_xml_header.h"
#include "platform/dialogs.h"
#include "platform/drive_info.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/dv_dif.h"
#include "recording/file_io.h"
#include "recording/le_bytes.h"

namespace zv {

namespace {

constexpr int32_t SDV_Descriptor_Size = 23860;
constexpr int32_t Max_Streams = 5;
// Frames of 288000 bytes and more (50 Mbit/s and HD DV) are not DV25.
constexpr int16_t DV25_Signal_Type = 0;

[[noreturn]] void Corrupt(const std::string& why) {
  Raise(vberr::Subscript_Out_Of_Range, "Corrupt file, (" + why + ")");
}

bool Write_Bits_Clear(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
  return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The code of a four-character codec text, first character in the low byte; 0 for another
// length.
int32_t FourCC_Code(const std::string& text) {
  if (text.size() != 4) return 0;
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(text[static_cast<size_t>(i)]);
  return static_cast<int32_t>(v);
}

// The system's drive-type numbers (2 removable, 3 fixed, 4 network, 5 CD-ROM, 6 RAM disk) of
// the drive holding the path; 0 when none is found.
int32_t Drive_Type_Of(const std::string& path) {
  const std::optional<Drive_Info> drive = Drive_Of_Path(path);
  if (!drive || drive->type == Drive_Type::Unknown) return 0;
  return static_cast<int32_t>(drive->type) + 1;
}

// Whether the file begins with a whole first DIF sequence of a DV frame, its blocks in place.
bool Starts_With_DIF_Sequence(const std::string& path) {
  const Read_Only_File file(path);
  std::vector<uint8_t> sequence(DIF_Sequence_Bytes);
  const size_t got = Pread_Full(file.fd(), sequence.data(), sequence.size(), 0);
  return got == sequence.size() && DIF_Sequence_Sound(sequence.data(), 0);
}

}  // namespace

void cls_VideoFile_handler::Read_Exact(uint8_t* into, size_t size, int64_t offset,
                                       const char* what) const {
  if (m_Fd < 0) Raise(vberr::Bad_File_Name_Or_Number);
  if (offset < 0 || Pread_Full(m_Fd, into, size, offset) != size) {
    Corrupt(std::string(what) + " beyond the end of the file");
  }
}

void cls_VideoFile_handler::Open_Legacy_File() {
  const int fd = ::open(m_File_Name.c_str(), (m_Read_only ? O_RDONLY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
  m_Fd = fd;
  m_File_Num = Take_File_Number();
}

void cls_VideoFile_handler::Fill_DV_Format(const std::string& fourcc, bool keep_codec) {
  m_DV_Format.biSize = 40;
  m_DV_Format.biWidth = m_Width;
  m_DV_Format.biHeight = m_Height;
  m_DV_Format.biPlanes = 1;
  if (!keep_codec) {
    m_DV_Format.biBitCount = 24;
    m_DV_Format.biCompression = FourCC_Code(fourcc);
  } else if (m_DV_Format.biBitCount == 0) {
    m_DV_Format.biBitCount = 24;
  }
  m_DV_Format.biSizeImage = m_DV_Frame_Size;
  m_DV_Format.biXPelsPerMeter = 0;
  m_DV_Format.biYPelsPerMeter = 0;
  m_DV_Format.biClrUsed = 0;
  m_DV_Format.biClrImportant = 0;
}

bool cls_VideoFile_handler::Open_File(const std::string& path, int16_t /*No_play*/) {
  Trace("*cls_AVI_handler Open_file, File_name = ", path);
  bool result = false;
  VbError error(0);
  const bool ok = Caught(
      [&] {
        Close_File();
        m_File_Name = path;
        // Until this file's header is read, no layout read before holds for it.
        Header_Read_In(Header_Layout::None);
        m_File_In_Memory = false;
        if (!FileExists(path)) {
          Trace("*OF1, filename = ", path);
          return;
        }
        if (Get_File_Size(path) < 100) {
          MsgBox("Corrupt file, (Invalid file length)");
          if (g_Compiled) {
            Trace("*OF2");
            return;
          }
        }
        m_file_suffix = File_Suffix(path);
        Trace("*cls_AVI_handler Open_file, m_file_suffix  = ", m_file_suffix);
        const std::string upper = Upper(m_file_suffix);
        if (upper != "AVI" && upper != "QV1" && upper != "SDV" && upper != "DV" && upper != "QV3" &&
            upper != "QV2") {
          MsgBox("cls_AVI_handler can't open this file type! " + path);
          Trace("*OF3");
          return;
        }
        m_DV_Extra_Searched = false;
        m_Num_Video_streams = 0;
        m_Read_only = Write_Bits_Clear(path);
        const char* overlay_ids[] = {"obj_DIB_OL_source", "obj_DIB_OL_target",
                                     "obj_DIB_OL_first_frame"};
        for (size_t i = 0; i < m_Overlay_Surfaces.size(); ++i) {
          m_Overlay_Surfaces[i] = std::make_unique<cDIBSection>();
          m_Overlay_Surfaces[i]->ID_string(overlay_ids[i]);
        }

        if (m_file_suffix == "dv") {
          Open_Raw_DV();
          result = m_File_Num > 0;
        } else if (m_file_suffix == "sdv") {
          Open_SDV();
          result = true;
        } else if (m_file_suffix == "qv1" || m_file_suffix == "qv2") {
          result = Open_QVK1();
        } else if (m_file_suffix == "qv3") {
          File_name(path);
          Open_RGB_File();
          // A recording the reader refused, or failed on, is not open: the caller says so.
          result = m_File_Num > 0;
          if (m_File_Num > 0) {
            if (Header().RGB_interlaced()) {
              m_Mill_Per_Frame = 40;
              m_Mill_Per_Field = 20;
            } else {
              m_Mill_Per_Frame = 20;
            }
          }
        }

        m_Clip_length = CLng(static_cast<double>(m_Mill_Per_Frame) * m_Num_Frames);
        if (m_File_Num > 0) {
          if (g_Preread) Preread_File();
          if (m_Read_To_Memory) Read_File_to_Memory();
        }
        obj_DIB_Rotate_Target.Create(576, 720);
        if (m_file_suffix == "qv3" && m_Width > 0 && m_Height > 0) {
          obj_DIB_Rotate_Target.Create(m_Height, m_Width);
        }
        m_DriveType = Drive_Type_Of(m_File_Name);
      },
      &error);
  if (ok) return result;

  Trace("*OF Open_File_Error");
  if (error.number() == vberr::Permission_Denied) {
    MsgBox("Permission denied!");
  } else {
    Trace("*OF6", error.description(), error.number());
    MsgBox("File: " + path + " Open error! " + "\r\n" + std::to_string(error.number()) + " " +
           error.description());
    Trace("*File error ", error.number(), " ", error.description(), " ", error.line());
  }
  Release_File();
  Reset_Recording_State();
  // A recording that failed to open leaves no header behind, neither its own nor the last one's.
  m_XML_Header.reset();
  Header_Read_In(Header_Layout::None);
  m_File_Name = path;
  return false;
}

void cls_VideoFile_handler::Open_Raw_DV() {
  m_Raw_DV = true;
  m_DV_Offset = 0;
  find_DV_offset(m_File_Name);
  // Frames are read from the file's first byte on: bytes that are no DV there would have their
  // packs taken for a DV frame's, and every frame would show garbage.
  if (!Starts_With_DIF_Sequence(m_File_Name)) {
    MsgBox("This file holds no DV frames that can be read! " + m_File_Name);
    Trace("*OF DV guard, no DIF sequence at the start");
    return;
  }
  DV_Header_Parse(m_Frame_Buffer.data(), m_Frame_Buffer.size());
  if (DV_Signal_Type() != DV25_Signal_Type) {
    // A 50 Mbit/s or HD frame is two or more DV25-sized frames; read as DV25 every picture
    // would be a wrong half.
    MsgBox(
        "This DV file holds DV50 or DVCPRO HD frames (288000 bytes or more); only DV25 "
        "recordings can be opened! " +
        m_File_Name);
    Trace("*OF DV25 guard, signal type ", DV_Signal_Type());
    return;
  }
  m_NTSC = DV_System() == 60;
  m_DV_Frame_Size = m_NTSC ? DV_NTSC_Frame_Size : DV_PAL_Frame_Size;
  m_Width = 720;
  m_Height = m_NTSC ? 480 : 576;
  m_Mill_Per_Frame = m_NTSC ? 33 : 40;
  m_Mill_Per_Field = CLng(m_Mill_Per_Frame / 2.0);
  m_Frame_Rate = m_NTSC ? 30 : 25;
  m_Frame_Buffer.assign(static_cast<size_t>(m_DV_Frame_Size) + 1, 0);
  m_Multi_Buffer.assign(static_cast<size_t>(m_DV_Frame_Size) + 1, 0);
  m_video_codec = g_DV_FourCC;
  const int64_t length = Get_File_Size(m_File_Name);
  m_Num_Frames = CLng(static_cast<double>(length) / m_DV_Frame_Size);
  m_Num_Fields = 2 * m_Num_Frames;
  m_num_Fields_Gross = m_Num_Fields;
  m_File_Length = length;
  Fill_DV_Format(g_DV_FourCC, false);
  m_Frame_Mode = false;
  Open_Legacy_File();
}

void cls_VideoFile_handler::Open_SDV() {
  m_Raw_DV = false;
  m_Multi_Stream = true;
  Open_Legacy_File();
  m_Frame_Mode = false;
  m_SDV_Descriptor.assign(SDV_Descriptor_Size, 0);
  Read_Exact(m_SDV_Descriptor.data(), m_SDV_Descriptor.size(), 0, "Descriptor");
  const uint8_t* d = m_SDV_Descriptor.data();
  const int64_t length = File_Length(m_Fd);
  const int32_t first = Get_I32(d + 4);
  const int32_t streams = Get_I32(d + 28);
  const int32_t frames = Get_I32(d + 32);
  if (first < 0 || first > length) Corrupt("Invalid first frame offset " + std::to_string(first));
  if (streams < 1 || streams > Max_Streams) {
    Corrupt("Invalid stream count " + std::to_string(streams));
  }
  if (frames < 0 || frames > INT32_MAX / 2) {
    Corrupt("Invalid frame count " + std::to_string(frames));
  }
  m_Frame_Buffer.assign(DV_PAL_Frame_Size + 1, 0);
  if (Get_I16(d + 80) == -1) m_Has_Model = true;
  m_video_codec = "CDVC";
  m_Num_Frames = frames;
  m_Num_Fields = 2 * frames;
  m_Num_Video_streams = static_cast<int16_t>(streams);
  m_Multi_Buffer.assign(static_cast<size_t>(streams) * DV_PAL_Frame_Size + 1, 0);
  m_DV_Frame_Size = DV_PAL_Frame_Size;
  m_Mill_Per_Frame = 40;
  m_Mill_Per_Field = 20;
  m_Frame_Rate = 25;
  m_File_Length = length;
  m_Width = 720;
  m_Height = 576;
  Fill_DV_Format("CDVC", false);
  m_NTSC = false;
  m_DV_Draw_Width = 720;
  m_DV_Draw_Height = 576;
}

bool cls_VideoFile_handler::Open_QVK1() {
  Trace("qv2");
  Trace("m_Read_only = ", Bool_To_String(m_Read_only));
  Open_Legacy_File();
  m_Raw_DV = false;
  m_Multi_Stream = true;
  m_Frame_Mode = false;
  m_DV_Frame_Size = DV_PAL_Frame_Size;
  m_NTSC = false;
  m_DV_Draw_Width = 720;
  m_DV_Draw_Height = 576;
  Get_QVK_header();
  // A header that could not be read has no stream count: the document is empty, and its
  // missing element says so.
  if (!Header().Parse_OK()) Corrupt("Header not readable");
  m_Num_Video_streams = Header().Streams_no();
  if (m_Num_Video_streams == 0) {
    Close_File();
    return false;
  }
  if (m_Num_Video_streams < 0 || m_Num_Video_streams > Max_Streams) {
    Corrupt("Invalid stream count " + std::to_string(m_Num_Video_streams));
  }
  Read_Stream_Info();
  const int64_t length = File_Length(m_Fd);
  const int32_t area = Get_I32(m_QVK_Header.data() + 4);
  m_num_Calculated_frames = CLng(static_cast<double>(length - area) / m_DV_Frame_Size);
  m_Num_Frames = Header().Frames_no();
  if (m_Num_Frames < 0) Corrupt("Invalid frame count " + std::to_string(m_Num_Frames));
  m_Num_Fields = 2 * m_Num_Frames;
  m_num_Fields_Gross = m_Num_Fields;
  m_Frame_Buffer.assign(DV_PAL_Frame_Size + 1, 0);
  m_Width = 720;
  m_Height = 576;
  m_Multi_Buffer.assign(static_cast<size_t>(m_Num_Video_streams) * DV_PAL_Frame_Size + 1, 0);
  m_Mill_Per_Frame = 40;
  m_Mill_Per_Field = 20;
  m_Frame_Rate = 25;
  m_File_Length = length;
  Fill_DV_Format({}, true);
  return true;
}

bool cls_VideoFile_handler::Open_AVI_File() {
  Trace("*Open_AVI_File, File_name = ", m_File_Name);
  bool result = false;
  VbError error(0);
  const std::string path = m_File_Name;
  const bool ok = Caught(
      [&] {
        Close_File();
        m_File_Name = path;
        Header_Read_In(Header_Layout::None);
        m_file_suffix = File_Suffix(path);
        // The reader names what it found wrong where it can; a walk that ends without a movie
        // list (a RIFF size too small for the file's lists, a chunk size running past the end)
        // is named here. Either way the operator hears why the file does not open.
        std::string why;
        m_AVI_Info.ReadError = [&why](const std::string& text) {
          if (why.empty()) why = text;
        };
        const bool read = m_AVI_Info.ReadFile(path);
        m_AVI_Info.ReadError = nullptr;
        if (!read) {
          if (m_AVI_Info.Failure_Shown()) return;
          if (why.empty()) why = "Corrupt file, (No movie list within the RIFF size)";
          MsgBox("File: " + path + " Open error! " + "\r\n" + why);
          return;
        }
        m_Read_only = Write_Bits_Clear(path);
        Open_Legacy_File();
        m_File_Length = File_Length(m_Fd);
        Parse_Chunks();
        if (!Get_AVI_indexes(path)) {
          Release_File();
          Reset_Recording_State();
          return;
        }
        m_Num_Frames = static_cast<int32_t>(m_Video_Index.size());
        m_Num_Fields = 2 * m_Num_Frames;
        m_num_Fields_Gross = m_Num_Fields;
        m_Width = CInt(static_cast<double>(m_AVI_Info.Width()));
        m_Height = CInt(static_cast<double>(m_AVI_Info.Height()));
        m_Frame_Rate = CInt(static_cast<double>(m_AVI_Info.FrameRate()));
        m_Mill_Per_Frame = m_Frame_Rate > 0 ? CLng(1000.0 / m_Frame_Rate) : 40;
        m_Mill_Per_Field = CLng(m_Mill_Per_Frame / 2.0);
        m_video_codec = m_AVI_Info.VideoCodec();
        m_Clip_length = CLng(static_cast<double>(m_Mill_Per_Frame) * m_Num_Frames);
        m_NTSC = AVI_Is_525_Line();
        result = true;
      },
      &error);
  if (ok) return result;
  MsgBox("File: " + path + " Open error! " + "\r\n" + std::to_string(error.number()) + " " +
         error.description());
  Release_File();
  Reset_Recording_State();
  m_File_Name = path;
  return false;
}

bool cls_VideoFile_handler::AVI_Is_525_Line() {
  // The DV system of the first frame where the stream is DV and says; else the frame height.
  if (is_DV() && m_Num_Frames > 0) {
    Read_Frame(1, 1);
    if (m_Frame_In_Store == 1 && m_Frame_Data) {
      DV_Header_Parse(m_Frame_Data, m_Frame_Data_Length);
      if (DV_System() == 60) return true;
      if (DV_System() == 50) return false;
    }
  }
  return m_Height == 480;
}

bool cls_VideoFile_handler::rename_file(const std::string& New_filename) {
  // A name with a folder in it would move the recording elsewhere, or out of reach.
  if (New_filename.empty() || New_filename.find('/') != std::string::npos ||
      New_filename.find('\\') != std::string::npos || New_filename == "." || New_filename == "..") {
    MsgBox("Invalid file name! " + New_filename);
    return false;
  }
  const std::string target = ParsePath(m_File_Name, Parse_Path_Folder) + New_filename;
  if (FileExists(target)) {
    MsgBox("New file already exists!");
    return false;
  }
  const std::string old_name = m_File_Name;
  Close_File();
  // Never over a file that appeared meanwhile.
  if (::renameat2(AT_FDCWD, old_name.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
  }
  Open_File(target, 0);
  return true;
}

void cls_VideoFile_handler::Position_at_End() { m_Append_Offset = Get_File_Size(m_File_Name); }

int32_t cls_VideoFile_handler::Largest_JPG() { return Header().RGB_Compressed_max_Size(); }

int32_t cls_VideoFile_handler::Smallest_JPG() { return Header().RGB_Compressed_min_Size(); }

void cls_VideoFile_handler::Add_Segment_num() {
  m_Segments = CInt(static_cast<double>(m_Segments) + 1);
}

int16_t cls_VideoFile_handler::Segments_Num() { return Header().Segments_no(); }

void cls_VideoFile_handler::Add_Reduced_Quality_num(int16_t rcnum) {
  Cls_XML_header& hdr = Header();
  hdr.JPG_Reduced_Qual_num(CInt(static_cast<double>(hdr.JPG_Reduced_Qual_num()) + rcnum));
}

std::string cls_VideoFile_handler::DIB_sizes() const {
  return std::to_string(obj_DIB_Deint_source[0].Width()) + "," +
         std::to_string(obj_DIB_Deint_source[0].Height()) + " " +
         std::to_string(obj_DIB_Deint_target[0].Width()) + "," +
         std::to_string(obj_DIB_Deint_target[0].Height());
}

void cls_VideoFile_handler::Reset_Legacy_State() {
  // What one recording's open or frame reads set must not shape the next recording opened in
  // this handler: its container kind, its start field, its stream table.
  m_Raw_DV = false;
  m_Multi_Stream = false;
  m_Legacy_Start_Field = 0;
  m_Legacy_Stream1_Rotated = false;
  m_Stream_Table = {};
  m_DV_Offset = 0;
  m_SDV_Descriptor.clear();
  m_NTSC = false;
  m_Frame_Rate = 0;
  m_Frame_Mode = false;
  m_Has_Model = false;
  m_File_Length = 0;
  Clear_Frame_Bitmaps();
  m_Bitmaps_Read = false;
  m_PKA_Pos = {};
  m_QVXM_Pos = 0;
  m_Frame_In_Store = 0;
  m_Chunk_Offset = 0;
  m_Chunk_Length = 0;
  m_Chunk_Pos = 0;
  m_Frame_Data = nullptr;
  m_Frame_Data_Length = 0;
  m_Last_Decoded = {0, 0, 0};
  m_DV_extra_pos = 0;
  m_File_Bytes.clear();
  m_File_In_Memory = false;
  m_Video_Index.clear();
  m_Text_Index.clear();
  m_Text_Entries = 0;
  m_Std_Index.clear();
  m_Movi_Relative = false;
  m_Index_Valid = false;
  m_Interleaved_DV = false;
  m_XML_Pos = 0;
  m_After_XML_Pos = 0;
  m_Overlay_Ready = false;
  m_Decoded_Frame = 0;
  m_Decoded_Stream = 0;
  m_Last_Field = 0;
  m_QVK_Header = {};
  // Trace points belong to the recording they were read from: another recording's, written
  // along with a new point, would land in this one's frames.
  m_Trace_Array.clear();
  m_Trace_Current = {};
  // The RIFF header copy belongs to the file it was read from.
  m_RIFF_Header_Read = false;
  // What the legacy facts report of the recording: a .qv3 opened next sets none of them.
  m_Num_Video_streams = 0;
  m_video_codec.clear();
  m_DV_Frame_Size = 0;
  m_num_Fields_Gross = 0;
  m_num_Calculated_frames = 0;
  m_Player_Time = 0;
  m_Base_Time = 0;
  m_Percentage = 0;
  m_Trace_Pos = 0;
  m_Draw_Result = 0;
}

}  // namespace zv
