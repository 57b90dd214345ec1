// Playback and stepping.
#include "viewer/viewer.h"

namespace zv {

void append_Marathon_result(const std::string&) {}

}  // namespace zv
