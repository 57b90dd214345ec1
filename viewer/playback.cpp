// Playback, stepping and zoom.
#include "viewer/viewer.h"

namespace zv {

void item_zoom_Click() {}
void append_Marathon_result(const std::string&) {}

}  // namespace zv
