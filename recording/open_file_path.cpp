// cls_VideoFile_handler: where the open recording is now. Another program may rename or move
// the file while it is open; the descriptor still holds the same file, and the system knows
// the name it has now. A name counts only while it leads to that very file (same device and
// inode): a file put under the old name meanwhile is another file.
#include "recording/open_file_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

namespace zv {

namespace {

bool Same_File(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool Leads_To(const std::string& path, const struct stat& open_file) {
  struct stat st {};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && Same_File(st, open_file);
}

}  // namespace

std::optional<std::string> cls_VideoFile_handler::Open_File_Path() const {
  if (m_Fd < 0) return std::nullopt;
  struct stat open_file {};
  if (::fstat(m_Fd, &open_file) != 0 || open_file.st_nlink == 0) return std::nullopt;
  // The name it was opened by first: it is what the operator knows it by.
  if (Leads_To(m_File_Name, open_file)) {
    m_Last_Found_Path.clear();
    return m_File_Name;
  }
  const std::string link = "/proc/self/fd/" + std::to_string(m_Fd);
  std::string target(4096, '\0');
  const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
  if (length <= 0 || static_cast<size_t>(length) >= target.size()) return std::nullopt;
  target.resize(static_cast<size_t>(length));
  if (target.front() != '/' || !Leads_To(target, open_file)) return std::nullopt;
  m_Last_Found_Path = target;
  return target;
}

std::string Recording_Path_Now(const cls_VideoFile_handler& file) {
  return file.Open_File_Path().value_or(file.Last_Known_Path());
}

}  // namespace zv
