/*
 * Wraps dlopen so that one object owns one library handle, with a null handle meaning closed. Open
 * records the loader's message when it fails, and moving hands over both handle and message.
 */
#include "platform/dynlib.h"

#include <dlfcn.h>

#include <system_error>
#include <utility>

namespace zv {

namespace {

std::string Loader_Message() {
  const char* text = dlerror();
  return text ? text : "unknown loader failure";
}

}  // namespace

Dynamic_Library::~Dynamic_Library() { Close(); }

// The source is left with a null handle, so its destructor does not close the library now owned
// here.
Dynamic_Library::Dynamic_Library(Dynamic_Library&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(std::move(other.error_)) {}

Dynamic_Library& Dynamic_Library::operator=(Dynamic_Library&& other) noexcept {
  if (this != &other) {
    // The library held so far is closed first, or its handle would be lost; addresses taken from
    // it must no longer be used.
    Close();
    handle_ = std::exchange(other.handle_, nullptr);
    error_ = std::move(other.error_);
  }
  return *this;
}

bool Dynamic_Library::Open(const std::string& file) {
  Close();
  error_.clear();
  // RTLD_LOCAL keeps the library's names out of the search for every other library.
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) error_ = Loader_Message();
  return handle_ != nullptr;
}

void Dynamic_Library::Close() noexcept {
  if (handle_ != nullptr) dlclose(handle_);
  handle_ = nullptr;
}

void* Dynamic_Library::Symbol(const char* name) const {
  if (handle_ == nullptr) return nullptr;
  dlerror();
  return dlsym(handle_, name);
}

std::filesystem::path Program_Folder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

}  // namespace zv
