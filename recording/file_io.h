#pragma once
// Positioned reads and writes on a recording's file descriptor. The original read and wrote
// through a file number and a current position; here every access names its offset, so a
// header write never moves the place where a reader or an appending writer goes on.
// A failing system call raises the run-time error the original's file layer raised for it, at
// the caller's statement.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string>
#include <vector>

namespace zv {

// Reads up to length bytes at offset; returns how many were read (fewer only at the end of the
// file). A failure raises the matching run-time error.
size_t Pread_Full(int fd, void* buffer, size_t length, int64_t offset,
                  std::source_location where = std::source_location::current());

// Writes all length bytes at offset in one call where the system allows, continuing after a
// partial write; a failure raises the matching run-time error.
void Pwrite_Full(int fd, const void* data, size_t length, int64_t offset,
                 std::source_location where = std::source_location::current());

// Flushes the file's data to the disk; a failure raises the matching run-time error.
void Fsync_File(int fd, std::source_location where = std::source_location::current());

// The file's current length; a failure raises the matching run-time error.
int64_t File_Length(int fd, std::source_location where = std::source_location::current());

// A file opened for reading alone, closed on every path out of its scope; a file that cannot be
// opened raises the matching run-time error, with the system's words for it.
class Read_Only_File {
 public:
  explicit Read_Only_File(const std::string& path,
                          std::source_location where = std::source_location::current());
  ~Read_Only_File();
  Read_Only_File(const Read_Only_File&) = delete;
  Read_Only_File& operator=(const Read_Only_File&) = delete;
  int fd() const { return fd_; }
  // Up to size bytes at offset; fewer at the end of the file.
  std::vector<uint8_t> Read(int64_t offset, size_t size) const;

 private:
  int fd_;
};

}  // namespace zv
