#include "core/ui/window_registry.h"

#include <QString>
#include <algorithm>

#include "core/error_trap.h"
#include "platform/dialogs.h"

namespace zv {

namespace {

std::vector<QPointer<QWidget>>& Registry() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}

void Prune() {
  auto& r = Registry();
  r.erase(std::remove_if(r.begin(), r.end(), [](const QPointer<QWidget>& w) { return w.isNull(); }),
          r.end());
}

}  // namespace

void Window_Loaded(QWidget* window) {
  if (!window) return;
  Prune();
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), window) == r.end()) r.emplace_back(window);
}

void Window_Unloaded(QWidget* window) {
  auto& r = Registry();
  r.erase(std::remove(r.begin(), r.end(), window), r.end());
  Prune();
}

QWidget* Loaded_Window(const std::string& name) {
  Prune();
  const QString wanted = QString::fromStdString(name);
  for (auto& w : Registry()) {
    if (w && w->objectName().compare(wanted, Qt::CaseInsensitive) == 0) return w;
  }
  return nullptr;
}

bool IsLoaded(const std::string& name) {
  bool loaded = false;
  VbError error(0);
  if (!Caught([&] { loaded = Loaded_Window(name) != nullptr; }, &error)) {
    MsgBox(error.description() + " " + std::to_string(error.number()) + " " +
           std::to_string(error.line()) + "IsLoaded error");
    return false;
  }
  return loaded;
}

std::vector<QWidget*> Loaded_Windows() {
  Prune();
  std::vector<QWidget*> out;
  for (auto& w : Registry()) out.push_back(w);
  return out;
}

bool Is_Window_Loaded(const QWidget* window) {
  if (!window) return false;
  const auto& r = Registry();
  return std::find(r.begin(), r.end(), window) != r.end();
}

bool Unload_Window(QWidget* window) {
  if (!window) return true;
  QPointer<QWidget> guard(window);
  // close() sends the close event also to a hidden window, and hides the window when accepted.
  if (!window->close() && guard) return false;
  if (!guard) return true;  // it deleted itself on close
  // Out of the registry at once, so Form<W>() makes a new one instead of handing out this one.
  Window_Unloaded(guard);
  guard->deleteLater();
  return true;
}

}  // namespace zv
