// cls_VideoFile_handler: the QVK1 container of .qv1/.qv2 recordings (the 20-byte record, the
// header XML after it, the stream table) and the DV side of the capture writer.
//
// Record (little-endian): 0 "QVK1" | 4 frame-area offset | 8 reserved | 12 XML length |
// 16 reserved; the XML text at offset 20 with 100 zero bytes after it; "hdrend" at offset 99999;
// the frames of all streams side by side from the frame-area offset.
#include <algorithm>
#include <cstring>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/trace.h"
#include "header/cls_xml_header.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/dv_dif.h"
#include "recording/file_io.h"
#include "recording/le_bytes.h"

namespace zv {

namespace {

// Reads and writes the front of a recording: the 20-byte record in m_QVK_Header, the header text
// after it, and the stream data taken from that text. On reading, Get_QVK_header loads the record,
// and Get_QV3_header checks its lengths and hands the text to the header document.
// Read_Stream_Info copies that document into m_Stream_Table, from which Set_Multi_Stream_Size
// works out the picture size, so the three steps depend on that order. On capture, m_Append_Offset
// (0-based) says where the next frame goes, while m_XML_Pos, m_After_XML_Pos and m_QVXM_Pos are
// 1-based positions and lose 1 before each file access.
constexpr int64_t QVK_Record_Size = 20;
constexpr size_t Offset_Frame_Area = 4;
constexpr size_t Offset_XML_Length = 12;
constexpr int64_t Padding_Marker_Offset = 99999;
// The first byte after the six bytes of "hdrend": 99999 + 6 = 100005.
constexpr int64_t New_Frame_Area = 100005;
constexpr size_t XML_Trailer = 100;

int32_t Field(const std::array<uint8_t, 20>& record, size_t at) {
  return Get_I32(record.data() + at);
}

// Changes the record in memory; the file follows when Write_QVK_header or Write_Legacy_XML writes
// it.
void Set_Field(std::array<uint8_t, 20>& record, size_t at, int32_t value) {
  Put_I32(record.data() + at, value);
}

[[noreturn]] void Corrupt(const std::string& why) {
  Raise(vberr::Subscript_Out_Of_Range, "Corrupt file, (" + why + ")");
}

// Empties the header document unless dismissed: a header that could not be read must not leave
// the previous recording's header in its place.
class Empty_Header_Unless_Read {
 public:
  explicit Empty_Header_Unless_Read(Cls_XML_header& header) : header_(header) {}
  // Runs on every way out of the scope, so a check that raises an error halfway needs no clean-up
  // of its own.
  ~Empty_Header_Unless_Read() {
    if (!done_) header_.XML_string(std::string());
  }
  void dismiss() { done_ = true; }

 private:
  Cls_XML_header& header_;
  bool done_ = false;
};

}  // namespace

// Loads the record, then leaves the checks and the text to Get_QV3_header, which works from
// m_QVK_Header and m_XML_Pos as set here.
void cls_VideoFile_handler::Get_QVK_header() {
  Trapped("Get_QVK_header of Class Module cls_AVI_handler", [&] {
    Empty_Header_Unless_Read guard(Header());
    // The layout is withdrawn before the first read, so a failure further down cannot leave the
    // layout of an earlier file standing.
    Header_Read_In(Header_Layout::None);
    Read_Exact(m_QVK_Header.data(), QVK_Record_Size, 0, "Header record");
    m_XML_Pos = QVK_Record_Size + 1;
    Get_QV3_header();
    guard.dismiss();
    // Text that was read but does not parse stays in the document, since the guard is already
    // dismissed, but the layout then remains None.
    if (Header().Parse_OK()) Header_Read_In(Header_Layout::QVK1_Record);
  });
}

// Reads the header text by the record already in m_QVK_Header; it does not read the record itself,
// so that must be loaded first.
void cls_VideoFile_handler::Get_QV3_header() {
  Trapped("Get_QVK_header of Class Module cls_AVI_handler", [&] {
    Empty_Header_Unless_Read guard(Header());
    if (m_XML_Pos < 1) m_XML_Pos = QVK_Record_Size + 1;
    const int32_t length = Field(m_QVK_Header, Offset_XML_Length);
    const int32_t area = Field(m_QVK_Header, Offset_Frame_Area);
    const int64_t file_length = File_Length(m_Fd);
    // Checked before the length sizes the buffer below. The sum is formed in 64 bits, so a huge
    // length in the record cannot wrap round and pass.
    if (length <= 0 || m_XML_Pos - 1 + int64_t{length} > file_length) {
      Corrupt("Invalid header length " + std::to_string(length));
    }
    // The frames may not begin inside the text: with 5000 bytes of text at offset 20, the area
    // must start at 5020 or later. An area equal to the file length is accepted, as in a recording
    // that holds no frames yet.
    if (area < m_XML_Pos - 1 + int64_t{length} || area > file_length) {
      Corrupt("Invalid frame area offset " + std::to_string(area));
    }
    m_XML_Bytes.assign(static_cast<size_t>(length), 0);
    Read_Exact(m_XML_Bytes.data(), m_XML_Bytes.size(), m_XML_Pos - 1, "Header text");
    Header().XML_string(Bytes_To_String(m_XML_Bytes));
    guard.dismiss();
  });
}

// Writes all 20 bytes from memory, so the other fields of m_QVK_Header must be right beforehand;
// only the marker is filled in here.
void cls_VideoFile_handler::Write_QVK_header() {
  if (m_Fd < 0) Raise(vberr::Bad_File_Name_Or_Number);
  std::memcpy(m_QVK_Header.data(), "QVK1", 4);
  Pwrite_Full(m_Fd, m_QVK_Header.data(), m_QVK_Header.size(), 0);
  m_XML_Pos = QVK_Record_Size + 1;
}

// The pointer leads into m_XML_Copy, which keeps the text alive after the return; the next call
// replaces that copy, so callers must not hold on to an earlier pointer.
const char* cls_VideoFile_handler::XML_Header_addr() {
  m_XML_Copy = Header().XML_string();
  return m_XML_Copy.c_str();
}

std::string cls_VideoFile_handler::XML_Header_string() { return Header().XML_string(); }

void cls_VideoFile_handler::XML_Header_string(const std::string& xmls) {
  Header().XML_string(xmls);
}

void cls_VideoFile_handler::Num_write_streams(int16_t count) { Header().Streams_no(count); }

// Refreshes the table from the header document. Later changes to the document do not reach the
// table until this runs again.
void cls_VideoFile_handler::Read_Stream_Info() {
  Trace("*Read_Stream_Info");
  Trapped("Read_Stream_Info of Class Module cls_AVI_handler", [&] {
    Cls_XML_header& hdr = Header();
    for (int16_t i = 1; i <= m_Num_Video_streams; ++i) {
      if (i > static_cast<int16_t>(m_Stream_Table.size())) Raise(vberr::Subscript_Out_Of_Range);
      Stream_Info& s = m_Stream_Table[static_cast<size_t>(i - 1)];
      s.Active = hdr.Stream_Active(i);
      s.Rotated = hdr.Stream_rotated(i);
      if (i == 1) m_Legacy_Stream1_Rotated = s.Rotated;
      s.Camera_Pos = hdr.Stream_CameraPos(i);
      s.Bottom = hdr.Selection_Rectangle(i, "b");
      s.Top = hdr.Selection_Rectangle(i, "t");
      s.Left = hdr.Selection_Rectangle(i, "l");
      s.Right = hdr.Selection_Rectangle(i, "r");
      // The difference is taken in double, so that it cannot overflow before CInt narrows it.
      s.Sel_Width = CInt(static_cast<double>(s.Right) - s.Left);
      s.Sel_Height = CInt(static_cast<double>(s.Bottom) - s.Top);
    }
  });
}

// Derives the picture size from the table, so Read_Stream_Info has to come first. 720 x 576 stands
// unless one or two streams are visible, and it also replaces a width or height of 0.
void cls_VideoFile_handler::Set_Multi_Stream_Size() {
  Trapped("set_Multi_Stream_Size of Class Module cls_AVI_handler", [&] {
    m_Visible_Streams = 0;
    m_Position_Present = {};
    m_Position_Active = {};
    const int16_t streams = std::min<int16_t>(m_Num_Video_streams, 5);
    for (int16_t a = 1; a <= streams; ++a) {
      const Stream_Info& s = m_Stream_Table[static_cast<size_t>(a - 1)];
      // Positions above 3 are marked under position 1. The raw position still decides visibility:
      // an active stream at position 5 marks position 1 active but does not add to
      // m_Visible_Streams.
      int16_t p = s.Camera_Pos > 3 ? int16_t{1} : s.Camera_Pos;
      if (p < 1 || p > 6) Raise(vberr::Subscript_Out_Of_Range);
      m_Position_Present[static_cast<size_t>(p - 1)] = true;
      if (s.Active) {
        m_Position_Active[static_cast<size_t>(p - 1)] = true;
        if (s.Camera_Pos == 1 || s.Camera_Pos == 2) ++m_Visible_Streams;
      }
    }
    m_Width = 720;
    m_Height = 576;
    if (m_Visible_Streams == 1) {
      if (m_Position_Active[0]) {
        const int16_t s = stream_from_pos(1);
        // stream_from_pos compares raw positions, so it gives 0 when position 1 was marked only by
        // a stream with a position above 3; without this check the index would be -1.
        if (s < 1) Raise(vberr::Subscript_Out_Of_Range);
        m_Width = m_Stream_Table[static_cast<size_t>(s - 1)].Sel_Width;
        m_Height = m_Stream_Table[static_cast<size_t>(s - 1)].Sel_Height;
      }
    } else if (m_Visible_Streams == 2) {
      const Stream_Info& one = m_Stream_Table[0];
      const Stream_Info& two = m_Stream_Table[1];
      // Two pictures stand side by side: selections of 352 x 288 and 320 x 240 give 672 x 288.
      m_Width = CInt(static_cast<double>(one.Sel_Width) + two.Sel_Width);
      m_Height = std::max(one.Sel_Height, two.Sel_Height);
    }
    if (m_Width == 0) m_Width = 720;
    if (m_Height == 0) m_Height = 576;
  });
}

// Gives the 1-based stream at a camera position, or 0 if there is none. The loop runs to the end,
// so the last match wins: with positions 1, 2, 1 in the table, position 1 gives stream 3.
int16_t cls_VideoFile_handler::stream_from_pos(int16_t position) const {
  int16_t found = 0;
  const int16_t streams = std::min<int16_t>(m_Num_Video_streams, 5);
  for (int16_t i = 1; i <= streams; ++i) {
    if (m_Stream_Table[static_cast<size_t>(i - 1)].Camera_Pos == position) found = i;
  }
  return found;
}

// A position outside 1 to 6 is an error, while a valid position that no stream occupies gives 0.
int16_t cls_VideoFile_handler::Pos_In_File(int16_t position) const {
  if (position < 1 || position > 6) Raise(vberr::Subscript_Out_Of_Range);
  return stream_from_pos(position);
}

// ---- The stream headers, by stream or by camera position.

void cls_VideoFile_handler::Stream_Offset(int16_t stream, int16_t offset) {
  // Stream numbers outside 1 to 3 are ignored without an error.
  if (stream >= 1 && stream <= 3) Header().Offset_fields(stream, offset);
}

int16_t cls_VideoFile_handler::Stream_Offset(int16_t stream) {
  return Header().Offset_fields(stream);
}

std::string cls_VideoFile_handler::Model_FileName() { return Header().Model_FileName(1); }

int16_t cls_VideoFile_handler::Camera_pos(int16_t stream) {
  return Header().Stream_CameraPos(stream);
}

// Changes the header document alone; stream_from_pos goes on using the position in m_Stream_Table
// until Read_Stream_Info runs.
void cls_VideoFile_handler::Camera_pos(int16_t stream, int16_t position) {
  Header().Stream_CameraPos(stream, position);
}

// The stream is found through the table, but the flag is set in the header document, which is then
// written to the file at once. A position without a stream changes and writes nothing.
void cls_VideoFile_handler::Set_stream_active(int16_t position, bool active) {
  const int16_t stream = position >= 1 && position <= 6 ? stream_from_pos(position) : int16_t{0};
  if (stream == 0) return;
  Header().Stream_Active(stream, active);
  Write_XML_Header();
}

// The flag comes from the document, so it shows a change by Set_stream_active that the table does
// not have yet.
bool cls_VideoFile_handler::pos_Active(int16_t position) {
  const int16_t stream = position >= 1 && position <= 6 ? stream_from_pos(position) : int16_t{0};
  return Header().Stream_Active(stream);
}

// Counts by the document's own stream number and at any camera position, unlike m_Visible_Streams,
// which takes in positions 1 and 2 only.
int16_t cls_VideoFile_handler::Active_Streams() {
  Cls_XML_header& hdr = Header();
  int16_t count = 0;
  const int16_t streams = hdr.Streams_no();
  for (int16_t stream = 1; stream <= streams; ++stream) {
    if (hdr.Stream_Active(stream)) ++count;
  }
  return count;
}

// For "sdv" files the value goes into the binary descriptor, two bytes at 3834 for the start and
// at 3836 for the end, and straight to the file. For other files it goes into the header document,
// and no write follows here.
void cls_VideoFile_handler::Selection_start(int32_t value) {
  if (m_file_suffix == "sdv") {
    Set_SDV_Selection(3834, value);
  } else {
    Header().Selection_start(1, value);
  }
}

void cls_VideoFile_handler::Selection_end(int32_t value) {
  if (m_file_suffix == "sdv") {
    Set_SDV_Selection(3836, value);
  } else {
    Header().Selection_end(1, value);
  }
}

int32_t cls_VideoFile_handler::Selection_start() {
  if (m_file_suffix == "sdv") return SDV_Selection(3834);
  // Without an XML header the selection reads as 0.
  return Has_XML_header() ? Header().Selection_start(1) : 0;
}

int32_t cls_VideoFile_handler::Selection_end() {
  if (m_file_suffix == "sdv") return SDV_Selection(3836);
  return Has_XML_header() ? Header().Selection_end(1) : 0;
}

// A descriptor too short to hold the field reads as 0, whereas Set_SDV_Selection raises an error
// for it.
int16_t cls_VideoFile_handler::SDV_Selection(size_t offset) const {
  if (m_SDV_Descriptor.size() < offset + 2) return 0;
  return Get_I16(m_SDV_Descriptor.data() + offset);
}

void cls_VideoFile_handler::Set_SDV_Selection(size_t offset, int32_t value) {
  if (m_SDV_Descriptor.size() < offset + 2) Raise(vberr::Subscript_Out_Of_Range);
  // The descriptor keeps the selection in 16 bits: a field past 32767 of a longer recording is
  // refused with a word, and the file keeps the selection it had.
  if (value < INT16_MIN || value > INT16_MAX) {
    MsgBox("Field " + std::to_string(value) +
           " is beyond the 32767 fields a selection of this file can hold!");
    return;
  }
  // The range check above keeps this cast exact; 40000, for example, would otherwise be stored as
  // -25536.
  Put_I16(m_SDV_Descriptor.data() + offset, static_cast<int16_t>(value));
  // The descriptor is written back whole, in place, as the file carries it.
  if (m_Fd < 0) Raise(vberr::Bad_File_Name_Or_Number);
  if (m_Read_only) Raise(vberr::Permission_Denied);
  Pwrite_Full(m_Fd, m_SDV_Descriptor.data(), m_SDV_Descriptor.size(), 0);
}

void cls_VideoFile_handler::Position_after_XML_header() {
  // Positions are named at every access here; the next append goes after the header text.
  if (m_After_XML_Pos > 0) m_Append_Offset = m_After_XML_Pos - 1;
}

// Replaces the header text in place, without moving the frames: the text and its zero bytes must
// end at or before the frame area.
void cls_VideoFile_handler::Write_Legacy_XML(const std::string& text) {
  if (m_XML_Pos < 1) {
    // A write on a file opened by the write itself: the record says where the frames begin.
    Read_Exact(m_QVK_Header.data(), QVK_Record_Size, 0, "Header record");
    m_XML_Pos = QVK_Record_Size + 1;
  }
  // Converted before measuring, because the limit and the record's length count file bytes: an
  // umlaut takes two bytes in UTF-8 but one in Windows-1252.
  const std::string bytes = Utf8_To_Cp1252(text);
  const int32_t area = Field(m_QVK_Header, Offset_Frame_Area);
  // A record without a usable frame-area offset falls back to the marker's place, which leaves
  // room for 99999 - 20 - 100 = 99879 bytes of text.
  const int64_t limit = area > QVK_Record_Size ? int64_t{area} : Padding_Marker_Offset;
  const int64_t start = m_XML_Pos - 1;
  const int64_t end = start + static_cast<int64_t>(bytes.size()) + int64_t{XML_Trailer};
  if (end > limit) {
    Raise(vberr::Subscript_Out_Of_Range, "Header text of " + std::to_string(bytes.size()) +
                                             " bytes does not fit before the frames");
  }
  std::vector<uint8_t> out(bytes.begin(), bytes.end());
  out.resize(out.size() + XML_Trailer, 0);
  Pwrite_Full(m_Fd, out.data(), out.size(), start);
  // The record's length follows the text, so the next read takes the whole of it.
  Set_Field(m_QVK_Header, Offset_XML_Length, static_cast<int32_t>(bytes.size()));
  // Only the four length bytes are written, so the rest of the record in the file stays untouched.
  Pwrite_Full(m_Fd, m_QVK_Header.data() + Offset_XML_Length, 4, Offset_XML_Length);
  // One past the zero bytes, counted from 1: 5000 bytes of text end at offset 20 + 5000 + 100 =
  // 5120, which is position 5121.
  m_After_XML_Pos = end + 1;
}

void cls_VideoFile_handler::Write_AVI_XML(const std::string& text) {
  uint8_t chunk[8];
  // The chunk starts with a 4-byte identifier and a 4-byte size; the text goes after these eight
  // bytes.
  Read_Exact(chunk, sizeof chunk, int64_t{m_QVXM_Pos} - 1, "Header chunk");
  int32_t size = 0;
  std::memcpy(&size, chunk + 4, sizeof size);
  size = QVXM_Data_Size(size);
  const std::string bytes = Utf8_To_Cp1252(text);
  // The chunk's size and the RIFF size stay as they are, so the text must fit the chunk's data.
  if (size < 0 || static_cast<int64_t>(bytes.size()) + int64_t{XML_Trailer} > size) {
    Raise(vberr::Subscript_Out_Of_Range, "Header text of " + std::to_string(bytes.size()) +
                                             " bytes does not fit the header chunk");
  }
  std::vector<uint8_t> out(bytes.begin(), bytes.end());
  out.resize(out.size() + XML_Trailer, 0);
  Pwrite_Full(m_Fd, out.data(), out.size(), int64_t{m_QVXM_Pos} - 1 + 8);
}

// ---- The DV side of the capture writer.

void cls_VideoFile_handler::Add_Header_padding() {
  if (m_Fd < 0) Raise(vberr::Bad_File_Name_Or_Number);
  Pwrite_Full(m_Fd, "hdrend", 6, Padding_Marker_Offset);
  Set_Field(m_QVK_Header, Offset_Frame_Area, static_cast<int32_t>(New_Frame_Area));
  m_Append_Offset = New_Frame_Area;
  Write_QVK_header();
}

// Records the current append offset as the start of the frames; the XML length field is left
// alone. Call it before any frame is appended, or the recorded start would lie behind that frame.
void cls_VideoFile_handler::Write_QVK_header_len() {
  Set_Field(m_QVK_Header, Offset_Frame_Area, CLng(static_cast<double>(m_Append_Offset)));
  Write_QVK_header();
}

void cls_VideoFile_handler::Append_DV_frame(const uint8_t* frame) {
  Trapped("append_dv_frame of cls_avi_handler", [&] {
    if (!g_Compiled) DV_Header_Check(frame);
    // The first frame may arrive with no file open: the file is then opened, its header read, and
    // frames continue from its present end.
    if (m_Fd < 0) {
      Open_For_Capture(false);
      Get_QVK_header();
      m_Append_Offset = File_Length(m_Fd);
    }
    Pwrite_Full(m_Fd, frame, DV_PAL_Frame_Size, m_Append_Offset);
    // Moved on after the write, so the offset counts frames that have been handed to the file.
    m_Append_Offset += DV_PAL_Frame_Size;
    ++m_frames_appended;
    // The time code of the frame just written (the packs parsed last could be any frame's).
    DV_Header_Parse(frame, DV_PAL_Frame_Size);
    const int32_t t = DV_Timecode_Frames();
    // Time codes up to 10 are neither compared nor remembered. Above that, a gap is only traced,
    // as the frame is already written: after 500, a frame with 503 is reported as expected 501,
    // and counting goes on from 503.
    if (t > 10) {
      if (t != m_Last_DV_Timecode_Frame + 1) {
        Trace("Expected DV frame " + std::to_string(m_Last_DV_Timecode_Frame + 1) +
              "Received frame " + std::to_string(t));
      }
      m_Last_DV_Timecode_Frame = t;
    }
  });
}

// Unlike Append_DV_frame, this neither opens a file nor counts the frame in m_frames_appended nor
// follows the time code; the file must be open and m_Append_Offset set.
void cls_VideoFile_handler::Write_frame(const uint8_t* frame) {
  if (!g_Compiled) DV_Header_Check(frame);
  if (m_Fd < 0) Raise(vberr::Bad_File_Name_Or_Number);
  Pwrite_Full(m_Fd, frame, DV_PAL_Frame_Size, m_Append_Offset);
  m_Append_Offset += DV_PAL_Frame_Size;
}

void cls_VideoFile_handler::Write_DV_frame(const uint8_t* frame) {
  Trapped("write_dv_frame of cls_avi_handler", [&] { Write_frame(frame); });
}

}  // namespace zv
