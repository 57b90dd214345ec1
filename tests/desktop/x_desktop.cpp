/*
 * Runs a private X server and a window manager as child processes, starts the program under test
 * on them and reads the windows' state back over an xcb connection of its own. Spawn and Stop
 * begin and end each child; the display name found when the server starts goes to the later
 * children and to xdotool as DISPLAY. Program_Run keeps a reference to its X_Desktop and polls the
 * window list through it, so the desktop must outlive the run. Input is sent without an answer
 * from the program; its effect shows in a later reading.
 */
#include "tests/desktop/x_desktop.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>
#include <thread>

namespace zv::test {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Starts the command with the extra environment; its output goes to the log file.
pid_t Spawn(const std::vector<std::string>& command, const std::map<std::string, std::string>& env,
            const std::filesystem::path& log, int keep_fd = -1) {
  // Only the parent returns. The child ends in execvp or _exit(127), so a command that cannot be
  // started shows as an early end of the process, not as an exception here.
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid > 0) return pid;
  ::setpgid(0, 0);
  // A test ended by force (a time-out) takes its X server, window manager and program with it.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
  // Append mode lets a second desktop in the same test process add to the same log file.
  const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (out >= 0) {
    ::dup2(out, 1);
    ::dup2(out, 2);
  }
  const int in = ::open("/dev/null", O_RDONLY);
  if (in >= 0) ::dup2(in, 0);
  // Closes what the child inherited, such as the test's X connection. keep_fd is spared because
  // Xvfb writes its display number to it; the default -1 matches no descriptor.
  for (int fd = 3; fd < 256; ++fd) {
    if (fd != keep_fd) ::close(fd);
  }
  std::vector<char*> argv;
  for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

// Ends a child and reaps it. SIGTERM goes to the process group the child made with setpgid, and to
// the pid itself in case that group does not exist yet. After 50 polls of 20 ms, about a second,
// SIGKILL follows and the last wait blocks. The pid becomes -1, so a second call does nothing.
void Stop(pid_t& pid) {
  if (pid <= 0) return;
  ::kill(-pid, SIGTERM);
  ::kill(pid, SIGTERM);
  for (int i = 0; i < 50; ++i) {
    if (::waitpid(pid, nullptr, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(20ms);
  }
  ::kill(-pid, SIGKILL);
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  pid = -1;
}

// The name holds the test's process id, so each call gives the same folder, and makes it again if
// it was removed.
std::filesystem::path Log_Folder() {
  const char* base = std::getenv("TMPDIR");
  std::filesystem::path folder =
      std::filesystem::path(base ? base : "/tmp") / ("zv-desktop-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

std::string To_Text(const Rect& rect) {
  return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " + std::to_string(rect.width) +
         "x" + std::to_string(rect.height);
}

// The test's own connection to the X server, for reading what the window manager says.
struct X_Desktop::Connection {
  xcb_connection_t* c = nullptr;
  xcb_window_t root = 0;

  // One round trip for each call. The 0 lets the server create an unknown name, so the result is 0
  // only when the request failed.
  xcb_atom_t Atom(const char* name) {
    auto reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
  }

  // Gives an empty list when the property is absent, has another type or cannot be read. The limit
  // of 1024 counts units of four bytes, so at most 1024 values come back.
  std::vector<uint32_t> Cardinals(xcb_window_t window, const char* name, xcb_atom_t type) {
    std::vector<uint32_t> values;
    auto reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, Atom(name), type, 0, 1024), nullptr);
    if (reply && reply->format == 32) {
      const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
      values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
  }

  // The text is taken by its length, so zeros inside it stay, as between the two parts of
  // WM_CLASS.
  std::string Text(xcb_window_t window, const char* name, xcb_atom_t type) {
    std::string text;
    auto reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, Atom(name), type, 0, 4096), nullptr);
    if (reply && reply->format == 8) {
      text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                  xcb_get_property_value_length(reply));
    }
    std::free(reply);
    return text;
  }

  // The window's rectangle in screen coordinates (border left out).
  Rect Screen_Rect(xcb_window_t window) {
    Rect rect;
    auto geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr);
    // The geometry's own position is relative to the parent, which is the frame once the window
    // manager has reparented the window; translating the window's origin to the root gives the
    // place on the screen.
    auto at = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, root, 0, 0),
                                              nullptr);
    // A window that has gone meanwhile has no replies and gives an all-zero rectangle.
    if (geometry && at) rect = {at->dst_x, at->dst_y, geometry->width, geometry->height};
    std::free(geometry);
    std::free(at);
    return rect;
  }
};

X_Desktop::X_Desktop(int width, int height, Window_Manager manager)
    : width_(width), height_(height) {
  const std::filesystem::path logs = Log_Folder();
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  // With -displayfd the server picks a free display number itself and writes it to the pipe with a
  // newline, so desktops running side by side do not collide.
  server_ = Spawn({"Xvfb", "-displayfd", std::to_string(pipe_fds[1]), "-screen", "0",
                   std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten",
                   "tcp", "-noreset"},
                  {}, logs / "xvfb.log", pipe_fds[1]);
  ::close(pipe_fds[1]);
  // The parent's write end is closed by now, so a server that dies gives end of file here instead
  // of a read that blocks for good.
  std::string number;
  char ch = 0;
  while (::read(pipe_fds[0], &ch, 1) == 1 && ch != '\n') number += ch;
  ::close(pipe_fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start (is it installed?)");
  display_ = ":" + number;

  x_ = new Connection;
  x_->c = xcb_connect(display_.c_str(), nullptr);
  if (xcb_connection_has_error(x_->c)) throw std::runtime_error("no connection to " + display_);
  x_->root = xcb_setup_roots_iterator(xcb_get_setup(x_->c)).data->root;

  std::map<std::string, std::string> env{{"DISPLAY", display_}};
  if (manager == Window_Manager::Openbox) {
    manager_ = Spawn({"openbox", "--sm-disable"}, env, logs / "openbox.log");
  } else {
    // The display number in the name gives each desktop its own xfwm4 settings, apart from those
    // of the user who runs the tests.
    dbus_dir_ = logs / ("xfwm4-home-" + number);
    std::filesystem::create_directories(dbus_dir_);
    env["HOME"] = dbus_dir_.string();
    env["XDG_CONFIG_HOME"] = (dbus_dir_ / ".config").string();
    manager_ = Spawn({"dbus-run-session", "--", "xfwm4", "--compositor=off"}, env,
                     logs / "xfwm4.log");
  }
  // The window manager is up once it has named itself on the root window.
  const auto until = Clock::now() + 15s;
  while (x_->Cardinals(x_->root, "_NET_SUPPORTING_WM_CHECK", XCB_ATOM_WINDOW).empty()) {
    if (Clock::now() > until) throw std::runtime_error("the window manager did not start");
    std::this_thread::sleep_for(50ms);
  }
  // Its own setting up goes on a moment after it has named itself.
  std::this_thread::sleep_for(300ms);
}

// The window manager is stopped before the server, as it is a client that would lose its display
// otherwise.
X_Desktop::~X_Desktop() {
  if (x_) {
    if (x_->c) xcb_disconnect(x_->c);
    delete x_;
  }
  Stop(manager_);
  Stop(server_);
  // The logs are kept for a test that failed, to be looked into.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // Outside a running test there is no test info, and the logs stay too. The error code keeps
  // remove_all from throwing in a destructor.
  if (test && !test->result()->Failed()) {
    std::error_code ec;
    std::filesystem::remove_all(Log_Folder(), ec);
  }
}

std::vector<X_Window> X_Desktop::Windows() const {
  std::vector<X_Window> windows;
  // Not every window manager keeps the stacking list up to date from the start.
  std::vector<uint32_t> ids = x_->Cardinals(x_->root, "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
  if (ids.empty()) ids = x_->Cardinals(x_->root, "_NET_CLIENT_LIST", XCB_ATOM_WINDOW);
  for (const uint32_t id : ids) {
    // WM_CLASS: instance and class, each ended by a zero.
    const std::string wm_class = x_->Text(id, "WM_CLASS", XCB_ATOM_STRING);
    if (wm_class.find("Zevarine_replay") == std::string::npos) continue;
    X_Window window;
    window.id = id;
    window.title = x_->Text(id, "_NET_WM_NAME", x_->Atom("UTF8_STRING"));
    if (window.title.empty()) window.title = x_->Text(id, "WM_NAME", XCB_ATOM_STRING);
    auto attributes =
        xcb_get_window_attributes_reply(x_->c, xcb_get_window_attributes(x_->c, id), nullptr);
    window.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(attributes);
    window.client = x_->Screen_Rect(id);
    const std::vector<uint32_t> extents =
        x_->Cardinals(id, "_NET_FRAME_EXTENTS", XCB_ATOM_CARDINAL);  // left, right, top, bottom
    window.frame = window.client;
    // A client at 105,130 of 800x600 with extents 5, 5, 30, 5 gives a frame at 100,100 of 810x635.
    // Without extents the frame equals the client.
    if (extents.size() == 4) {
      window.frame = {window.client.x - static_cast<int>(extents[0]),
                      window.client.y - static_cast<int>(extents[2]),
                      window.client.width + static_cast<int>(extents[0] + extents[1]),
                      window.client.height + static_cast<int>(extents[2] + extents[3])};
    }
    // Measured from the real parent, while frame above is computed from what the window manager
    // claims, so a test can compare the two. A window directly under the root has no frame window
    // and gives its client rectangle.
    auto tree = xcb_query_tree_reply(x_->c, xcb_query_tree(x_->c, id), nullptr);
    window.frame_window =
        tree && tree->parent != x_->root ? x_->Screen_Rect(tree->parent) : window.client;
    std::free(tree);
    windows.push_back(window);
  }
  return windows;
}

// The first match in list order wins; an empty text matches any window.
std::optional<X_Window> X_Desktop::Find(const std::string& title_start) const {
  for (const X_Window& window : Windows()) {
    if (window.title.rfind(title_start, 0) == 0) return window;
  }
  return std::nullopt;
}

bool X_Desktop::Xdotool(const std::string& arguments) const {
  const std::string command = "DISPLAY=" + display_ + " xdotool " + arguments + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

void X_Desktop::Drag(int from_x, int from_y, int to_x, int to_y) const {
  Xdotool("mousemove " + std::to_string(from_x) + " " + std::to_string(from_y));
  std::this_thread::sleep_for(150ms);
  Xdotool("mousedown 1");
  std::this_thread::sleep_for(150ms);
  constexpr int Steps = 6;
  // Multiplying before dividing keeps rounding from adding up: from 100 to 200 the stops are 116,
  // 133, 150, 166, 183 and exactly 200.
  for (int step = 1; step <= Steps; ++step) {
    Xdotool("mousemove " + std::to_string(from_x + (to_x - from_x) * step / Steps) + " " +
            std::to_string(from_y + (to_y - from_y) * step / Steps));
    std::this_thread::sleep_for(60ms);
  }
  Xdotool("mouseup 1");
  std::this_thread::sleep_for(150ms);
}

Program_Run::Program_Run(const X_Desktop& desktop, const std::filesystem::path& home,
                         const std::string& recording)
    : desktop_(desktop) {
  const std::filesystem::path runtime = home / "run";
  std::filesystem::create_directories(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  std::filesystem::create_directories(home / ".local" / "share");
  // The xcb platform keeps Qt on this X server even when the tests are run from a Wayland session.
  const std::map<std::string, std::string> env{
      {"DISPLAY", desktop.Display()},
      {"QT_QPA_PLATFORM", "xcb"},
      {"HOME", home.string()},
      {"XDG_DATA_HOME", (home / ".local" / "share").string()},
      {"XDG_CONFIG_HOME", (home / ".config").string()},
      {"XDG_RUNTIME_DIR", runtime.string()},
  };
  std::vector<std::string> command{ZV_PROGRAM};
  // The program takes its one argument in quotes, as a desktop's "open with" gives it.
  if (!recording.empty()) command.push_back("\"" + recording + "\"");
  // Kept beside the desktop's own logs, for a failure to be looked into after the home is gone.
  static int runs = 0;
  pid_ = Spawn(command, env, Log_Folder() / ("program-" + std::to_string(++runs) + ".log"));
}

Program_Run::~Program_Run() { Stop(pid_); }

// Reaps the program once it has ended. Setting pid_ to -1 then keeps the destructor from
// signalling a process id the system may have given to another process.
bool Program_Run::Running() {
  if (pid_ <= 0) return false;
  if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
    pid_ = -1;
    return false;
  }
  return true;
}

void Program_Run::Answer_Message_Boxes() {
  for (const X_Window& window : desktop_.Windows()) {
    if (window.title.size() >= 5 && window.title.compare(window.title.size() - 5, 5, "error") == 0) {
      // The callers poll, so a box that stays open is met again and again; the comparison notes it
      // once.
      if (errors_.empty() || errors_.back() != window.title) errors_.push_back(window.title);
    }
    // The start-up's own questions and notes carry the program's title alone.
    if (window.viewable && window.title == "Zevarine HDMI") {
      // Waiting for the activation makes sure that Return goes to this box and not to the window
      // active before.
      desktop_.Xdotool("windowactivate --sync " + std::to_string(window.id));
      desktop_.Xdotool("key --clearmodifiers Return");
      ++answered_;
      // Gives the box time to close, so that the next pass does not answer and count it again.
      std::this_thread::sleep_for(300ms);
    }
  }
}

bool Program_Run::Settle(const std::vector<std::string>& titles, std::chrono::milliseconds limit) {
  const auto until = Clock::now() + limit;
  std::vector<X_Window> last;
  int steady = 0;
  while (Clock::now() < until && Running()) {
    Answer_Message_Boxes();
    const std::vector<X_Window> now = desktop_.Windows();
    // With no titles given this stays true, and only the standstill decides.
    bool all = true;
    for (const std::string& title : titles) {
      bool shown = false;
      for (const X_Window& window : now) {
        shown = shown || (window.viewable && window.title.rfind(title, 0) == 0);
      }
      all = all && shown;
    }
    // Compared place by place in the list, so a change of stacking order counts as movement too; a
    // changed title does not.
    bool same = now.size() == last.size();
    for (size_t i = 0; same && i < now.size(); ++i) {
      same = now[i].id == last[i].id && now[i].frame == last[i].frame &&
             now[i].viewable == last[i].viewable;
    }
    // A changed reading sets 0, so twelve further equal ones are needed, which takes at least 1.2
    // seconds.
    steady = same ? steady + 1 : 0;
    last = now;
    // A moment past the layout's own pass after a resize or move of the window.
    if (all && steady >= 12) return true;
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

bool Program_Run::Exit() {
  const std::optional<X_Window> main_window = desktop_.Find("Zevarine_free Video Replay");
  if (!main_window) return false;
  desktop_.Xdotool("windowactivate --sync " + std::to_string(main_window->id));
  desktop_.Xdotool("key --clearmodifiers ctrl+x");
  // "Exiting ..., are you sure?": Cancel has the focus; OK is the button before it.
  const auto until = Clock::now() + 10s;
  // The exit question is confirmed once only; after that the loop turns to the boxes that carry
  // the program's title alone.
  bool confirmed = false;
  while (Clock::now() < until && Running()) {
    if (!confirmed) {
      if (const auto question = desktop_.Find("Zevarine Exit"); question && question->viewable) {
        desktop_.Xdotool("windowactivate --sync " + std::to_string(question->id));
        desktop_.Xdotool("key --clearmodifiers shift+Tab space");
        confirmed = true;
      }
    } else {
      Answer_Message_Boxes();
    }
    std::this_thread::sleep_for(100ms);
  }
  return !Running();
}

}  // namespace zv::test
