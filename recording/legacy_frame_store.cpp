// cls_VideoFile_handler: every frame of a legacy recording drawn into memory, and the frame
// buffer written out for a look with other tools.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/app_data.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/file_io.h"

namespace zv {

void cls_VideoFile_handler::Read_In_Bitmaps() {
  Clear_Frame_Bitmaps();
  // Draw_Frame paints from the collection while this is set; a second reading must draw the
  // frames from the file again, not from the collection it has just emptied.
  m_Bitmaps_Read = false;
  for (int32_t i = 1; i <= m_Num_Frames; ++i) {
    auto surface = std::make_unique<cDIBSection>();
    surface->Create(m_Width, m_Height);
    int32_t frame = i;
    Draw_Frame(frame, nullptr, 0, 1, surface.get(), 0);
    m_Frame_Bitmaps.push_back(std::move(surface));
  }
  m_Bitmaps_Read = true;
}

void cls_VideoFile_handler::xWrite_DV_frame() {
  // The DV frame in store, whichever buffer its container reads it into (an AVI frame's chunk
  // header is not part of it).
  if (m_Frame_In_Store == 0 || !m_Frame_Data) {
    Raise(vberr::Subscript_Out_Of_Range, "No frame in store");
  }
  const std::filesystem::path path = std::filesystem::path(Local_App_Data_Folder()) / "dv_frame.dv";
  // Never through a link put in the name's place, and never into anything but a plain file.
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) Raise(Vb_Error_From_Errno(errno), path.string() + ": " + std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
  if (!S_ISREG(st.st_mode)) {
    Raise(vberr::Path_File_Access_Error, path.string() + " is not a plain file");
  }
  Pwrite_Full(fd, m_Frame_Data, m_Frame_Data_Length, 0);
  // The file holds this frame alone, not the tail of a longer one written before.
  if (::ftruncate(fd, static_cast<off_t>(m_Frame_Data_Length)) != 0) {
    Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
  }
}

}  // namespace zv
