#pragma once
// Window utilities (modules Non_dependant, Module_dependant, Module_canoe): placement and
// measurement of windows and controls, text in picture boxes, the window snapshot, the
// keep-awake pulse and the taskbar switch.

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <cstdint>
#include <string>
#include <utility>

#include "core/ui/picture_box.h"

namespace zv {

// A control of the given kind (label, button, check box, frame) with its caption and the
// object name the window's code and its tests find it by.
template <class Control>
Control* Named_Control(QWidget* parent, const QString& name, const QString& caption) {
  auto* control = new Control(caption, parent);
  control->setObjectName(name);
  return control;
}

// A menu of the bar; the menu and the bar's entry for it both carry the name, so a test finds
// either by it.
QMenu* Named_Menu(QMenuBar* bar, const QString& name, const QString& caption);
// An item of the menu, found by its name.
QAction* Named_Action(QMenu* menu, const QString& name, const QString& caption);
// An item whose choice runs the handler for as long as the context object lives.
template <class Handler>
QAction* Named_Action(QMenu* menu, const QString& name, const QString& caption,
                      const QObject* context, Handler handler) {
  QAction* action = Named_Action(menu, name, caption);
  QObject::connect(action, &QAction::triggered, context, std::move(handler));
  return action;
}

// Left plus width, and top plus height, in the units of the control's container (pixels); a
// window counts with its frame.
float Right_Edge(const QWidget& control);
float Bottom_Edge(const QWidget& control);

// The largest Arial size from 110 down to 8, in steps of 2, at which the text is narrower and
// lower than the box's inner size; 8 when none is. The box keeps the font of the size returned.
// A failure shows "Max_Font error! ", the number, a blank and the description, and gives 0.
int16_t Max_Font(Picture_Box& box, const std::string& text);
// Clears the box's drawing, removes its picture and repaints it.
void Clear_Picture(Picture_Box& box);
// Clears the box and prints the text in "Ms Sans Serif" 8 pt bold, broken into lines: each
// line takes characters until its width reaches nine tenths of the inner width. Every line
// takes at least one character, so even a box too narrow for any comes to an end.
void Print_Wrapped(Picture_Box& box, const std::string& text);

// Copies the image of the active window to the clipboard (what the Print Screen key did), then
// waits 500 ms handling events. Without an active window the clipboard is left alone.
void Snapshot_Window();
// Gives the window these flags. Changing a window's flags hides it: a shown window comes back
// shown, where it was and at its size.
void Set_Window_Flags_In_Place(QWidget& window, Qt::WindowFlags flags);
// Puts the window above every window that is not topmost, without moving or sizing it.
void Set_Window_TopMost(QWidget* window);
// Spreads the window over the whole primary screen and switches its title bar: a window with
// one loses it, a window without one gets it back. A window not yet created (no handle) is
// left alone. Errors go to QVK_Error_Handler ("SetFormFullScreen of Module Module_canoe").
void SetFormFullScreen(QWidget* window);

// Keeps the computer from going idle, as a Shift key stroke every minute did: one pulse of user
// activity to the desktop's screensaver service, when there is one.
void Press_Shift();
// The desktop here has no taskbar of the program's to hide: only the record is kept. Hiding
// sets g_Taskbar_Hidden, which nothing sets back.
void Taskbar_Visible(bool show);

}  // namespace zv
