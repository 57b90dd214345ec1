// cls_VideoFile_handler: converting the open DV recording into a QVK1 recording (.qv2) beside
// it, through the capture writer's own steps on a second handler: the record, a new default
// header, the padding up to the frame area, then the frames of stream 1.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/error_trap.h"
#include "core/globals.h"
#include "core/trace.h"
#include "header/cls_xml_header.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/dv_dif.h"
#include "recording/file_io.h"

namespace zv {

namespace {

// The recording's name with its suffix (the text after the last dot of the file name) made
// "qv2"; a name without one gets it added.
std::filesystem::path Converted_Name(const std::string& source) {
  std::filesystem::path target(source);
  target.replace_extension(".qv2");
  return target;
}

bool Same_File(const std::filesystem::path& a, const std::filesystem::path& b) {
  if (a == b) return true;
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

std::string cls_VideoFile_handler::Convert_TO_QV2() {
  Trace("*Convert_TO_QV2, File_name = ", m_File_Name);
  namespace fs = std::filesystem;
  if (m_File_Num <= 0 || m_Fd < 0) Raise(vberr::Bad_File_Name_Or_Number);
  const fs::path target = Converted_Name(m_File_Name);
  if (Same_File(target, m_File_Name)) {
    Raise(vberr::File_Already_Exists,
          "The converted recording would replace its own source: " + target.string());
  }
  // Only whole PAL DV25 frames make a .qv2 recording; anything else would be written as garbage
  // or read from beyond the frame.
  Read_Frame(1, 1);
  if (m_Frame_In_Store != 1 || !m_Frame_Data || m_Frame_Data_Length < DV_PAL_Frame_Size) {
    Raise(vberr::Subscript_Out_Of_Range, "No PAL DV frames to convert in " + m_File_Name);
  }

  // Made here, never over a file of that name: an earlier conversion or another recording.
  const int made =
      ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (made < 0) {
    const int err = errno;
    Raise(err == EEXIST ? vberr::File_Already_Exists : Vb_Error_From_Errno(err),
          target.string() + ": " + std::strerror(err));
  }
  ::close(made);

  cls_VideoFile_handler writer;
  // Not one of the program's file slots.
  writer.Player_index(-1);
  bool done = false;
  struct Remove_Unless_Done {
    cls_VideoFile_handler& writer;
    const fs::path& target;
    const bool& done;
    ~Remove_Unless_Done() {
      writer.Release_File();
      if (!done) {
        std::error_code ec;
        fs::remove(target, ec);
      }
    }
  } remove_unless_done{writer, target, done};

  writer.File_name(target.string());
  writer.Open_For_Capture(true);
  Cls_XML_header& header = writer.Header();
  {
    // A golf header, with its section and the stream headers that only a golf build makes; the
    // program's own header kind is put back at once.
    struct Golf_Build {
      bool was = g_Golf_Header;
      Golf_Build() { g_Golf_Header = true; }
      ~Golf_Build() { g_Golf_Header = was; }
    } golf_build;
    header.Golfing(true);
    header.Create_Header();
  }
  // The one stream: shown, at camera position 1, the whole frame selected.
  header.Streams_no(1);
  header.Stream_Active(1, true);
  header.Stream_CameraPos(1, 1);
  header.Selection_Rectangle(1, "r", 720);
  header.Selection_Rectangle(1, "b", 576);
  writer.Write_QVK_header();
  writer.Write_Legacy_XML(header.XML_string());
  writer.Add_Header_padding();
  for (int32_t i = 1; i <= m_Num_Frames; ++i) {
    Read_Frame(i, 1);
    if (m_Frame_In_Store != i || !m_Frame_Data || m_Frame_Data_Length < DV_PAL_Frame_Size) {
      Raise(vberr::Subscript_Out_Of_Range, "Frame " + std::to_string(i) + " could not be read");
    }
    writer.Write_frame(m_Frame_Data);
  }
  // The header counts the frames written, as a capture's close counts those it appended.
  header.Frames_no(CInt(static_cast<double>(m_Num_Frames)));
  writer.Write_Legacy_XML(header.XML_string());
  Fsync_File(writer.m_Fd);
  done = true;
  return target.string();
}

}  // namespace zv
