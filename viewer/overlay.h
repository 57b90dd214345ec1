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
#include <string>

#include "viewer/class_line.h"
#include "viewer/drawing_primitives.h"

namespace zv {

class cDIBSection;
class Canvas_Box;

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
// The time text on the overlay, in the elapsed-time label's text colour, left of the lap text;
// nothing for an empty text. Like the lap text, it is put down as letters on a black canvas
// whose black is see-through, so black letters leave nothing.
void Overlay_Time(const std::string& DispTime);

// One step of a turning arm in the box: the box cleared and a blue line drawn from its centre
// to the ellipse through the middles of its sides, one step further round at each call.
void Draw_waiting_arm(Canvas_Box& pBox);
// The arm's step count, kept between calls for as long as the main window lives.
inline float m_Waiting_Arm_Step = 0;

// A time interval in words: the milliseconds (as the unsigned count a 32-bit value holds)
// rounded to whole seconds, written as hours, minutes and seconds (" 1 hr 2 min 3 sec"), a zero
// hour or minute left out and the seconds always there while digits remain. Only `digits`
// significant digits are kept across the parts, from the largest: the rest of a part's digits
// become zeros and the parts after the last digit are left out (74000 ms with 2 digits is
// " 1 min 10 sec", with 1 digit " 1 min"). Fewer than 1 digit gives the empty text.
std::string Time_Interval_Text(uint32_t ms, int32_t digits);
// The interval text of ms with digits significant digits, at most 63 characters, without the
// blanks around it.
std::string GetFormattedTime(int32_t ms, int32_t digits);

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
