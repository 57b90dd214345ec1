#pragma once
// Folder rights that hold for the test as for an operator: the tests run as root, whom the
// system lets list, search and write every folder whatever its mode says. While a
// Without_Override_Rights lives, the calling thread has given up those three overriding rights
// (capabilities), so the folder modes a test sets are checked by the system itself, on the
// program's own code path. The rights come back when it goes. Run as another user, there is
// nothing to give up and the modes hold anyway.
//
//   Folder_Mode locked(folder, fs::perms::owner_read | fs::perms::owner_exec);
//   Without_Override_Rights as_operator;
//   ASSERT_TRUE(Without_Override_Rights::Write_Refused(folder));

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <utility>

namespace zv::test {

class Without_Override_Rights {
 public:
  Without_Override_Rights() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    header_.pid = 0;
    if (::syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
    lowered[0].effective &=
        ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
    lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
  }
  ~Without_Override_Rights() {
    if (lowered_) ::syscall(SYS_capset, &header_, saved_);
  }
  Without_Override_Rights(const Without_Override_Rights&) = delete;
  Without_Override_Rights& operator=(const Without_Override_Rights&) = delete;

  // Whether the folder's mode now keeps this thread from writing into it, as a test that
  // locked it expects (false where neither giving up the rights nor being another user helps).
  static bool Write_Refused(const std::filesystem::path& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0;
  }
  // The same for listing it.
  static bool Listing_Refused(const std::filesystem::path& folder) {
    return ::faccessat(AT_FDCWD, folder.c_str(), R_OK, AT_EACCESS) != 0;
  }

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool lowered_ = false;
};

// Sets a folder's mode for the test's length and gives it back its owner's full rights after,
// so that the temporary folder can be removed.
class Folder_Mode {
 public:
  Folder_Mode(std::filesystem::path folder, std::filesystem::perms mode)
      : folder_(std::move(folder)) {
    std::filesystem::permissions(folder_, mode);
  }
  ~Folder_Mode() {
    std::error_code ec;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  Folder_Mode(const Folder_Mode&) = delete;
  Folder_Mode& operator=(const Folder_Mode&) = delete;

 private:
  std::filesystem::path folder_;
};

}  // namespace zv::test
