/*
 * Works out the per-user data folder from the environment or the account's home, tries to create
 * it and returns its path as text.
 */
#include "platform/app_data.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace zv {

namespace {
std::filesystem::path Home_Folder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "/";
}
}  // namespace

std::string Local_App_Data_Folder() {
  std::filesystem::path folder;
  // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
    folder = xdg;
  } else {
    folder = Home_Folder() / ".local" / "share";
  }
  // Normalising turns "/data//x/" into "/data/x/" and keeps the last separator, which is why the
  // loop below strips it.
  folder = folder.lexically_normal();
  std::string text = folder.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  std::error_code ec;
  std::filesystem::create_directories(text, ec);
  return text;
}

}  // namespace zv
