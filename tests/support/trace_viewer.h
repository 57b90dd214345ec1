#pragma once
// A small trace viewer for tests: binds the viewer socket of a name in the trace folder and
// collects the lines the program sends. It never answers, and reads only when asked, so a test
// can also stand for a viewer that does not keep up. Removes its socket when it goes.

#include <string>
#include <vector>

namespace zv {

class Test_Trace_Viewer {
 public:
  // Binds now; Listening() tells whether that worked.
  explicit Test_Trace_Viewer(const std::string& viewer_name);
  ~Test_Trace_Viewer();
  Test_Trace_Viewer(const Test_Trace_Viewer&) = delete;
  Test_Trace_Viewer& operator=(const Test_Trace_Viewer&) = delete;

  bool Listening() const { return fd_ >= 0; }
  const std::string& Path() const { return path_; }
  // Every datagram waiting now, oldest first, as the bytes that arrived.
  std::vector<std::string> Take_Lines();

 private:
  int fd_ = -1;
  std::string path_;
};

}  // namespace zv
