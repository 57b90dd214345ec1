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
#include "platform/encoding.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/open_refusal.h"
#include "recording/qv3_container.h"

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

// What the file system says of the file while it is opened and its header read (missing, a
// folder, not to be had for reading, a failing disk) is the file's trouble, not the program's.
bool Is_File_Error(int32_t number) {
  switch (number) {
    case vberr::File_Not_Found:
    case vberr::Device_IO_Error:
    case vberr::Input_Past_End_Of_File:
    case vberr::Permission_Denied:
    case vberr::Path_File_Access_Error:
    case vberr::Path_Not_Found:
      return true;
    default:
      return false;
  }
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
  m_Last_Found_Path.clear();
  m_file_suffix = File_Suffix(path);
}

void cls_VideoFile_handler::Open_RGB_File() {
  m_Open_Refusal.clear();
  Trapped_Answering(
      "Open_file of Class Module Class_RGB_file_handler",
      [&] {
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
        m_Sample_Past_End = false;
        m_Whole_Frames = -1;
        m_Slot_File_End = 0;
        g_Sample_Read_Error = false;

        bool read_only = false;
        m_Fd = Open_For_Read_Write(m_File_Name, m_View_Read_Only, read_only);
        if (m_View_Read_Only) m_Read_only = read_only;
        m_File_Num = Take_File_Number();
        Read_Header_For_Open();

        // Every frame fact is checked before anything is made from it; a value that cannot be
        // used refuses the file, naming the value.
        Cls_XML_header& hdr = Header();
        const auto value = [this](const char* what, auto read) {
          decltype(read()) v{};
          const std::string problem = Header_Value_Problem(what, [&] { v = read(); });
          if (!problem.empty()) Refuse_Value(problem);
          return v;
        };
        const auto side = [&](const char* what, auto read) {
          const int16_t v = value(what, read);
          if (v <= 0 || v > Max_Frame_Side) Refuse_Value(Out_Of_Range(what));
          return v;
        };
        m_RGB_X = side("The frame width (RGB_X)", [&] { return hdr.RGB_X(); });
        m_RGB_Y = side("The frame height (RGB_Y)", [&] { return hdr.RGB_Y(); });
        m_RGB_Interlaced =
            value("The interlace switch (RGB_interlaced)", [&] { return hdr.RGB_interlaced(); });
        m_RGB_Fourcc = value("The frame coding (RGB_fourcc)", [&] { return hdr.RGB_fourcc(); });
        m_RGB_Codec = hdr.RGB_JPEG_codec();
        const char* const slot_size = "The slot size (RGB_sample_size)";
        m_Sample_Size = value(slot_size, [&] { return hdr.RGB_Sample_Size(); });
        if (m_Sample_Size <= qv3::Slot_Overhead) Refuse_Value(Out_Of_Range(slot_size));
        m_Rotated = value("The rotation switch (RGB_rotated)", [&] { return hdr.RGB_Rotated(); });
        // The top delimiter is only a guide drawn over the picture: a row that is not a number
        // draws none. Without the element the command that sets the row could not store it.
        value("The top delimiter (hdr_spare1)", [&] { return hdr.Hdr_spare1(); });
        if (!Header_Value_Problem({}, [&] { Read_Top_Delimiter(); }).empty()) m_Topdelim_Y = 0;
        const char* const frame_count = "The frame count (num_frames)";
        m_Num_RGB_Frames = value(frame_count, [&] { return hdr.Frames_no(); });
        if (m_Num_RGB_Frames < 0) Refuse_Value(Out_Of_Range(frame_count));
        // Slot positions are 32-bit: every slot must start below 2^31.
        if (m_Num_RGB_Frames > 0 &&
            int64_t{m_Slot_Base} + int64_t{m_Num_RGB_Frames - 1} * m_Sample_Size > INT32_MAX) {
          Refuse_Value(Out_Of_Range(slot_size));
        }
        // A file that ends before its first slot does holds nothing to show.
        if (m_Num_RGB_Frames > 0 &&
            m_File_Size < int64_t{qv3::Header_Record_Size} + m_Sample_Size) {
          Refuse_Open(std::string(No_Video_Frames));
        }
        // A file that ends after its first slot but before its last (a capture or a copy
        // interrupted) still holds the frames before the cut, which are shown and timed.
        Count_Whole_Frames(m_File_Size);
        // The quality is only told in the recording's properties: one that is not a number is 0.
        const std::string quality = hdr.RGB_JPEG_Quality();
        if (!Header_Value_Problem({}, [&] { m_JPEG_Quality = CInt(quality); }).empty()) {
          m_JPEG_Quality = 0;
        }

        m_Width = m_RGB_X;
        m_Height = m_RGB_Y;
        // Only the width is compared: a frame of another height is met by the field drawing.
        if (obj_DIB_Deint_target[0].Width() != m_RGB_X) {
          obj_DIB_Deint_target[0].Create(m_RGB_X, m_RGB_Y);
          obj_DIB_Deint_source[0].Create(m_RGB_X, m_RGB_Y);
        }
        obj_DIB_Rotate_Target.Create(m_RGB_Y, m_RGB_X);
        m_Num_Frames = m_Num_RGB_Frames;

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
      },
      [this](const VbError& error) {
        if (m_Open_Refusal.empty() && Is_File_Error(error.number())) {
          m_Open_Refusal = "The file cannot be opened: " + error.description();
        }
        // A refused file is told to the operator by the caller; anything else is reported.
        return !m_Open_Refusal.empty();
      });
}

void cls_VideoFile_handler::Read_Header_For_Open() {
  // Whatever happens below, the document never keeps the previous recording's header.
  m_XML_Header.reset();
  Header_Read_In(Header_Layout::None);
  if (m_File_Size == 0) Refuse_Open(std::string(No_Video_Frames));
  const QV3_Header_Fields fields = Read_QV3_Header_Fields(m_Fd);
  Trace("*Read_QV3_Headers ", fields.magic, " xml length = ", fields.xml_length, fields.end_marker);
  m_Slot_Base = qv3::Slot_Base_Position;
  Cls_XML_header& hdr = Header();
  if (fields.xml_length > 0) hdr.XML_string(Cp1252_To_Utf8(fields.xml));
  if (hdr.Parse_OK()) {
    // Read as a .qv3 whatever the file's suffix, and so written back.
    Header_Read_In(Header_Layout::QV3_Record);
    return;
  }
  // A damaged mark alone does not refuse a recording whose header is good; without a good
  // header, a file that does not start as a recording of this program is none.
  if (fields.magic != "QVK3") Refuse_Open(std::string(Not_A_Zevarine_File));
  if (m_File_Size < qv3::Header_Record_Size) Refuse_Open("The file ends inside its header!");
  if (fields.xml_length <= 0) {
    Refuse_Open("The header cannot be read: its length is " + std::to_string(fields.xml_length) +
                "!");
  }
  Refuse_Open("The header cannot be read: it is not well-formed XML!");
}

void cls_VideoFile_handler::Refuse_Open(const std::string& why) {
  m_Open_Refusal = why;
  Raise(vberr::Subscript_Out_Of_Range, "Corrupt file, (" + why + ")");
}

void cls_VideoFile_handler::Refuse_Value(const std::string& problem) {
  // A header without this program's mark that lacks a frame fact is another program's.
  Refuse_Open(Header().is_Zevarine() ? problem : std::string(Not_A_Zevarine_File));
}

void cls_VideoFile_handler::Abandon_Open() noexcept {
  Release_File();
  m_XML_Header.reset();
  Header_Read_In(Header_Layout::None);
  try {
    Reset_Recording_State();
  } catch (...) {
    // Resetting plain members does not fail; nothing may escape an undo.
  }
  m_Num_Fields = 0;
  m_Num_RGB_Frames = 0;
  m_Last_Sample_Num = 0;
  m_Sample_Complete = false;
  m_Sample_Past_End = false;
  m_Whole_Frames = -1;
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
    const Header_Layout layout = Header_Kept_In();
    if (layout == Header_Layout::QVK1_Record && m_frames_appended > 0) {
      Cls_XML_header& hdr = Header();
      hdr.Frames_no(CInt(static_cast<double>(hdr.Frames_no()) + m_frames_appended));
      m_frames_appended = 0;
      Write_XML_Header();
    }
    // In any case: a capture to heat.QV3 must count its frames in the header as heat.qv3 does.
    if (layout == Header_Layout::QV3_Record) {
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
  m_Whole_Frames = -1;
  m_Sample_Past_End = false;
  m_Mill_Per_Frame = 0;
  m_Rotated = false;
  Reset_Legacy_State();
}

void cls_VideoFile_handler::Count_Whole_Frames(int64_t file_size) {
  if (m_Sample_Size <= 0) return;
  const int64_t whole = (file_size - (int64_t{m_Slot_Base} - 1)) / m_Sample_Size;
  m_Whole_Frames = static_cast<int32_t>(std::clamp<int64_t>(whole, 0, m_Num_RGB_Frames));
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
  // A .qv3 recording steps by frames under any name.
  if (Header_Kept_In() == Header_Layout::QV3_Record) return v;
  if (m_file_suffix == "avi" || m_file_suffix == "AVI" || m_file_suffix == "sdv" ||
      m_file_suffix == "qv1" || m_file_suffix == "qv2") {
    // The legacy containers step by fields; nothing in this program de-interlaces an AVI.
    return CInt(v / 2.0);
  }
  return v;
}

}  // namespace zv
