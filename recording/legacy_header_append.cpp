// cls_VideoFile_handler: chunks appended to an AVI recording (the DV header record, the header
// XML), the RIFF header and the main AVI header written back, and the .sdv descriptor written
// back.
//
// An append goes right after the RIFF data the file declares and then makes the RIFF size cover
// the new chunk. It is only done where that place is the end of the file: a file with a second
// RIFF part (or anything else after its RIFF data) would have that part overwritten, and a file
// shorter than its RIFF size is damaged already. The chunk is written before the RIFF size, so a
// write cut short leaves a file that reads as it did before.
#include <cstring>
#include <string>
#include <vector>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "header/cls_xml_header.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/file_io.h"
#include "recording/le_bytes.h"

namespace zv {

namespace {

constexpr size_t DV_Header_Record_Size = 23860;
constexpr int32_t DV_Header_Record_Field = 21974;
constexpr size_t XML_Area_Size = 30000;
// The RIFF header, the "LIST" "hdrl" header, the "avih" chunk header and the main AVI header.
constexpr size_t Avi_Header_Record_Size = 88;
constexpr size_t Micro_Sec_Per_Frame_At = 32;

}  // namespace

int32_t cls_VideoFile_handler::QVXM_Data_Size(int32_t stored) {
  constexpr int32_t Older_Stored_Size = 60000;
  return stored == Older_Stored_Size ? static_cast<int32_t>(XML_Area_Size) : stored;
}

int64_t cls_VideoFile_handler::Riff_Append_Offset() {
  if (m_Fd < 0) Raise(vberr::Bad_File_Name_Or_Number);
  if (m_Read_only) Raise(vberr::Permission_Denied);
  Read_Exact(m_RIFF_Header.data(), m_RIFF_Header.size(), 0, "RIFF header");
  if (std::memcmp(m_RIFF_Header.data(), "RIFF", 4) != 0) {
    Raise(vberr::Invalid_Procedure_Call, "Not a RIFF file: " + m_File_Name);
  }
  m_RIFF_Header_Read = true;
  const int64_t riff_size = Get_U32(m_RIFF_Header.data() + 4);
  // RIFF data of odd length is followed by a pad byte.
  const int64_t end = riff_size + 8 + (riff_size & 1);
  const int64_t length = File_Length(m_Fd);
  if (length > end) {
    char next[4] = {};
    const bool more_parts = Pread_Full(m_Fd, next, sizeof next, end) == sizeof next &&
                            std::memcmp(next, "RIFF", 4) == 0;
    Raise(vberr::Invalid_Procedure_Call,
          more_parts ? "The file has more than one RIFF part; nothing appended"
                     : "The file holds " + std::to_string(length - end) +
                           " bytes after its RIFF data; nothing appended");
  }
  if (length < riff_size + 8) {
    Raise(vberr::Invalid_Procedure_Call,
          "Corrupt file, (RIFF size " + std::to_string(riff_size) + " beyond the end of the file)");
  }
  return end;
}

void cls_VideoFile_handler::Append_Riff_Chunk(int64_t at, const char* id,
                                              const std::vector<uint8_t>& data) {
  const int64_t padded = static_cast<int64_t>(data.size()) + int64_t(data.size() & 1);
  const int64_t new_riff_size = at + 8 + padded - 8;
  if (data.size() > INT32_MAX || new_riff_size > INT32_MAX) {
    Raise(vberr::Overflow, "The file would pass the RIFF size limit; nothing appended");
  }
  std::vector<uint8_t> chunk(8 + static_cast<size_t>(padded), 0);
  std::memcpy(chunk.data(), id, 4);
  Put_U32(chunk.data() + 4, static_cast<uint32_t>(data.size()));
  std::memcpy(chunk.data() + 8, data.data(), data.size());
  Pwrite_Full(m_Fd, chunk.data(), chunk.size(), at);
  Fsync_File(m_Fd);
  Put_U32(m_RIFF_Header.data() + 4, static_cast<uint32_t>(new_riff_size));
  Rewrite_AVI_Header();
  Fsync_File(m_Fd);
}

void cls_VideoFile_handler::Append_DV_header() {
  const int64_t at = Riff_Append_Offset();
  std::vector<uint8_t> record(DV_Header_Record_Size, 0);
  std::memcpy(record.data(), "PKDV", 4);
  Put_U32(record.data() + 4, static_cast<uint32_t>(DV_Header_Record_Field));
  Append_Riff_Chunk(at, "PKHD", record);
  m_PKA_Pos[5] = static_cast<int32_t>(at + 1);
}

void cls_VideoFile_handler::Append_XML_header() {
  if (m_Read_only) {
    MsgBox("File is Read Only!");
    return;
  }
  const int64_t at = Riff_Append_Offset();
  Cls_XML_header& hdr = Header();
  if (m_Golf_Header) hdr.Golfing(true);
  hdr.Create_Header();
  std::string text = hdr.XML_string();
  const std::string bytes = Utf8_To_Cp1252(text);
  // A header cut short would be a broken document in the file: refused instead.
  if (bytes.size() > XML_Area_Size) {
    Raise(vberr::Subscript_Out_Of_Range, "Header text of " + std::to_string(bytes.size()) +
                                             " bytes does not fit the header chunk");
  }
  text.append(XML_Area_Size - bytes.size(), ' ');
  Validate_XML_string(text);
  std::vector<uint8_t> data(bytes.begin(), bytes.end());
  data.resize(XML_Area_Size, ' ');
  Append_Riff_Chunk(at, "QVXM", data);
  Parse_Chunks();
}

void cls_VideoFile_handler::Rewrite_AVI_Header() {
  // Only a header read from this file: before that the copy holds nothing to write.
  if (!m_RIFF_Header_Read) {
    Raise(vberr::Invalid_Procedure_Call, "No RIFF header read from the open file");
  }
  if (m_Fd < 0) Raise(vberr::Bad_File_Name_Or_Number);
  if (m_Read_only) Raise(vberr::Permission_Denied);
  Pwrite_Full(m_Fd, m_RIFF_Header.data(), m_RIFF_Header.size(), 0);
}

void cls_VideoFile_handler::Force_Framerate(int32_t fps) {
  if (fps == 0) Raise(vberr::Division_By_Zero);
  const int32_t micro_sec = CLng(1000000.0 / fps);
  if (m_Fd < 0) Raise(vberr::Bad_File_Name_Or_Number);
  if (m_Read_only) Raise(vberr::Permission_Denied);
  // Taken from the file now, so only the frame period changes whatever was written meanwhile.
  m_AVI_Chunk.assign(Avi_Header_Record_Size, 0);
  Read_Exact(m_AVI_Chunk.data(), m_AVI_Chunk.size(), 0, "AVI header");
  const uint8_t* h = m_AVI_Chunk.data();
  if (std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 12, "LIST", 4) != 0 ||
      std::memcmp(h + 20, "hdrl", 4) != 0 || std::memcmp(h + 24, "avih", 4) != 0) {
    Raise(vberr::Invalid_Procedure_Call, "No main AVI header at the start of " + m_File_Name);
  }
  Put_U32(m_AVI_Chunk.data() + Micro_Sec_Per_Frame_At, static_cast<uint32_t>(micro_sec));
  Pwrite_Full(m_Fd, m_AVI_Chunk.data(), m_AVI_Chunk.size(), 0);
  Fsync_File(m_Fd);
}

void cls_VideoFile_handler::Rewrite_DV_header() {
  Trapped_With_Own_Message(
      [&] {
        // The descriptor belongs to the .sdv file it was read from; any other file would get
        // it over its own first bytes.
        if (m_file_suffix != "sdv" || m_SDV_Descriptor.empty()) {
          Raise(vberr::Invalid_Procedure_Call, "No DV header record read from the open file");
        }
        if (m_Fd < 0 || File_num() < 1) Raise(vberr::Bad_File_Name_Or_Number);
        if (m_Read_only) Raise(vberr::Permission_Denied);
        Pwrite_Full(m_Fd, m_SDV_Descriptor.data(), m_SDV_Descriptor.size(), 0);
        Fsync_File(m_Fd);
      },
      [](const VbError& error) {
        MsgBox("Error rewrite DV header" + error.description() + " " +
               std::to_string(error.number()));
      });
}

}  // namespace zv
