// cls_VideoFile_handler: writing the header document back into the recording, and the header
// members with a persistence rule of their own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/error_trap.h"
#include "core/formatting.h"
#include "core/general_date.h"
#include "core/globals.h"
#include "core/trace.h"
#include "header/cls_xml_header.h"
#include "platform/vb_error.h"
#include "recording/cls_videofile_handler.h"
#include "recording/file_io.h"
#include "recording/qv3_container.h"

namespace zv {

void cls_VideoFile_handler::Write_XML_Header() {
  Trapped("Write_XML_header of Class Module cls_AVI_handler", [&] {
    // The header goes back in the layout it was read in, whatever the file is named now: a .qv3
    // recording renamed heat.qv1, heat.bak or heat keeps its results in its header record.
    if (!Has_XML_header()) {
      Trace("*Has_XML_header = False");
      return;
    }
    Cls_XML_header& hdr = Header();
    hdr.Update_Time(Now_General_Date_Time_Text());
    hdr.Update_Program(g_Product_Title);
    const Header_Layout layout = Header_Kept_In();
    const bool legacy = layout == Header_Layout::QVK1_Record;
    const bool avi = layout == Header_Layout::AVI_Chunk;
    if (m_Read_only && (legacy || avi)) Raise(vberr::Permission_Denied);

    // A write that had to open the file closes it again, so the handler's open state is what
    // it was before.
    bool opened_here = false;
    if (m_Fd < 0) {
      struct stat st {};
      if (::stat(m_File_Name.c_str(), &st) != 0) {
        Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
      }
      if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) Raise(vberr::Permission_Denied);
      const int fd = ::open(m_File_Name.c_str(), O_RDWR | O_CLOEXEC);
      if (fd < 0) Raise(Vb_Error_From_Errno(errno), std::strerror(errno));
      m_Fd = fd;
      opened_here = true;
    }
    struct Close_Again {
      cls_VideoFile_handler* self;
      bool active;
      ~Close_Again() {
        if (active) {
          ::close(self->m_Fd);
          self->m_Fd = -1;
        }
      }
    } close_again{this, opened_here};
    if (legacy) {
      // The text at its remembered place with 100 zero bytes after it; a text that would reach
      // the frames is refused before anything is written.
      Write_Legacy_XML(hdr.XML_string());
      Fsync_File(m_Fd);
      return;
    }
    if (avi) {
      Write_AVI_XML(hdr.XML_string());
      Fsync_File(m_Fd);
      return;
    }
    // The whole record in one write at offset 0, then to the disk; a text too long for the
    // header area is refused before anything is written.
    Write_QV3_header();
  });
}

bool cls_VideoFile_handler::File_Write_Bits_Clear() const {
  struct stat st {};
  const int got = m_Fd >= 0 ? ::fstat(m_Fd, &st) : ::stat(m_File_Name.c_str(), &st);
  return got == 0 && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool cls_VideoFile_handler::File_Removed() const {
  struct stat st {};
  return m_Fd >= 0 && ::fstat(m_Fd, &st) == 0 && st.st_nlink == 0;
}

std::optional<std::string> cls_VideoFile_handler::Header_Text_In_File() const {
  if (m_Fd < 0 || !Header_In_QV3_Record()) return std::nullopt;
  std::optional<std::string> text;
  Caught([&] { text = Read_QV3_Header_Record(m_Fd).xml; });
  return text;
}

std::string cls_VideoFile_handler::Hdr_spare1() { return Header().Hdr_spare1(); }

void cls_VideoFile_handler::Hdr_spare1(const std::string& value) { Header().Hdr_spare1(value); }

// A header that does not say its lane marks are locked has them unlocked: a click on the picture
// then sets no time, as on any recording whose marks were never locked.
bool cls_VideoFile_handler::Lanes_locked() {
  bool locked = false;
  Caught([&] { locked = Header().Lanes_locked(); });
  return locked;
}

void cls_VideoFile_handler::Lanes_locked(bool value) {
  Header().Lanes_locked(value);
  Write_XML_Header();
}

}  // namespace zv
