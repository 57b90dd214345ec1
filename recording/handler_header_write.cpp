// cls_VideoFile_handler: writing the header document back into the recording. For now this
// covers the .qv3 header record only; the legacy containers write theirs with their readers.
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

namespace zv {

void cls_VideoFile_handler::Write_XML_Header() {
  Trapped("Write_XML_header of Class Module cls_AVI_handler", [&] {
    if (!Has_XML_header()) {
      Trace("*Has_XML_header = False");
      return;
    }
    Cls_XML_header& hdr = Header();
    hdr.Update_Time(Now_General_Date_Time_Text());
    hdr.Update_Program(g_Product_Title);
    if (m_file_suffix == "qv1" || m_file_suffix == "qv2" || m_file_suffix == "avi" ||
        m_file_suffix == "AVI") {
      return;
    }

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
    Write_QV3_header();
  });
}

}  // namespace zv
