/*
 * Each Temp_Folder creates its own directory at construction, hands out paths inside it, and
 * deletes the whole tree in its destructor. The free functions write and read whole files in
 * binary mode, so a test can lay out a file in the folder and compare exact bytes afterwards.
 */
#pragma once
// A fresh folder for one test, under the private data folder the test main sets up, removed
// with everything in it when the test ends.

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zv::test {

class Temp_Folder {
 public:
  Temp_Folder() {
    static std::atomic<int> counter{0};
    const char* base = std::getenv("XDG_DATA_HOME");
    // Gives a name such as case-4711-0: the process id keeps test programs running side by side
    // apart, the counter the folders of one process.
    path_ = std::filesystem::path(base ? base : "/tmp") /
            ("case-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~Temp_Folder() {
    std::error_code ec;
    // A test may have taken owner permissions off the folder, and its entries could then not be
    // removed. Errors go to ec because an exception leaving a destructor would end the program.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
  }
  Temp_Folder(const Temp_Folder&) = delete;
  Temp_Folder& operator=(const Temp_Folder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline void Write_Bytes(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened gives an empty string, the same as a file of no bytes.
inline std::string Read_Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> File_Bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
}

}  // namespace zv::test
