#pragma once
// A real desktop for the tests of where windows go: an X server of its own (Xvfb) with a window
// manager that frames the windows as every desktop does, the program started on it as an
// operator starts it, and what the window manager says of each window read back from the X
// server. Keys and mouse drags are real input events (xdotool), so the window manager sees them
// as it sees an operator's.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zv::test {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  int Right() const { return x + width; }
  int Bottom() const { return y + height; }
  bool Contains(const Rect& other) const {
    return other.x >= x && other.y >= y && other.Right() <= Right() && other.Bottom() <= Bottom();
  }
  bool operator==(const Rect&) const = default;
};
std::string To_Text(const Rect& rect);

// One window of the program as the window manager has it.
struct X_Window {
  unsigned id = 0;
  std::string title;
  bool viewable = false;
  Rect client;  // in screen coordinates
  Rect frame;   // the client with the title bar and borders the window manager puts around it
  Rect frame_window;  // where the window manager's own frame window is (the client's parent)
};

enum class Window_Manager { Openbox, Xfwm4 };

class X_Desktop {
 public:
  X_Desktop(int width, int height, Window_Manager manager = Window_Manager::Openbox);
  ~X_Desktop();
  X_Desktop(const X_Desktop&) = delete;
  X_Desktop& operator=(const X_Desktop&) = delete;

  const std::string& Display() const { return display_; }
  Rect Screen() const { return {0, 0, width_, height_}; }

  // The program's managed windows (the window manager's client list, bottom to top where the
  // window manager tells the stacking order).
  std::vector<X_Window> Windows() const;
  // The managed window whose title starts with the text, if any.
  std::optional<X_Window> Find(const std::string& title_start) const;

  // xdotool with these arguments on this display; true when it succeeded.
  bool Xdotool(const std::string& arguments) const;
  // Presses the left button at one place, moves the pointer in steps to another, releases it.
  void Drag(int from_x, int from_y, int to_x, int to_y) const;

 private:
  int width_, height_;
  std::string display_;
  pid_t server_ = -1;
  pid_t manager_ = -1;
  std::filesystem::path dbus_dir_;
  struct Connection;
  Connection* x_ = nullptr;
};

// The program started on the desktop with a home of its own: its settings file, its instance
// lock and its data folders lie there, as for one operator on one computer.
class Program_Run {
 public:
  Program_Run(const X_Desktop& desktop, const std::filesystem::path& home,
              const std::string& recording = {});
  ~Program_Run();
  Program_Run(const Program_Run&) = delete;
  Program_Run& operator=(const Program_Run&) = delete;

  // Waits until windows whose titles start with each text are shown and every window of the
  // program has kept its place and size for a moment; message boxes on the way are answered with
  // Return (the start-up's own questions) and counted. False when that did not come in time.
  bool Settle(const std::vector<std::string>& titles,
              std::chrono::milliseconds limit = std::chrono::seconds(20));
  int Answered() const { return answered_; }
  // Titles of every window of the program that looked like an error report.
  const std::vector<std::string>& Error_Windows() const { return errors_; }

  // Form > Exit by its key, confirmed, and every question after it answered; true when the
  // program then ended by itself.
  bool Exit();
  bool Running();

 private:
  void Answer_Message_Boxes();
  const X_Desktop& desktop_;
  pid_t pid_ = -1;
  int answered_ = 0;
  std::vector<std::string> errors_;
};

}  // namespace zv::test
