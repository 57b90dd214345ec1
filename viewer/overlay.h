#pragma once
// The overlay over the finish picture beyond what viewer.h offers the other windows: the surface
// itself, its drawing steps, the lane marks and goal line from the settings, and the check-box
// handlers of the Options frame.
//
// The overlay is drawn whole by Draw_Graphics and then copied over the picture with the key
// colour transparent. The copy is prepared once per redraw: the pixels that are not the key
// colour are gathered into runs, so the copy after every field (Blit_Graphics) touches only the
// drawn pixels. Whatever draws into g_Overlay() outside Draw_Graphics calls Overlay_Changed()
// afterwards, so the next copy sees it.

#include <cstdint>

#include "viewer/class_line.h"
#include "viewer/drawing_primitives.h"

namespace zv {

class cDIBSection;

// The one overlay surface, made on first use (no pixels until Create_obj_Graphics), and the
// drawing context over it, whose pen, brush, colours and background mode stay set between
// redraws.
cDIBSection& g_Overlay();
Api_DC& Overlay_DC();
void Overlay_Changed();

// Draw the goal line dark (RGB 25, 25, 25) instead of white.
inline bool g_Invert_Goalline = false;
// The top delimiter from the settings; the automatic detection starts its scan at the row.
inline int16_t g_Topdelim_X = 0;
inline int16_t g_Topdelim_Y = 0;
// The main window's goal line, for the automatic detection (Initialize_Obj_Line loads it).
inline Class_line m_Goal_Line;

void Draw_Goal_line();
void Draw_Selection_Boxes();
void Draw_lanes(bool flip);
void Draw_Top_Delimiter(int16_t y);
void Overlay_Lap(int16_t lap);

// Lane marks, settings goal line and top delimiter from the settings file.
void Load_Lanes();
void Load_Goalline();
void Load_Topdelim_Setting();
// The lane positions into the header document (not written to the file).
void Save_Lanes();
void item_reset_goalline_Click();
void item_lane_line_length_Click();

// The Options frame's check boxes. The click handlers set their flag from the box; a change of
// state (by mouse or keyboard) then redraws through the mouse-up handlers.
void Chk_invert_goalline_Click();
void Chk_Flip_Lanemarks_MouseUp();
void Chk_invert_goalline_MouseUp();
void Chk_Show_Goalline_MouseUp();
void Chk_Show_lanemarks_MouseUp();

}  // namespace zv
