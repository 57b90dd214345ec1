// The overlay over the finish picture: goal line, lane marks and top delimiter.
#include "viewer/viewer.h"

namespace zv {

void Clear_Graphics() {}
void Create_obj_Graphics() {}
void Draw_Graphics(bool, bool) {}
void Blit_Graphics() {}
void New_Graphics() {}
void Initialize_Obj_Line() {}
void Load_Overlay_Settings() {}
void Chk_Show_lanemarks_Click() {}
void Chk_Show_Goalline_Click() {}

}  // namespace zv
