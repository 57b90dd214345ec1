// cls_VideoFile_handler: opening a .qv3 recording, closing whatever is open, the top delimiter.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/error_trap.h"
#include "core/formatting.h"
#include "core/globals.h"
#include "core/trace.h"
#include "header/cls_xml_header.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"

namespace zv {

namespace {

// A frame side beyond this is not a picture this program can show; such a header is damaged.
constexpr int32_t Max_Frame_Side = 8192;

// Runs the action when the scope is left without dismiss(), whether by a return or by an error
// that is reported here or passed on to the caller.
template <class F>
class Undo_Unless_Done {
 public:
  explicit Undo_Unless_Done(F action) : action_(std::move(action)) {}
  ~Undo_Unless_Done() {
    if (!done_) action_();
  }
  void dismiss() { done_ = true; }

 private:
  F action_;
  bool done_ = false;
};

[[noreturn]] void Refuse(const std::string& why) {
  Raise(vberr::Subscript_Out_Of_Range, "Corrupt file, (" + why + ")");
}

// Opens the recording for reading and writing. A file whose write bits are all clear is
// read-only, and refused as the system refused such a file (the tests run as root, where the
// system itself would let the open pass). With `view_only_allowed`, a file that cannot be had
// for writing is opened for reading instead, and `read_only` says so.
int Open_For_Read_Write(const std::string& path, bool view_only_allowed, bool& read_only) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
  if (!S_ISREG(st.st_mode)) Raise(vberr::Path_File_Access_Error);
  read_only = false;
  const bool write_bits = (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  if (write_bits) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd >= 0) return fd;
    const bool refused = errno == EACCES || errno == EROFS || errno == EPERM || errno == ETXTBSY;
    if (!view_only_allowed || !refused) Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
  } else if (!view_only_allowed) {
    Raise(vberr::Permission_Denied);
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
  read_only = true;
  return fd;
}

}  // namespace

void cls_VideoFile_handler::File_name(const std::string& path) {
  m_File_Name = path;
  m_file_suffix = File_Suffix(path);
}

void cls_VideoFile_handler::Open_RGB_File() {
  Trapped("Open_file of Class Module Class_RGB_file_handler", [&] {
    if (m_File_Num > 0) Close_File();
    m_file_suffix = File_Suffix(m_File_Name);
    Undo_Unless_Done undo([this] {
      Trace("*Open_RGB_file_Error");
      Abandon_Open();
    });

    struct stat st {};
    if (::stat(m_File_Name.c_str(), &st) != 0) {
      Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
    }
    m_File_Size = static_cast<int64_t>(st.st_size);
    Trace("*Open_RGB_File, begin ", "Filename = ", m_File_Name, " Filelength = ", m_File_Size);
    m_Last_Sample_Num = 0;
    m_Sample_Complete = false;
    m_Slot_File_End = 0;
    g_Sample_Read_Error = false;

    bool read_only = false;
    m_Fd = Open_For_Read_Write(m_File_Name, m_View_Read_Only, read_only);
    if (m_View_Read_Only) m_Read_only = read_only;
    m_File_Num = Take_File_Number();
    if (!Read_QV3_Headers()) return;

    Cls_XML_header& hdr = Header();
    // A header that did not parse has none of the elements below; say so plainly.
    if (!hdr.Parse_OK()) Refuse("Header not readable");
    m_RGB_X = hdr.RGB_X();
    m_RGB_Y = hdr.RGB_Y();
    if (m_RGB_X <= 0 || m_RGB_Y <= 0 || m_RGB_X > Max_Frame_Side || m_RGB_Y > Max_Frame_Side) {
      Refuse("Invalid frame size " + std::to_string(m_RGB_X) + " x " + std::to_string(m_RGB_Y));
    }
    m_Width = m_RGB_X;
    m_Height = m_RGB_Y;
    // Only the width is compared: a frame of another height is met by the field drawing.
    if (obj_DIB_Deint_target[0].Width() != m_RGB_X) {
      obj_DIB_Deint_target[0].Create(m_RGB_X, m_RGB_Y);
      obj_DIB_Deint_source[0].Create(m_RGB_X, m_RGB_Y);
    }
    obj_DIB_Rotate_Target.Create(m_RGB_Y, m_RGB_X);

    m_RGB_Interlaced = hdr.RGB_interlaced();
    m_RGB_Fourcc = hdr.RGB_fourcc();
    m_RGB_Codec = hdr.RGB_JPEG_codec();
    m_Sample_Size = hdr.RGB_Sample_Size();
    m_Rotated = hdr.RGB_Rotated();
    Read_Top_Delimiter();
    if (m_Sample_Size <= qv3::Slot_Overhead) {
      Refuse("Invalid slot size " + std::to_string(m_Sample_Size));
    }

    m_Num_RGB_Frames = hdr.Frames_no();
    if (m_Num_RGB_Frames < 0) Refuse("Invalid frame count " + std::to_string(m_Num_RGB_Frames));
    // Slot positions are 32-bit: every slot must start below 2^31.
    if (m_Num_RGB_Frames > 0 &&
        int64_t{m_Slot_Base} + int64_t{m_Num_RGB_Frames - 1} * m_Sample_Size > INT32_MAX) {
      Refuse("Slots beyond 2 GB");
    }
    m_Num_Frames = m_Num_RGB_Frames;
    m_JPEG_Quality = CInt(hdr.RGB_JPEG_Quality());

    if (m_RGB_Interlaced) {
      m_Num_Fields = 2 * m_Num_Frames;
      m_Mill_Per_Frame = 40;
      m_Mill_Per_Field = 20;
    } else {
      // One picture per 20 ms, whatever the recording opened before had.
      m_Num_Fields = m_Num_Frames;
      m_Mill_Per_Frame = 20;
      m_Mill_Per_Field = 20;
    }

    if (m_Num_RGB_Frames >= 2) {
      Trace("*Open_RGB_File, Read_RGB_sample 1");
      Read_RGB_sample(1, false);
      if (!g_Sample_Read_Error) {
        Trace("*Open_RGB_File, Read_RGB_sample 2");
        Read_RGB_sample(2, false);
      }
      if (!g_Sample_Read_Error) {
        Trace("*Open_RGB_File, Read_RGB_sample m_Num_RGB_Frames ", m_Num_RGB_Frames);
        Read_RGB_sample(m_Num_RGB_Frames, false);
      }
    }
    Trace("*Open_RGB_File end, m_File_Num = ", m_File_Num);
    undo.dismiss();
  });
}

void cls_VideoFile_handler::Abandon_Open() noexcept {
  Release_File();
  m_XML_Header.reset();
  try {
    Reset_Recording_State();
  } catch (...) {
    // Resetting plain members does not fail; nothing may escape an undo.
  }
  m_Num_Fields = 0;
  m_Num_RGB_Frames = 0;
  m_Last_Sample_Num = 0;
  m_Sample_Complete = false;
  m_Slot_File_End = 0;
}

void cls_VideoFile_handler::Close_File() {
  Trapped("Close_file of Class Module cls_AVI_handler", [&] {
    Trace("*Close_File m_File_Num = ", m_File_Num);
    if (m_File_Num == 0) return;
    // The file is let go even when the header update below fails.
    Undo_Unless_Done release([this] {
      Release_File();
      Reset_Recording_State();
    });
    m_file_suffix = File_Suffix(m_File_Name);
    if ((m_file_suffix == "qv1" || m_file_suffix == "qv2") && m_frames_appended > 0) {
      Cls_XML_header& hdr = Header();
      hdr.Frames_no(CInt(static_cast<double>(hdr.Frames_no()) + m_frames_appended));
      m_frames_appended = 0;
      Write_XML_Header();
    }
    // In any case: a capture to heat.QV3 must count its frames in the header as heat.qv3 does.
    if (Is_QV3_Suffix(m_file_suffix)) {
      Trace("*Close_File qv3, m_RGB_frames_appended = ", m_RGB_frames_appended);
      if (m_RGB_frames_appended > 0) {
        Cls_XML_header& hdr = Header();
        hdr.Frames_no(CInt(static_cast<double>(hdr.Frames_no()) + m_RGB_frames_appended));
        m_RGB_frames_appended = 0;
        if (m_Measured_Sample_Size > 0) hdr.RGB_Sample_Size(m_Measured_Sample_Size);
        m_Segments = CInt(static_cast<double>(hdr.Segments_no()) + 1);
        hdr.Segments_no(m_Segments);
        if (m_Largest_JPEG > hdr.RGB_Compressed_max_Size()) {
          hdr.RGB_Compressed_max_Size(m_Largest_JPEG);
        }
        if (m_Smallest_JPEG < hdr.RGB_Compressed_min_Size()) {
          hdr.RGB_Compressed_min_Size(m_Smallest_JPEG);
        }
        Write_QV3_header();
      }
    }
  });
}

void cls_VideoFile_handler::Reset_Recording_State() {
  if (M_index >= 0 && static_cast<size_t>(M_index) < g_File_Slot_State.size()) {
    g_File_Slot_State[static_cast<size_t>(M_index)] = 0;
  }
  m_file_suffix.clear();
  m_Width = 0;
  m_Height = 0;
  m_Num_Frames = 0;
  m_Mill_Per_Frame = 0;
  m_Rotated = false;
  Reset_Legacy_State();
}

void cls_VideoFile_handler::Read_Top_Delimiter() {
  std::string text = Header().Hdr_spare1();
  // A row written with a decimal comma (a locale's number format) reads as well.
  std::replace(text.begin(), text.end(), ',', '.');
  m_Topdelim_Y = text == "0000" ? int16_t{0} : CInt(text);
}

int32_t cls_VideoFile_handler::Num_fields() const { return m_Num_Fields; }

int16_t cls_VideoFile_handler::mill_per_frame() const {
  const int16_t v = CInt(static_cast<double>(m_Mill_Per_Frame));
  if (m_file_suffix == "avi" || m_file_suffix == "AVI" || m_file_suffix == "sdv" ||
      m_file_suffix == "qv1" || m_file_suffix == "qv2") {
    // The legacy containers step by fields; nothing in this program de-interlaces an AVI.
    return CInt(v / 2.0);
  }
  return v;
}

}  // namespace zv
