#pragma once
// Keeping windows on the screen. No window opens, docks or comes back to a stored place outside
// the usable part of the screen it is on: it is moved onto it, as little as needed, so a place
// that fits is kept as it is. A window whose designed client area is larger than that part
// shows the client area through a scroll area, so every control stays reachable; the controls
// keep their names and their places inside the client area.

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

namespace zv {

// The usable part (panels and docks left out) of the screen that holds the largest part of the
// rectangle, or of the primary screen when no screen holds any of it. Empty without a screen.
QRect Available_Area(const QRect& frame);

// The top-left that puts a frame of this place and size on the area: its own when it fits,
// otherwise moved left and up as little as needed. A frame wider or higher than the area keeps
// to the area's left or top, so its title bar and first controls stay on the screen.
QPoint Kept_Inside(const QRect& frame, const QRect& area);

// The window's outer frame as it stands, or, for a window neither shown nor sized yet, as its
// first showing will make it.
QRect Outer_Frame(const QWidget& window);

// The title bar and borders the desktop puts around the window, as far as it has told them (none
// before the window is first mapped).
QMargins Frame_Margins(const QWidget& window);

// Moves the window's outer frame to top_left, or as near it as keeps the whole frame on the
// usable part of the screen that place belongs to. top_left stays the window's wanted place:
// each showing, and the moment the desktop first tells the frame it puts around the window,
// put the window there again, as near as the screen allows, until the program or the operator
// puts it elsewhere.
void Move_On_Screen(QWidget& window, const QPoint& top_left);
// Puts the window at its wanted place (its own, when none was given), as near as keeps it on
// the screen: a window that grew and was pushed aside comes back once it has shrunk again.
void Keep_On_Screen(QWidget& window);
// The outer frame's top-left that the program or the operator last gave the window.
QPoint Wanted_Place(const QWidget& window);
// Puts the outer frame's top-left at top_left as it is, leaving the wanted place alone.
void Put_Window(QWidget& window, const QPoint& top_left);
// Runs the action, for as long as the window lives, each time the desktop tells a new frame
// around the shown window (its title bar and borders, known only once it is first mapped),
// after the window has been put at its wanted place again.
void On_Frame_Known(QWidget& window, std::function<void()> action);

// What the program asked of the desktop lately (a window's place or size). A desktop whose
// window manager frames the windows answers each ask later, in turn, and can answer an earlier
// one after the program has asked again: such an answer is the program's own, not the
// operator's, and not the last word.
template <class T>
class Lately_Asked {
 public:
  void Add(const T& value) {
    const auto now = Clock::now();
    std::erase_if(asks_, [&](const auto& ask) { return now - ask.second > Answer_Time; });
    asks_.emplace_back(value, now);
  }
  // Asked within the time a desktop takes to answer.
  bool Contains(const T& value) const {
    const auto now = Clock::now();
    return std::any_of(asks_.begin(), asks_.end(), [&](const auto& ask) {
      return ask.first == value && now - ask.second <= Answer_Time;
    });
  }
  // The answer to an ask that a later, other ask has followed.
  bool Answers_Earlier(const T& value) const {
    return !asks_.empty() && !(asks_.back().first == value) && Contains(value);
  }
  const T* Latest() const { return asks_.empty() ? nullptr : &asks_.back().first; }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds Answer_Time{3000};
  std::vector<std::pair<T, Clock::time_point>> asks_;
};

// Gives the window its client area inside a scroll area without a frame: where the screen has
// room the scroll area is exactly the client's size and nothing scrolls. The client area must
// have a fixed size (the design's). Each showing fits the window to the screen.
void Set_Scrolled_Client(QMainWindow& window, QWidget* client);
// Sizes a window with a scrolled client area to show all of it where the usable screen has room
// and as much as that room allows where it has not (the scroll bar then added, not taken from
// the client), then keeps the window on the screen.
void Fit_To_Screen(QMainWindow& window);

}  // namespace zv
