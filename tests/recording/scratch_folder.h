#pragma once
// A fresh folder for one test under the test program's private data folder, removed with its
// contents at the end; and whole-file reads for comparing bytes.

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zv::test {

class Scratch_Folder {
 public:
  Scratch_Folder() {
    static std::atomic<int> counter{0};
    const char* base = std::getenv("XDG_DATA_HOME");
    path_ = std::filesystem::path(base ? base : "/tmp") /
            ("recording-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~Scratch_Folder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  Scratch_Folder(const Scratch_Folder&) = delete;
  Scratch_Folder& operator=(const Scratch_Folder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> File_Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

}  // namespace zv::test
