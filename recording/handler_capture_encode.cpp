// cls_VideoFile_handler, capture side: cropping and compressing captured frames, choosing the
// slot's JPEG area, and creating a new recording's header.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/error_trap.h"
#include "core/globals.h"
#include "core/trace.h"
#include "header/cls_xml_header.h"
#include "platform/dialogs.h"
#include "platform/vb_convert.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/file_io.h"
#include "recording/frame_buffer_rgb.h"
#include "recording/jpeg_encode.h"

namespace zv {

void cls_VideoFile_handler::Cropped_X(int32_t x) { m_Crop_X = x; }

void cls_VideoFile_handler::Cropped_Y(int32_t y) {
  m_Crop_Y = y;
  m_Crop_Surface.Create(m_Crop_X, m_Crop_Y);
  Bitmap_Info_Header& info = m_Crop_Info.bmiHeader;
  info = Bitmap_Info_Header{};
  info.biWidth = m_Crop_X;
  info.biHeight = m_Crop_Y;
  info.biSizeImage = m_Crop_Surface.SizeImage();
}

int16_t cls_VideoFile_handler::Measured_fps() { return CInt(Header().RGB_fps()); }
void cls_VideoFile_handler::Measured_fps(int16_t fps) { Header().RGB_fps(std::to_string(fps)); }
void cls_VideoFile_handler::RGB_fourcc(const std::string& fourcc) { Header().RGB_fourcc(fourcc); }
void cls_VideoFile_handler::RGB_JPEG_codec(const std::string& codec) {
  Header().RGB_JPEG_codec(codec);
}
int32_t cls_VideoFile_handler::RGB_Compressed_buffer_Size() {
  return Header().RGB_Compressed_buffer_Size();
}
std::string cls_VideoFile_handler::RGB_Max_Seen_size() { return Header().RGB_Max_Seen_size(); }
void cls_VideoFile_handler::RGB_Max_Seen_size(const std::string& size) {
  Header().RGB_Max_Seen_size(size);
}
std::string cls_VideoFile_handler::RGB_Comp_Threshold() { return Header().RGB_Comp_Threshold(); }
void cls_VideoFile_handler::RGB_Comp_Threshold(const std::string& threshold) {
  Header().RGB_Comp_Threshold(threshold);
}

void cls_VideoFile_handler::Compress_Frame(int16_t frame_number, int16_t Comp_Quality) {
  Trapped("Compress_Frame of Class Module Class_RGB_file_handler",
          [&] { Compress_Frame_Body(frame_number, Comp_Quality); });
}

void cls_VideoFile_handler::Compress_Frame_Body(int16_t frame_number, int16_t Comp_Quality) {
  m_Last_JPEG_Addr = m_JPEG_Buffer.data();
  // A compress that fails leaves no size behind that a caller could take for this frame's.
  m_Last_JPEG_Size = 0;
  if (m_RGB_Codec == "Intel") {
    // The captured frame has the crop picture's layout (m_Crop_Info), so drawing it into the
    // crop surface at the same size is a copy of its pixel bytes.
    const CVideobuff_RGB& frame = g_Video_Buffers.Item(frame_number);
    const int32_t bytes = m_Crop_Info.bmiHeader.biSizeImage;
    uint8_t* target = m_Crop_Surface.DIBSectionBitsPtr();
    if (!target || bytes <= 0 || bytes > m_Crop_Surface.SizeImage()) {
      Raise(vberr::Subscript_Out_Of_Range, "No crop picture to compress into");
    }
    if (frame.RGB_Length() < bytes) {
      Raise(vberr::Subscript_Out_Of_Range, "Captured frame " + std::to_string(frame_number) +
                                               " holds " + std::to_string(frame.RGB_Length()) +
                                               " bytes, the crop picture " + std::to_string(bytes));
    }
    std::memcpy(target, frame.Video_Adress(), static_cast<size_t>(bytes));
  }
  int32_t size = static_cast<int32_t>(m_JPEG_Buffer.size()) - 2;
  Save_JPG_To_Buffer(m_Crop_Surface, m_JPEG_Buffer.data(), size, Comp_Quality);
  m_Last_JPEG_Size = size;
}

void cls_VideoFile_handler::Calculate_Compressed_Size(const Video_Buffer_Collection& Video_Coll) {
  const int32_t n = Video_Coll.Count();
  int32_t largest = 0;
  if (m_Use_JPEG_Library && m_RGB_Codec == "Intel") {
    // A heat of fewer than three frames has no frame at some of the sample places; those are
    // passed over rather than reported, and a heat with none of them samples its first frame.
    bool sampled = false;
    for (const int32_t sample : {n - 1, int32_t{CInt(n / 2.0)}, int32_t{2}}) {
      if (sample < 1 || sample > n) continue;
      Compress_Frame(static_cast<int16_t>(sample), m_Initial_Quality);
      largest = std::max(largest, m_Last_JPEG_Size);
      sampled = true;
    }
    if (!sampled && n >= 1) {
      Compress_Frame(1, m_Initial_Quality);
      largest = m_Last_JPEG_Size;
    }
  }
  const int32_t area = (largest + 5500) / 1000 * 1000;
  m_Area_Size = area;
  Header().RGB_Image_Size(area);
  m_Write_Sample.Area.assign(static_cast<size_t>(area), 0);
  m_Write_Sample.Area_Size = area;
  Write_XML_Header();
}

void cls_VideoFile_handler::Set_JPG_Maxsize(int32_t jz) {
  Trapped(
      "Set_JPG_Maxsize of Class Module cls_VideoFile_handler",
      [&] {
        if (jz == 0) {
          MsgBox("JPG compression problem, please restart program!");
          return;
        }
        if (jz < 1) Raise(vberr::Subscript_Out_Of_Range);
        m_Write_Sample.Area.assign(static_cast<size_t>(jz), 0);
        m_Write_Sample.Area_Size = jz;
        Header().RGB_Compressed_buffer_Size(jz);
      },
      "jz = " + std::to_string(jz));
}

void cls_VideoFile_handler::Create_QV3_header() {
  Trace("*Create_QV3_header");
  auto header = std::make_unique<Cls_XML_header>();
  header->rgb(true);
  header->Create_Header();
  Cls_XML_header& hdr = *header;
  hdr.RGB_X(CInt(static_cast<double>(m_Crop_X)));
  hdr.RGB_Y(CInt(static_cast<double>(m_Crop_Y)));
  hdr.RGB_interlaced(m_Capture_Interlaced);
  hdr.RGB_preview_on(m_Preview_On);
  hdr.RGB_JPEG_Quality(std::to_string(g_JPEG_Quality));
  hdr.RGB_fps(std::to_string(m_Capture_Fps));
  hdr.RGB_Rotated(m_Capture_Rotated);
  hdr.Hdr_spare1(std::to_string(m_Topdelim_Y_New));
  hdr.File_comment1(m_File_Comment);
  if (m_Use_JPEG_Library) {
    hdr.RGB_fourcc(m_RGB_Codec == "Intel" ? "IJL" : "MJPG");
    hdr.RGB_JPEG_codec(m_RGB_Codec);
  } else {
    hdr.RGB_Image_Size(m_Image_Size);
  }
  m_XML_Header = std::move(header);
  // A header made here goes where the new file's suffix says.
  Header_Read_In(Header_Layout::None);

  // A new recording: what the writer counted and measured belongs to the file made before.
  m_RGB_frames_appended = 0;
  m_Measured_Sample_Size = 0;
  m_Largest_JPEG = 0;
  m_Smallest_JPEG = 0;
  m_Slot1_Position = 0;
  m_Slot2_Position = 0;

  Trace("Write_QV3_Header m_File_Name = : ", m_File_Name);
  if (!File_open()) {
    Trace("*Create_QV3_header Open file!");
    Open_For_Capture(true);
  } else if (::ftruncate(m_Fd, 0) != 0) {
    // Slots of an earlier recording behind the new header would be read as its frames.
    const int err = errno;
    Release_File();
    Raise(Vb_Error_From_Errno(err), std::strerror(err));
  }
  struct Release_When_Done {
    cls_VideoFile_handler* handler;
    ~Release_When_Done() { handler->Release_File(); }
  } release{this};
  Write_QV3_header();
}

void cls_VideoFile_handler::Open_For_Capture(bool create) {
  if (File_open()) Raise(vberr::File_Already_Open);
  m_File_Num = Take_File_Number();
  const int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT | O_TRUNC : 0);
  const int fd = ::open(m_File_Name.c_str(), flags, 0666);
  if (fd < 0) {
    const int err = errno;
    Release_File();
    Raise(Vb_Error_From_Errno(err), std::strerror(err));
  }
  m_Fd = fd;
}

}  // namespace zv
