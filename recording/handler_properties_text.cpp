// cls_VideoFile_handler: the properties text of the open recording, the file's dates, and the
// diagnostics (file in use, slot size against the markers in the file).
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <span>
#include <vector>

#include "core/error_trap.h"
#include "core/file_utils.h"
#include "core/formatting.h"
#include "core/general_date.h"
#include "core/system_info.h"
#include "core/trace.h"
#include "header/cls_xml_header.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/encoding.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/qv3_container.h"

namespace zv {

namespace {

// How much of a recording the slot-size check looks at for the first two slot markers.
constexpr size_t Analyze_Bytes = 400000;

std::string Decimal(int64_t value) { return std::to_string(value); }

struct statx File_Statx(const std::string& path) {
  struct statx st {};
  if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) {
    Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
  }
  return st;
}

// Closes a descriptor at the end of the scope, whatever ends it.
class Fd_Closer {
 public:
  explicit Fd_Closer(int fd) : fd_(fd) {}
  ~Fd_Closer() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd_Closer(const Fd_Closer&) = delete;
  Fd_Closer& operator=(const Fd_Closer&) = delete;

 private:
  int fd_;
};

}  // namespace

std::string cls_VideoFile_handler::QV3_Properties() {
  if (m_File_Name.empty()) return {};
  Cls_XML_header& hdr = Header();
  std::vector<std::string> lines;
  const int16_t frames = hdr.Frames_no();

  // The length is asked of the file system each time, as the file may be growing.
  lines.push_back(
      "File size: " +
      Regional_Shortest(static_cast<double>(Get_File_Size(m_File_Name)) / 1048576.0, 1) + " MB");
  const double length = static_cast<double>(Get_File_Size(m_File_Name));
  lines.push_back("Average frame size : " +
                  Decimal(static_cast<int64_t>(Int(Int(Vb_Divide(length, frames)) / 1024.0))) +
                  " kB");
  const int64_t frame_bytes = int64_t{m_RGB_X} * m_RGB_Y * 3;
  if (frame_bytes > INT32_MAX) Raise(vberr::Overflow);
  const double per_frame = Vb_Divide(static_cast<double>(Get_File_Size(m_File_Name)), frames);
  lines.push_back("Average compression ratio : " +
                  Decimal(static_cast<int64_t>(
                      Int(Vb_Divide(per_frame, static_cast<double>(frame_bytes)) * 100.0))) +
                  "%");
  lines.push_back("Frames : " + Decimal(frames));
  // The statistics and notes the capture side keeps are only shown: one the header does not
  // hold readably shows as nothing, and the others still show.
  lines.push_back("Segments : " + Text_Or_Empty([&] { return Decimal(hdr.Segments_no()); }));
  bool rotated = false;
  Caught([&] { rotated = hdr.RGB_Rotated(); });
  lines.push_back("Rotated : " + Bool_To_String(rotated));
  lines.push_back("Marathon : " + Text_Or_Empty([&] { return hdr.Marathon_mode(); }));
  if (rotated) {
    lines.push_back("Dimensions : " + Decimal(m_RGB_Y) + "*" + Decimal(m_RGB_X) + " Rotated");
  } else {
    lines.push_back("Dimensions : " + Decimal(m_RGB_X) + "*" + Decimal(m_RGB_Y));
  }
  lines.push_back("Fourcc : " + m_RGB_Fourcc);
  lines.push_back("Codec : " + m_RGB_Codec);
  lines.push_back("Base Quality : " + Decimal(m_JPEG_Quality));
  lines.push_back("Reduced Quality instances : " +
                  Text_Or_Empty([&] { return Decimal(hdr.JPG_Reduced_Qual_num()); }));
  lines.push_back("JPG Threshold : " + Text_Or_Empty([&] { return hdr.RGB_Max_Seen_size(); }) +
                  "/" + Text_Or_Empty([&] { return hdr.RGB_Comp_Threshold(); }));
  lines.push_back("Max JPG : " +
                  Text_Or_Empty([&] { return Decimal(hdr.RGB_Compressed_max_Size()); }));
  lines.push_back("Min JPG : " +
                  Text_Or_Empty([&] { return Decimal(hdr.RGB_Compressed_min_Size()); }));
  lines.push_back("Measured fps : " + Text_Or_Empty([&] { return hdr.RGB_fps(); }));
  lines.push_back("Interlaced : " +
                  Text_Or_Empty([&] { return Bool_To_String(hdr.RGB_interlaced()); }));
  lines.push_back("Capture Computer : " + Text_Or_Empty([&] { return hdr.Comp_Name(); }));
  lines.push_back("Capture property : " + Text_Or_Empty([&] { return hdr.Capture_property(); }));
  lines.push_back("Capture .exe name : " + Text_Or_Empty([&] { return hdr.Exe_Name(); }));
  lines.push_back("Phidget serial : " + Text_Or_Empty([&] { return hdr.Phidget_serial(); }));
  lines.push_back("Comment : " + Text_Or_Empty([&] { return hdr.File_comment1(); }));

  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines[i];
  }
  return text;
}

std::string cls_VideoFile_handler::DateLastModified() const {
  return General_Date_Time_Text(Local_Date_Time_Of(File_Statx(m_File_Name).stx_mtime.tv_sec));
}

std::string cls_VideoFile_handler::DateCreated() const {
  const struct statx st = File_Statx(m_File_Name);
  // Not every file system keeps a birth time; the last change of the contents is the nearest.
  const struct statx_timestamp& born = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_mtime;
  return General_Date_Time_Text(Local_Date_Time_Of(born.tv_sec));
}

int16_t cls_VideoFile_handler::IsFileInUse(const std::string& path) {
  Trace("*IsFileInUse begin, file =  ", path);
  int16_t result = -999;
  if (FileExists(path)) {
    Trace("*IsFileInUse 1  ");
    // There are no sharing modes here: a file is had for oneself when it can be opened and
    // locked exclusively, which any other holder of a lock prevents.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    result = -1;
    if (fd >= 0) {
      if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        result = 0;
        ::flock(fd, LOCK_UN);
      }
      ::close(fd);
    }
  } else {
    Trace("*IsFileInUse 2  ");
  }
  Trace("*IsFileInUse end  ");
  return result;
}

void cls_VideoFile_handler::Analyze_Sample_Length(const std::string& file_name) {
  Trace("*Analyze_Sample_Length filename = ", file_name);
  Trace("*Analyze_Sample_Length 2");
  // The named file gets a descriptor and a header document of its own: checking a file must not
  // take the open recording's file number or replace its header.
  const int fd = ::open(file_name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
  Fd_Closer closer(fd);
  Cls_XML_header header;
  header.XML_string(Cp1252_To_Utf8(Read_QV3_Header_Record(fd).xml));

  std::vector<uint8_t> bytes(Analyze_Bytes);
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  Trace("*Analyze_Sample_Length 3");

  int32_t hits[2] = {0, 0};
  size_t from = 0;
  for (int my_j = 1; my_j <= 2; ++my_j) {
    Trace("*Analyze_Sample_Length 4, my_j = ", my_j);
    const int32_t at = from < bytes.size()
                           ? Find_Byte_Array(std::span<const uint8_t>(bytes).subspan(from), "RGBS")
                           : 0;
    if (at == 0) {
      Raise(vberr::Subscript_Out_Of_Range,
            "fewer than two RGBS markers in the first " + std::to_string(Analyze_Bytes) + " bytes");
    }
    hits[my_j - 1] = static_cast<int32_t>(from) + at;
    from = static_cast<size_t>(hits[my_j - 1]);
  }
  const int32_t distance = hits[1] - hits[0];
  const int32_t sample_size = header.RGB_Sample_Size();
  Trace("*Analyze_Sample_Length 5");
  Trace(sample_size, " *temp_XML_header_samplesize= ");
  Trace(distance, " *RGBS_distance = ");
  if (sample_size != distance) MsgBox("sample size missmatch!");
  Trace("*Analyze_Sample_Length, end ");
}

void cls_VideoFile_handler::DIB_to_File(bool /*do_Compress*/, cDIBSection* /*obj_DIB_array*/,
                                        int16_t /*last_DIB*/) {}

}  // namespace zv
