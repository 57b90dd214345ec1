/*
 * Binds a non-blocking Unix datagram socket at the path Trace_Socket_Path gives, and drains it
 * when asked. If the path is empty or a socket call fails, fd_ stays -1, and the destructor and
 * Take_Lines then do nothing.
 */
#include "tests/support/trace_viewer.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/trace_transport.h"

namespace zv {

Test_Trace_Viewer::Test_Trace_Viewer(const std::string& viewer_name)
    : path_(Trace_Socket_Path(viewer_name)) {
  if (path_.empty()) return;
  ::unlink(path_.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::memcpy(addr.sun_path, path_.c_str(), path_.size() + 1);
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

Test_Trace_Viewer::~Test_Trace_Viewer() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(path_.c_str());
}

std::vector<std::string> Test_Trace_Viewer::Take_Lines() {
  std::vector<std::string> lines;
  if (fd_ < 0) return lines;
  std::string buffer(1 << 16, '\0');
  while (true) {
    const ssize_t n = ::recv(fd_, buffer.data(), buffer.size(), MSG_DONTWAIT);
    // With nothing left waiting, recv fails and the loop ends. A result of 0 is an empty datagram
    // and is kept as an empty line.
    if (n < 0) break;
    lines.emplace_back(buffer.data(), static_cast<size_t>(n));
  }
  return lines;
}

}  // namespace zv
