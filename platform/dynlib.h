#pragma once
// Loading a shared library at run time and finding its functions by name: the stand-in for the
// other system's library loader, on top of dlopen.

#include <filesystem>
#include <string>

namespace zv {

// One opened shared library; closed when the object goes. Move-only.
class Dynamic_Library {
 public:
  Dynamic_Library() = default;
  ~Dynamic_Library();
  Dynamic_Library(Dynamic_Library&& other) noexcept;
  Dynamic_Library& operator=(Dynamic_Library&& other) noexcept;
  Dynamic_Library(const Dynamic_Library&) = delete;
  Dynamic_Library& operator=(const Dynamic_Library&) = delete;

  // Opens `file`: a path with a "/" is taken as it stands, a bare name goes through the
  // system's default search. All of the library's references are bound now, so a broken library
  // fails here and not at some later call. False on failure; Last_Error() then says why.
  bool Open(const std::string& file);
  void Close() noexcept;
  bool Is_Open() const noexcept { return handle_ != nullptr; }
  // The address of the exported name, or nullptr when the library does not export it.
  void* Symbol(const char* name) const;
  // The loader's message of the last failure, empty when there was none.
  const std::string& Last_Error() const noexcept { return error_; }

 private:
  void* handle_ = nullptr;
  std::string error_;
};

// The folder that holds the running program (from /proc/self/exe); empty when unknown.
std::filesystem::path Program_Folder();

}  // namespace zv
