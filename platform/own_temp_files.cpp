#include "platform/own_temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <set>

namespace zv {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view Prefix = ".zvtmp";

// The coarse clock is the one the kernel stamps file times with, so a temporary made the moment
// after the start never reads as older than the start.
timespec Now_On_File_Clock() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}

// Taken while the program loads, before any of its code runs.
const timespec Process_Start = Now_On_File_Clock();

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

bool All_Digits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Removes the stale temporaries of the folder. No temporary made after this process started
// can become stale while it runs, so each folder is looked through once a run: an export of
// many fields into a full folder does not list it again for every field.
void Remove_Stale_Once(const fs::path& folder) {
  static std::mutex guard;
  static std::set<std::string> done;
  std::error_code ec;
  const std::string key = fs::absolute(folder, ec).lexically_normal().string();
  const std::lock_guard<std::mutex> lock(guard);
  if (ec || done.count(key)) return;
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return;
  done.insert(key);
  const int dir = ::dirfd(listing);
  while (const dirent* entry = ::readdir(listing)) {
    if (!Is_Own_Temp_Name(entry->d_name)) continue;
    struct stat st {};
    if (::fstatat(dir, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || !Before(st.st_mtim, Process_Start)) continue;
    // One that cannot go (another user's, a folder we may not change) simply stays.
    ::unlinkat(dir, entry->d_name, 0);
  }
  ::closedir(listing);
}

}  // namespace

bool Is_Own_Temp_Name(std::string_view name) {
  if (name.substr(0, Prefix.size()) != Prefix) return false;
  name.remove_prefix(Prefix.size());
  const size_t bar = name.find('_');
  return bar != std::string_view::npos && All_Digits(name.substr(0, bar)) &&
         All_Digits(name.substr(bar + 1));
}

int Make_Own_Temp_File(const fs::path& folder_given, Own_Temp_File& made) {
  const fs::path folder = folder_given.empty() ? fs::path(".") : folder_given;
  Remove_Stale_Once(folder);
  // The name does not grow with the target's: a target name near the file system's limit must
  // not fail for its temporary.
  static std::atomic<unsigned> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path temp = folder / (std::string(Prefix) + std::to_string(::getpid()) + "_" +
                                    std::to_string(counter++));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      made = Own_Temp_File{fd, temp.string()};
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

}  // namespace zv
