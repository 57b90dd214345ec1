#pragma once
// A file whose reads fail, as on a failing disk: the descriptor this process holds for the file
// is pointed at a folder (every read then fails with EISDIR) for as long as the object lives,
// and back at the file afterwards. The program under test keeps its own descriptor number
// throughout.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace zv::test {

class Failing_Reads {
 public:
  explicit Failing_Reads(const std::string& path) : path_(path) {
    namespace fs = std::filesystem;
    const fs::path wanted = fs::canonical(path);
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code ec;
      if (fs::read_symlink(entry.path(), ec) == wanted) {
        fd_ = std::stoi(entry.path().filename().string());
      }
    }
    EXPECT_GE(fd_, 0) << "no descriptor open for " << path;
    if (fd_ < 0) return;
    const int folder = ::open(wanted.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_EQ(::dup3(folder, fd_, O_CLOEXEC), fd_);
    ::close(folder);
  }
  ~Failing_Reads() {
    if (fd_ < 0) return;
    const int file = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
    EXPECT_EQ(::dup3(file, fd_, O_CLOEXEC), fd_);
    ::close(file);
  }
  Failing_Reads(const Failing_Reads&) = delete;
  Failing_Reads& operator=(const Failing_Reads&) = delete;

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace zv::test
