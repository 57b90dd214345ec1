#pragma once
// The road to the outside trace viewer. The viewer is a Unix datagram socket in the user's
// private runtime folder, named after the setting Trace_Window_Property; a viewer is "found"
// when a connect to it succeeds. Each trace line is one datagram. Sends never block: when the
// viewer does not keep up and its queue is full, the line is dropped, so a stalled viewer can
// never hold up the window thread.

#include <string>
#include <string_view>

namespace zv {

// $XDG_RUNTIME_DIR when it holds an absolute path; else a folder "zevarine-<uid>" of our own
// in the temporary folder, created 0700 (refused when it is not ours or is a symbolic link).
// Empty when no private folder can be had.
std::string Trace_Socket_Folder();

// The viewer name reduced to a plain file name: letters, digits, ".", "_" and "-" stay, every
// other character becomes "_", so a name from the settings file cannot point outside the
// folder. Empty, "." and ".." give the empty text.
std::string Trace_Socket_Name(std::string_view viewer_name);

// The socket path for a viewer name; empty when there is no folder or no usable name, or when
// the path does not fit a socket address.
std::string Trace_Socket_Path(std::string_view viewer_name);

class Trace_Transport {
 public:
  Trace_Transport() = default;
  ~Trace_Transport();
  Trace_Transport(const Trace_Transport&) = delete;
  Trace_Transport& operator=(const Trace_Transport&) = delete;

  // Drops any earlier connection, then connects to the viewer of that name; true when one
  // listens there.
  bool Connect(std::string_view viewer_name);
  void Disconnect() noexcept;
  bool Connected() const noexcept { return fd_ >= 0; }
  // One datagram without a closing zero. False when it was not sent (no viewer, viewer gone,
  // queue full); nothing waits.
  bool Send(std::string_view bytes) noexcept;

 private:
  int fd_ = -1;
};

}  // namespace zv
