/*
 * Wraps positioned POSIX calls so that short transfers and signal interruptions are retried here,
 * and other failures become run-time errors raised at the caller's source location.
 */
#include "recording/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/vb_error.h"

namespace zv {

namespace {
// Takes the error number as an argument, so it is fixed before further calls can change errno.
[[noreturn]] void Raise_From_Errno(int err, const std::source_location& where) {
  Raise(Vb_Error_From_Errno(err), std::strerror(err), where);
}
}  // namespace

size_t Pread_Full(int fd, void* buffer, size_t length, int64_t offset, std::source_location where) {
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(fd, out + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      // A signal arrived before any byte moved; the same range is tried again.
      if (errno == EINTR) continue;
      Raise_From_Errno(errno, where);
    }
    // Zero bytes means end of file, so the count returned is short.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

void Pwrite_Full(int fd, const void* data, size_t length, int64_t offset,
                 std::source_location where) {
  const auto* in = static_cast<const uint8_t*>(data);
  size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pwrite(fd, in + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      Raise_From_Errno(errno, where);
    }
    // Without this a write that makes no progress would loop forever.
    if (n == 0) Raise(vberr::Disk_Full, {}, where);
    done += static_cast<size_t>(n);
  }
}

void Fsync_File(int fd, std::source_location where) {
  while (::fsync(fd) != 0) {
    if (errno != EINTR) Raise_From_Errno(errno, where);
  }
}

int64_t File_Length(int fd, std::source_location where) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) Raise_From_Errno(errno, where);
  return static_cast<int64_t>(st.st_size);
}

Read_Only_File::Read_Only_File(const std::string& path, std::source_location where)
    : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  // Raising from the constructor means the destructor never runs, so no invalid descriptor is
  // closed.
  if (fd_ < 0) Raise(Vb_Error_From_Errno(errno), std::strerror(errno), where);
}

Read_Only_File::~Read_Only_File() { ::close(fd_); }

std::vector<uint8_t> Read_Only_File::Read(int64_t offset, size_t size) const {
  std::vector<uint8_t> bytes(size);
  // Cuts the zero-filled tail, leaving only bytes actually read.
  bytes.resize(Pread_Full(fd_, bytes.data(), size, offset));
  return bytes;
}

}  // namespace zv
