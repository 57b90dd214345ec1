#include "recording/file_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/vb_error.h"

namespace zv {

namespace {
[[noreturn]] void Raise_From_Errno(int err) { Raise(Vb_Error_From_Errno(err), std::strerror(err)); }
}  // namespace

size_t Pread_Full(int fd, void* buffer, size_t length, int64_t offset) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(fd, out + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Raise_From_Errno(errno);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void Pwrite_Full(int fd, const void* data, size_t length, int64_t offset) {
  const auto* in = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pwrite(fd, in + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Raise_From_Errno(errno);
    }
    if (n == 0) Raise(vberr::Disk_Full);
    done += static_cast<size_t>(n);
  }
}

void Fsync_File(int fd) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) Raise_From_Errno(errno);
  }
}

int64_t File_Length(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) Raise_From_Errno(errno);
  return static_cast<int64_t>(st.st_size);
}

}  // namespace zv
