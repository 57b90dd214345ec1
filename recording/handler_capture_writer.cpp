// cls_VideoFile_handler, capture side: the writer that lays a .qv3 recording down slot by slot.
// Every slot goes at the end of the file in one write of the whole slot; the slot size is
// measured from the file as the slots arrive and reaches the header when the file is closed.
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "core/error_trap.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/trace.h"
#include "header/cls_xml_header.h"
#include "platform/dialogs.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/file_io.h"
#include "recording/frame_buffer_rgb.h"
#include "recording/jpeg_encode.h"

namespace zv {

namespace {

// Puts a JPEG into the slot record's area: its bytes first, zeros after, as the layout has it.
// A JPEG larger than the area is refused before anything changes.
void Fill_Area(RGB_Sample& sample, const uint8_t* jpeg, int32_t size) {
  const auto area = static_cast<int64_t>(sample.Area.size());
  if (size < 0 || size > area || (size > 0 && !jpeg)) {
    Raise(vberr::Subscript_Out_Of_Range, "JPEG of " + std::to_string(size) +
                                             " bytes does not fit the slot area of " +
                                             std::to_string(area) + " bytes");
  }
  if (size > 0) std::memcpy(sample.Area.data(), jpeg, static_cast<size_t>(size));
  std::fill(sample.Area.begin() + size, sample.Area.end(), uint8_t{0});
}

int64_t Length_On_Disk(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    const int err = errno;
    Raise(Vb_Error_From_Errno(err), std::strerror(err));
  }
  return static_cast<int64_t>(st.st_size);
}

}  // namespace

void cls_VideoFile_handler::Initialize_RGB_sample(int32_t size) {
  if (size < 1) Raise(vberr::Subscript_Out_Of_Range);
  m_Write_Sample.Area.assign(static_cast<size_t>(size), 0);
  m_Write_Sample.Area_Size = size;
}

void cls_VideoFile_handler::Setup_RGB_sample(int32_t capture_local, int32_t capture_mill,
                                             const uint8_t* source, int32_t size, int32_t quality,
                                             int16_t width, int16_t height, int32_t events) {
  Fill_Area(m_Write_Sample, source, size);
  m_Write_Sample.Header_Length = qv3::Slot_Fixed_Size;
  m_Write_Sample.Capture_Local = capture_local;
  m_Write_Sample.Capture_Mill = capture_mill;
  m_Write_Sample.JPEG_Quality = quality;
  m_Write_Sample.Capture_X = width;
  m_Write_Sample.Capture_Y = height;
  m_Write_Sample.JPEG_Size = size;
  m_Write_Sample.Capture_Events = events;
}

void cls_VideoFile_handler::Create_File() {
  VbError error(0, {}, std::source_location{});
  const bool ok = Caught(
      [&] {
        Open_For_Capture(true);
        m_file_suffix = File_Suffix(m_File_Name);
        m_Segments = 0;
      },
      &error);
  if (ok) return;
  g_Error_Seen = true;
  Release_File();
  MsgBox("File error! Check capture folder! \n" + std::to_string(error.number()) + " " +
         error.description());
}

void cls_VideoFile_handler::Initiate_QV3_File(const std::string&) {
  Trace("*Initiate_QV3_File");
  m_Write_Sample.JPEG_Size = 0;
  m_Area_Size = 0;
  m_Write_Sample.Area.clear();
  m_Write_Sample.Area_Size = 0;
  Create_QV3_header();
}

void cls_VideoFile_handler::Initiate_QVK_File() {
  Create_QV3_header();
  m_Write_Sample.JPEG_Size = 0;
  m_Area_Size = 0;
  m_Write_Sample.Area.clear();
  m_Write_Sample.Area_Size = 0;
}

void cls_VideoFile_handler::ReCreate_XML_header() {
  Header().Create_Header();
  Write_XML_Header();
}

std::string cls_VideoFile_handler::Get_DOM_string() { return Header().Get_DOM_string(); }

void cls_VideoFile_handler::Reopen_For_Append() {
  if (File_open()) return;
  Open_For_Capture(false);
  // Read_QV3_Headers reports a failure itself; a file without a readable header is not a
  // recording to append to.
  if (!Read_QV3_Headers()) {
    Release_File();
    Raise(vberr::Subscript_Out_Of_Range, "No readable header in " + m_File_Name);
  }
}

void cls_VideoFile_handler::Open_qv3_for_Append() {
  Trace("*Open_qv3_for_Append");
  Reopen_For_Append();
}

void cls_VideoFile_handler::Write_Slot_Record() {
  if (!File_open()) Raise(vberr::Bad_File_Name_Or_Number);
  m_Write_Sample.Area_Size = static_cast<int32_t>(m_Write_Sample.Area.size());
  const std::vector<uint8_t> bytes = Encode_RGB_Sample(m_Write_Sample);
  // Slots are appended: the place of the next one is always the end of the file.
  const int64_t offset = File_Length(m_Fd);
  // Slot positions are 32-bit: a slot that would start beyond them could never be read back.
  if (offset >= INT32_MAX) Raise(vberr::Overflow);
  Pwrite_Full(m_Fd, bytes.data(), bytes.size(), offset);
  ++m_RGB_frames_appended;
}

void cls_VideoFile_handler::Note_JPEG_Size(int32_t size) {
  m_Largest_JPEG = std::max(m_Largest_JPEG, size);
  if (m_Smallest_JPEG == 0 || size < m_Smallest_JPEG) m_Smallest_JPEG = size;
}

void cls_VideoFile_handler::Append_Compressed_RGB_Frame(int32_t Capture_Local, int32_t Capture_Mill,
                                                        int32_t Capture_Delta, int16_t Used_Quality,
                                                        int32_t JPEG_size, const uint8_t* JPEG_addr,
                                                        int32_t HDMI_events) {
  Trapped("Append_Compressed_RGB_Frame of Class Module cls_VideoFile_handler", [&] {
    Fill_Area(m_Write_Sample, JPEG_addr, JPEG_size);
    m_Write_Sample.Capture_Local = Capture_Local;
    m_Write_Sample.Capture_Mill = Capture_Mill;
    m_Write_Sample.Capture_Delta = Capture_Delta;
    m_Write_Sample.JPEG_Quality = Used_Quality;
    m_Write_Sample.JPEG_Size = JPEG_size;
    m_Write_Sample.Capture_Events = HDMI_events;
    if (!File_open()) {
      Trace("*m_File_Num = 0,Append_Compressed_RGB_Frame ");
      MsgBox("*m_File_Num = 0,Append_Compressed_RGB_Frame , please notify developer!");
    }
    Write_Slot_Record();
    Note_JPEG_Size(JPEG_size);
    const int64_t next = File_Length(m_Fd) + 1;
    if (m_RGB_frames_appended == 1) {
      m_Slot2_Position = next;
      // Slots are all one size: until a second slot measures it, the first one's length is the
      // slot size, so a recording of one frame still gets one.
      if (m_Measured_Sample_Size == 0) {
        m_Measured_Sample_Size =
            static_cast<int32_t>(qv3::Slot_Overhead + m_Write_Sample.Area.size());
      }
    } else if (m_RGB_frames_appended == 2) {
      m_Measured_Sample_Size = static_cast<int32_t>(next - m_Slot2_Position);
      Header().RGB_Sample_Size(m_Measured_Sample_Size);
    }
  });
}

void cls_VideoFile_handler::Append_RGB_Frame(int16_t index) {
  Trapped("append_RGB_frame of cls_avi_handler", [&] {
    Reopen_For_Append();
    const CVideobuff_RGB& frame = g_Video_Buffers.Item(index);
    m_Write_Sample.Capture_Local = frame.Capture_Local();
    m_Write_Sample.Capture_Mill = frame.Capture_Mill();
    m_Write_Sample.Capture_Delta = frame.Capture_Delta();

    const auto area = static_cast<int64_t>(m_Write_Sample.Area.size());
    int16_t quality = m_Initial_Quality;
    for (;;) {
      Compress_Frame_Body(index, quality);
      if (m_Last_JPEG_Size <= area) break;
      const int16_t lower = Lowered_JPEG_Quality(quality);
      // The qualities settle at 3: a frame that does not fit there never will.
      if (lower == quality) {
        Raise(vberr::Subscript_Out_Of_Range, "Frame " + std::to_string(index) + " needs " +
                                                 std::to_string(m_Last_JPEG_Size) +
                                                 " bytes at quality " + std::to_string(quality) +
                                                 ", the slot area holds " + std::to_string(area));
      }
      quality = lower;
    }
    Fill_Area(m_Write_Sample, m_Last_JPEG_Addr, m_Last_JPEG_Size);
    m_Write_Sample.JPEG_Quality = quality;
    m_Write_Sample.JPEG_Size = m_Last_JPEG_Size;

    const bool first = m_RGB_frames_appended == 0;
    const int64_t length_before = first ? File_Length(m_Fd) : 0;
    Write_Slot_Record();
    Note_JPEG_Size(m_Last_JPEG_Size);
    if (first && m_Measured_Sample_Size == 0) {
      // Closing makes the length on disk final; the next append reopens at the end.
      Close_File();
      m_Measured_Sample_Size = static_cast<int32_t>(Length_On_Disk(m_File_Name) - length_before);
      // The header on disk gets the slot size now, so that even a heat of this one frame can
      // be opened.
      Header().RGB_Sample_Size(m_Measured_Sample_Size);
      Write_XML_Header();
    }
  });
}

void cls_VideoFile_handler::Append_RGB_sample() {
  if (!File_open()) {
    Reopen_For_Append();
    Trace("*Append_RGB_sample opened file at end: ", File_Length(m_Fd) + 1);
  }
  const int64_t position = File_Length(m_Fd) + 1;
  if (m_RGB_frames_appended == 0) {
    m_Slot1_Position = position;
  } else if (m_RGB_frames_appended == 1) {
    m_Slot2_Position = position;
    m_Measured_Sample_Size = static_cast<int32_t>(m_Slot2_Position - m_Slot1_Position);
  }
  Write_Slot_Record();
  Note_JPEG_Size(m_Write_Sample.JPEG_Size);
  if (m_RGB_frames_appended == 1 && m_Measured_Sample_Size == 0) {
    // As above: one slot's length stands for the slot size until a second slot measures it.
    m_Measured_Sample_Size = static_cast<int32_t>(qv3::Slot_Overhead + m_Write_Sample.Area.size());
  }
}

}  // namespace zv
