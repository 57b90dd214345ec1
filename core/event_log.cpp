/*
 * Appends text to log files with plain POSIX calls, holding no descriptor between writes. An
 * event's path and line are built and written inside one trapped step, so a failure in either ends
 * in the same message box. The writer itself only raises, which leaves the way of reporting to its
 * caller.
 */
#include "core/event_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/error_trap.h"
#include "core/general_date.h"
#include "core/globals.h"
#include "platform/app_data.h"
#include "platform/dialogs.h"
#include "platform/vb_error.h"

namespace zv {

std::string Log_Folder() {
  return g_AppData_Folder.empty() ? Local_App_Data_Folder() : g_AppData_Folder;
}

void Append_To_Log_File(const std::string& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  // With O_CREAT a missing entry can only be a missing folder: "Path not found", as the
  // original's Open for Append said.
  if (fd < 0) Raise(errno == ENOENT ? vberr::Path_Not_Found : Vb_Error_From_Errno(errno));
  // write may take fewer bytes than asked, so the written part is dropped and the rest goes round
  // again.
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The error is kept before close can overwrite errno; a write of zero bytes sets none and
      // counts as a full disk.
      const int err = n < 0 ? errno : ENOSPC;
      ::close(fd);
      Raise(Vb_Error_From_Errno(err));
    }
    text.remove_prefix(static_cast<size_t>(n));
  }
  if (::close(fd) != 0 && errno != EINTR) Raise(Vb_Error_From_Errno(errno));
}

void Log_Event(const std::string& text) {
  auto write_line = [&] {
    const auto path = std::filesystem::path(Log_Folder()) / Event_Log_File_Name;
    Append_To_Log_File(path.string(), Now_General_Date_Time_Text() + text + "\r\n");
  };
  Trapped_With_Own_Message(write_line, [](const VbError& error) {
    MsgBox("Log error" + error.description() + " " + std::to_string(error.number()), vbOKOnly);
  });
}

}  // namespace zv
