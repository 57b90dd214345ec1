#pragma once
// Which monitor a window belongs to: the one that holds the largest part of it, or the primary
// monitor when none holds any of it.

#include <QRect>
#include <vector>

namespace zv {

inline QRect Monitor_For(const QRect& window, const std::vector<QRect>& monitors,
                         const QRect& primary) {
  QRect best = primary;
  long long best_area = 0;
  for (const QRect& monitor : monitors) {
    const QRect common = monitor.intersected(window);
    const long long area = static_cast<long long>(common.width()) * common.height();
    if (area > best_area) {
      best_area = area;
      best = monitor;
    }
  }
  return best;
}

}  // namespace zv
