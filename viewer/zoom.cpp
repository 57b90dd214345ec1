// The zoom box over the finish picture.
#include "viewer/viewer.h"

namespace zv {

void DO_RGB_Zoom() {}
void item_zoom_Click() {}

}  // namespace zv
