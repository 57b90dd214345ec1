/*
 * Sends trace bytes as datagrams to a viewer listening on a local Unix socket. Connect builds the
 * socket's path from a per-user folder and the cleaned viewer name, and keeps the open socket in
 * fd_, where -1 means not connected. Send then writes one datagram per call. Failures come back as
 * false or an empty string, and sending does not wait for a slow viewer.
 */
#include "platform/trace_transport.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zv {

namespace {

// Our own 0700 folder in the temporary folder, for machines without a runtime folder.
std::string Private_Temp_Folder() {
  std::error_code ec;
  auto base = std::filesystem::temp_directory_path(ec);
  if (ec) base = "/tmp";
  const std::string folder = (base / ("zevarine-" + std::to_string(::geteuid()))).string();
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) return {};
  // Someone else's folder, or a link planted in its place, would let another user read the
  // lines or stand in for the viewer.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) return {};
  // A folder that already existed may be open to the group or others, so its mode is tightened
  // before use.
  if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) return {};
  return folder;
}

}  // namespace

std::string Trace_Socket_Folder() {
  // A relative value is ignored, as it would depend on the current folder.
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run == '/') {
    std::string folder = run;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
  }
  return Private_Temp_Folder();
}

std::string Trace_Socket_Name(std::string_view viewer_name) {
  std::string name;
  name.reserve(viewer_name.size());
  for (char c : viewer_name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-';
    // "a/b" becomes "a_b", so a name cannot lead out of the folder. Different names can end up the
    // same.
    name += plain ? c : '_';
  }
  if (name == "." || name == "..") return {};
  return name;
}

std::string Trace_Socket_Path(std::string_view viewer_name) {
  const std::string name = Trace_Socket_Name(viewer_name);
  if (name.empty()) return {};
  const std::string folder = Trace_Socket_Folder();
  if (folder.empty()) return {};
  std::string path = folder + "/" + name;
  // The >= leaves room for the terminating zero that Connect copies along with the path.
  if (path.size() >= sizeof(sockaddr_un{}.sun_path)) return {};
  return path;
}

Trace_Transport::~Trace_Transport() { Disconnect(); }

void Trace_Transport::Disconnect() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool Trace_Transport::Connect(std::string_view viewer_name) {
  Disconnect();
  const std::string path = Trace_Socket_Path(viewer_name);
  if (path.empty()) return false;
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  // Fails when no socket is bound at the path, so the viewer must be listening first.
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool Trace_Transport::Send(std::string_view bytes) noexcept {
  if (fd_ < 0) return false;
  ssize_t n;
  do {
    // A full queue drops this datagram at once instead of blocking; the connection stays open for
    // the next.
    n = ::send(fd_, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return n == static_cast<ssize_t>(bytes.size());
}

}  // namespace zv
