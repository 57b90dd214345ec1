#include "core/disk_perf.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <source_location>
#include <string>
#include <vector>

#include "core/file_utils.h"
#include "core/startup.h"
#include "core/system_info.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/vb_error.h"

namespace zv {
namespace {

// Writes the block `count` times and flushes the file to the disk; the byte count written.
// Returns the errno of the first failure in `err` (0 when none).
int32_t Write_Blocks(int fd, const std::vector<char>& block, int count, int& err) {
  int32_t counter = 0;
  err = 0;
  for (int i = 0; i < count; ++i) {
    size_t done = 0;
    while (done < block.size()) {
      const ssize_t n = ::write(fd, block.data() + done, block.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        err = errno;
        return counter;
      }
      done += static_cast<size_t>(n);
    }
    counter += static_cast<int32_t>(block.size());
  }
  if (::fsync(fd) != 0) err = errno;
  return counter;
}

// Raised with the statement of the test that failed.
[[noreturn]] void Raise_Errno(int err,
                              std::source_location where = std::source_location::current()) {
  Raise(Vb_Error_From_Errno(err), {}, where);
}

}  // namespace

Class_disk_mem_perf::Class_disk_mem_perf(std::string folder, int32_t block_size)
    : folder_(folder.empty() ? Get_Local_AppData_Folder() : std::move(folder)),
      block_size_(block_size) {}

std::string Class_disk_mem_perf::Rate_Text(int32_t bytes, int32_t ms) {
  // A clock too coarse to see the writes must not divide by zero.
  const double seconds = (ms <= 0 ? 1 : ms) / 1000.0;
  const float rate = static_cast<float>(bytes / seconds / 1048576.0);
  return Regional_Shortest(rate, 1) + " MBytes/sec";
}

std::string Class_disk_mem_perf::DiskPerf() {
  const std::string path = (std::filesystem::path(folder_) / "perftest").string();
  const std::vector<char> block(static_cast<size_t>(block_size_), 0);
  // A file left there by anything else goes first; the test writes a file of its own.
  std::error_code ec;
  if (!std::filesystem::remove(path, ec) && ec) Raise_Errno(ec.value());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) Raise_Errno(errno);
  const int32_t t0 = Get_Time_Mill();
  int err = 0;
  const int32_t counter = Write_Blocks(fd, block, 75, err);
  const int32_t t1 = Get_Time_Mill();
  ::close(fd);
  std::filesystem::remove(path, ec);
  if (err != 0) Raise_Errno(err);
  if (ec) Raise_Errno(ec.value());
  return Rate_Text(counter, t1 - t0);
}

std::string Class_disk_mem_perf::DiskPerf2() {
  const std::string path = (std::filesystem::path(folder_) / "testperf.txt").string();
  const std::vector<char> block(static_cast<size_t>(block_size_), 0);
  Kill_File(path);
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    MsgBox("Last error = " + std::to_string(errno), vbOKOnly);
    return {};
  }
  const int32_t t0 = Get_Time_Mill();
  int err = 0;  // the single writes' results are not looked at, as before
  const int32_t counter = Write_Blocks(fd, block, 10, err);
  const int32_t t1 = Get_Time_Mill();
  ::close(fd);
  return Rate_Text(counter, t1 - t0);
}

}  // namespace zv
