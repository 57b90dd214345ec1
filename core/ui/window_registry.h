#pragma once
// Every window of the program exists once, is created on first use and is reachable by its
// name (its objectName). Windows join the registry when they load and leave it when they
// unload; shut-down unloads them in load order.
//
// A window class W:
//   - sets its objectName to its name and calls Window_Loaded(this) in its constructor (its load
//     handling), and Window_Unloaded(this) in its destructor;
//   - does its query-unload work in closeEvent(); ignoring the event refuses the unload;
//   - sets Qt::WA_DeleteOnClose when closing it by its title bar should unload it, as it did in
//     the original; otherwise a closed window is only hidden and stays loaded.

#include <QPointer>
#include <QWidget>
#include <string>
#include <vector>

namespace zv {

// Called by a window when it loads and when it unloads. A window that loads again after an
// unload joins at the end of the load order.
void Window_Loaded(QWidget* window);
void Window_Unloaded(QWidget* window);

// True when a loaded window has that name, compared without regard to case. On a failure it
// shows the error, "IsLoaded error" and gives false.
bool IsLoaded(const std::string& name);
// The loaded window of that name (without regard to case), or nullptr.
QWidget* Loaded_Window(const std::string& name);
// The loaded windows, oldest first.
std::vector<QWidget*> Loaded_Windows();

// True while the window is loaded: registered and not unloaded since.
bool Is_Window_Loaded(const QWidget* window);

// Where the one instance of window W is kept.
template <class W>
QPointer<W>& Form_Instance() {
  static QPointer<W> instance;
  return instance;
}

// The one instance of window W, created (loaded) on first use, and again on the first use
// after it was unloaded.
template <class W>
W& Form() {
  QPointer<W>& instance = Form_Instance<W>();
  if (!instance || !Is_Window_Loaded(instance)) instance = new W();
  return *instance;
}

// The one instance of window W while it is loaded, or nullptr: asking loads nothing.
template <class W>
W* Form_If_Loaded() {
  W* window = Form_Instance<W>();
  return Is_Window_Loaded(window) ? window : nullptr;
}

// Unloads one window: runs its query-unload handling (a close event that is not spontaneous),
// and when the window accepts, hides it, takes it out of the registry at once and deletes it
// when control is back in the event loop (it may be the window whose command is running).
// Returns false, and leaves the window loaded, when the window refused.
bool Unload_Window(QWidget* window);

}  // namespace zv
