#pragma once
// Two services that reach below a window's own handling (modules Module1, modCloseBtn,
// Non_dependant): the mouse-wheel hook and the removal of the Close command.

#include <QWidget>
#include <cstdint>

namespace zv {

// A window that wants its wheel events through the hook implements this. The values are those
// of the wheel message: MouseKeys the buttons and keys held (1 left, 2 right, 4 Shift, 8 Ctrl,
// 16 middle, 32 and 64 the side buttons), Rotation the signed wheel distance (120 per notch,
// negative when the wheel turns towards the user), Xpos and Ypos the pointer on the screen.
class Mouse_Wheel_Target {
 public:
  virtual void MouseWheel(int32_t& MouseKeys, int32_t& Rotation, int32_t& Xpos, int32_t& Ypos) = 0;

 protected:
  ~Mouse_Wheel_Target() = default;
};

// Hooks the window: each vertical wheel event the window system delivers to the window (through
// its top-level window handle, where every wheel event enters once) is first handed to its
// MouseWheel (when the window is a Mouse_Wheel_Target), then goes on to the control under the
// pointer and the window's own handling as before. Only one window is hooked at a time: a call
// while a window is hooked changes nothing. A failure of MouseWheel is absorbed; the event goes on
// all the same.
void Hook_Mouse_Wheel(QWidget* window);
// Ends the hook; harmless when nothing is hooked.
void Unhook_Mouse_Wheel();

// Takes the Close command from the window: its title bar shows no close button, and the close
// box and Alt+F4 (closes that come from the window system) no longer close it. The program's
// own close (unloading at shut-down) still does. With revert set the window gets its Close
// command back instead.
void Remove_Close_Button(QWidget* window, int16_t revert);
// The same Close removal as the marathon windows ask for it.
void Remove_Close_Menu(QWidget* window);

}  // namespace zv
