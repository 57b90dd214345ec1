#include "core/ui/window_registry.h"

#include <QString>
#include <algorithm>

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

bool IsLoaded(const std::string& name) { return Loaded_Window(name) != nullptr; }

std::vector<QWidget*> Loaded_Windows() {
  Prune();
  std::vector<QWidget*> out;
  for (auto& w : Registry()) out.push_back(w);
  return out;
}

void Unload_Window(QWidget* window) {
  if (!window) return;
  window->close();
  Window_Unloaded(window);
  delete window;
}

}  // namespace zv
