#pragma once
// Paths that come from the outside (settings, headers, callers written for the other system)
// may separate their parts with "\" as well as "/". On this system "\" is a legal file-name
// character, but no path of this program ever means it that way.

#include <filesystem>
#include <string>
#include <string_view>

namespace zv {

inline std::filesystem::path Native_Path(std::string_view path) {
  std::string p(path);
  for (char& c : p) {
    if (c == '\\') c = '/';
  }
  return std::filesystem::path(p);
}

}  // namespace zv
