/*
 * Keeps a second copy of the program out with an exclusive, non-blocking flock on a descriptor
 * that stays open. Take_Instance_Lock and Release_Instance_Lock share that descriptor and its
 * path, without a mutex. g_AppData_Folder must be set before Instance_Lock_File is called.
 */
#include "shell/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/globals.h"

namespace zv {

namespace {
int g_lock_fd = -1;
std::string g_lock_path;
}  // namespace

bool Take_Instance_Lock(const std::string& lock_file) {
  if (g_lock_fd >= 0 && g_lock_path == lock_file) return true;
  Release_Instance_Lock();
  // O_CLOEXEC keeps programs started by exec from inheriting the descriptor, which would hold the
  // lock after this process ends.
  const int fd = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A lock file that cannot be made keeps nobody out: the program runs, unguarded.
  if (fd < 0) return true;
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // errno is read before close() can overwrite it. Only a lock held elsewhere refuses the start.
    const bool held_elsewhere = errno == EWOULDBLOCK;
    ::close(fd);
    return !held_elsewhere;
  }
  g_lock_fd = fd;
  g_lock_path = lock_file;
  return true;
}

void Release_Instance_Lock() {
  if (g_lock_fd >= 0) ::close(g_lock_fd);
  g_lock_fd = -1;
  g_lock_path.clear();
}

std::string Instance_Lock_File() {
  return (std::filesystem::path(g_AppData_Folder) / "Zevarine_replay.lock").string();
}

}  // namespace zv
