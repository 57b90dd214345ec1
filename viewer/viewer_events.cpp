// The viewer's menu handlers by item name.
#include "viewer/viewer_events.h"

#include <functional>
#include <string>
#include <unordered_map>

#include "viewer/viewer.h"

namespace zv {

namespace {

const std::unordered_map<std::string_view, std::function<void()>>& Menu_Handlers() {
  static const std::unordered_map<std::string_view, std::function<void()>> handlers = {
      {"item_zoom", [] { item_zoom_Click(); }},
      {"item_timing_framecount",
       [] {
         Set_Timing_Framecount();
         Slider_play_Scroll();
       }},
      {"item_timing_frametimestamp",
       [] {
         Set_Timing_Frametimestamp();
         Slider_play_Scroll();
       }},
      {"item_redraw_field", [] { Redraw_Field(); }},
  };
  return handlers;
}

}  // namespace

bool Viewer_menu_command(std::string_view item) {
  const auto& handlers = Menu_Handlers();
  auto it = handlers.find(item);
  if (it == handlers.end()) return false;
  it->second();
  return true;
}

}  // namespace zv
