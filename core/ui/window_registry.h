#pragma once
// Every window of the program exists once, is created on first use and is reachable by its
// name (its objectName). Windows join the registry when they load and leave it when they
// unload; shut-down unloads them in load order.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

namespace zv {

// Called by a window when it loads (its objectName is its name) and when it unloads.
void Window_Loaded(QWidget* window);
void Window_Unloaded(QWidget* window);

// True when a loaded window has that name, compared without regard to case.
bool IsLoaded(const std::string& name);
QWidget* Loaded_Window(const std::string& name);
// The loaded windows, oldest first.
std::vector<QWidget*> Loaded_Windows();

// The one instance of window W, created (loaded) on first use. W must set its objectName in
// its constructor and call Window_Loaded; its destructor calls Window_Unloaded.
template <class W>
W& Form() {
  static QPointer<W> instance;
  if (!instance) instance = new W();
  return *instance;
}

// Unloads one window: runs its close (query-unload) handling and deletes it.
void Unload_Window(QWidget* window);

}  // namespace zv
