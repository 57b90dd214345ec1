// cls_VideoFile_handler: the properties text of a recording of any family, a few header items of
// the golf variant, and writing an AVI recording's edited text chunk back.
#include <algorithm>
#include <cctype>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/system_info.h"
#include "header/cls_xml_header.h"
#include "platform/dialogs.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/dv_dif.h"
#include "recording/file_io.h"

namespace zv {

namespace {

constexpr const char* CRLF = "\r\n";
constexpr int32_t Drive_CD_Rom = 5;

}  // namespace

bool cls_VideoFile_handler::Has_weight_data() { return Header().Has_weight_data(); }

// The index is fixed at 1, as in the two offsets below, so no other entry can be reached through
// these getters.
float cls_VideoFile_handler::model_size_factor() {
  return static_cast<float>(Header().model_size_factor(1));
}

int16_t cls_VideoFile_handler::model_X_offset() { return Header().model_X_offset(1); }
int16_t cls_VideoFile_handler::model_Y_offset() { return Header().model_Y_offset(1); }

// Built in three steps: the file lines, one block chosen by the suffix, then the header lines. A
// suffix that matches no block still gets the first and last parts.
std::string cls_VideoFile_handler::Property_String() {
  const double length = static_cast<double>(Get_File_Size(m_File_Name));
  // Bytes over 1024 * 1024: a file of 5242880 bytes comes to 5.
  const std::string size_mb = Regional_Shortest(length / 1048576.0, 1);
  std::string s;
  const std::string& suffix = m_file_suffix;
  // The qv3 block below writes its own size line, so the size would otherwise appear twice.
  if (suffix != "qv3") {
    s += "File name : " + m_File_Name + CRLF;
    s += "File size= " + size_mb + " mByte" + CRLF;
  }
  const std::string dimensions = std::to_string(m_Width) + " * " + std::to_string(m_Height);
  if (suffix == "dv") {
    s += "Num frames = " + std::to_string(m_Num_Frames) + CRLF;
    s += "Dimensions w*h = " + dimensions + CRLF;
    s += "NTSC: " + Bool_To_String(m_NTSC) + CRLF;
    // The stored length is in thousandths of a second: 12500 gives 12.5.
    s += "Clip length = " + Regional_Shortest(m_Clip_length / 1000.0, 1) + " sec" + CRLF;
  } else if (suffix == "avi" || suffix == "AVI") {
    // This count comes from the AVI information, while the kByte/frame line below divides by
    // m_Num_Frames.
    s += "Num frames = " + std::to_string(m_AVI_Info.NumFrames()) + CRLF;
    s += "Dimensions w*h = " + dimensions + CRLF;
    s += "NTSC: " + Bool_To_String(m_NTSC) + CRLF;
    s += "Fourcc = " + m_AVI_Info.VideoCodec() + CRLF;
    // With no frame time the line is left out; a time of 40 gives 25.
    if (m_Mill_Per_Frame > 0) {
      s += "Fps = " + Regional_Shortest(1000.0 / m_Mill_Per_Frame, 1) + CRLF;
    }
    if (m_Num_Frames > 0) {
      // The whole file is spread over the frames, headers and other chunks included, so this is an
      // average and not the size of a frame: 14400000 bytes over 100 frames give 140.625 before
      // formatting.
      s += "kByte/frame =   " + Regional_Shortest(length / m_Num_Frames / 1024.0, 0) + CRLF;
    }
    s += "Has XML chunk = " + Bool_To_String(Has_XML_header()) + CRLF;
    if (m_AVI_Info.More_RIFF_Parts()) {
      s += std::string("Only the first RIFF part is read") + CRLF;
    }
  } else if (suffix == "qv1" || suffix == "qv2") {
    Cls_XML_header& hdr = Header();
    s += "Num frames = " + std::to_string(m_Num_Frames);
    // 500 frames in two streams read "500*2"; a single stream shows the bare number.
    if (m_Num_Video_streams > 1) s += "*" + std::to_string(m_Num_Video_streams);
    s += CRLF;
    s += "Num streams = " + std::to_string(m_Num_Video_streams) + CRLF;
    s += "Clip length = " + Regional_Shortest(m_Clip_length / 1000.0, 1) + " sec" + CRLF;
    const bool rotated = hdr.Stream_rotated(1);
    s += "Dimensions w*h = " + dimensions;
    if (rotated) {
      // The same two numbers swapped: 720 * 576 is followed by 576 * 720. The rotation flag is
      // that of stream 1.
      s += " Rotated dimensions = " + std::to_string(m_Height) + " * " + std::to_string(m_Width);
    }
    s += CRLF;
    s += "NTSC: " + Bool_To_String(m_NTSC) + CRLF;
    if (is_DV()) {
      // DV_Is_Wide takes no argument and answers from the last parse, so this call has to come
      // first.
      DV_Header_Parse(m_Multi_Buffer.data(), m_Multi_Buffer.size());
      s += "Wide-screen = " + Bool_To_String(DV_Is_Wide()) + CRLF;
    }
    s += "Rotated = " + Bool_To_String(rotated) + CRLF;
    s += "Fourcc = " + g_DV_FourCC + CRLF;
    // A floating-point division by zero would not stop by itself, so the error is raised by hand.
    // The caller then gets no text at all, unlike the AVI block, which only drops the line.
    if (m_Mill_Per_Frame == 0) Raise(vberr::Division_By_Zero);
    s += "Fps = " + Regional_Shortest(1000.0 / m_Mill_Per_Frame, 1) + CRLF;
    for (int16_t n = 1; n <= 3; ++n) {
      s += "Comment" + std::to_string(n) + "= " + hdr.comment(n) + CRLF;
    }
    s += "Subject name = " + hdr.Subject_name() + CRLF;
  } else if (suffix == "qv3") {
    Cls_XML_header& hdr = Header();
    s += "File_size: " + size_mb + " MB" + CRLF;
    // The header holds the opposite flag, hence the negation.
    s += "Progressive : " + Bool_To_String(!hdr.RGB_interlaced()) + CRLF;
    s += "Frames : " + std::to_string(hdr.Frames_no()) + CRLF;
    s += "Dimensions : " + std::to_string(m_RGB_X) + "*" + std::to_string(m_RGB_Y) + CRLF;
    s += "Rotated : " + Bool_To_String(hdr.RGB_Rotated()) + CRLF;
    s += "Fourcc : " + m_RGB_Fourcc + CRLF;
    s += "Codec : " + m_RGB_Codec + CRLF;
    s += "Quality : " + std::to_string(m_JPEG_Quality) + CRLF;
    s += "Measured fps : " + hdr.RGB_fps() + CRLF;
    s += "Phidget serial  : " + hdr.Phidget_serial() + CRLF;
    s += "Comment : " + hdr.comment(1) + CRLF;
  }
  // Depends on the header alone, so these lines can follow the block of whichever suffix matched.
  if (Has_XML_header()) {
    Cls_XML_header& hdr = Header();
    s += "Selection start/end = " + std::to_string(Selection_start()) + "/" +
         std::to_string(Selection_end()) + CRLF;
    const std::string app = hdr.SpecApp();
    s += "Special application =  " + app + CRLF;
    // Upper-cased in a copy, so "Golf" and "golf" both match while the line above shows the text
    // as stored.
    std::string upper = app;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    if (upper == "GOLF") {
      s += "Swing top at =  " + std::to_string(hdr.Top_field()) + CRLF;
      s += "Swing impact at =  " + std::to_string(hdr.Impact_field()) + CRLF;
    }
    // Exactly two streams: a recording with three gets no offset line.
    if (m_Num_Video_streams == 2) {
      s += "Stream 2 offset =  " + std::to_string(hdr.Offset_fields(2)) + CRLF;
    }
  }
  return s;
}

// frameno counts from 1. The two refusals come before anything is touched, and the caller gets no
// result to tell whether the text was written.
void cls_VideoFile_handler::Rewrite_Text_Buffer(int16_t frameno) {
  if (m_DriveType == Drive_CD_Rom) {
    MsgBox("AVI file is on CD-ROM!");
    return;
  }
  if (m_Read_only) {
    MsgBox("AVI file is read only");
    return;
  }
  Caught([&] {
    if (!Has_Text_Stream() || frameno < 1 || static_cast<size_t>(frameno) > m_Text_Index.size()) {
      return;
    }
    const AVI_Index_Entry& entry = m_Text_Index[static_cast<size_t>(frameno) - 1];
    m_Text_Pos = Index_Chunk_Pos(entry) + 9;  // 1-based, past the chunk header
    // The buffer goes back into its own chunk, never past it nor into another chunk.
    const size_t size =
        std::min(m_Text_Buffer.size(), static_cast<size_t>(std::max(entry.dwChunkLength, 0)));
    // A position below 1 would turn into a negative file offset in the write.
    if (m_Fd < 0 || m_Text_Pos < 1) return;
    // A negative answer means the chunk is not to be written, and the file stays as it is.
    if (Text_Chunk_For_Write(entry, static_cast<int64_t>(size)) < 0) return;
    // Back to a 0-based offset: a chunk at 1000 has m_Text_Pos 1009 and is written from 1008. A
    // buffer of 300 bytes for a chunk of 256 writes 256; a shorter buffer leaves the chunk's
    // remaining bytes unchanged.
    Pwrite_Full(m_Fd, m_Text_Buffer.data(), size, m_Text_Pos - 1);
  });
}

}  // namespace zv
