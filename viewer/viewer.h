#pragma once
// The finish viewer's procedures that the main window shell, the results window and the marathon
// windows call, and the viewer values they share. Each runs against the main window registered
// in g_Viewer_window (viewer_window.h) and does nothing while none is registered.

#include <cstdint>
#include <optional>
#include <string>

#include "viewer/cls_lane.h"
#include "viewer/frame_time.h"
#include "viewer/lane_result.h"
#include "viewer/results_rows.h"
#include "viewer/viewer_window.h"

namespace zv {

// ---- Picture size: 400 x 800 at start, then the open recording's frame size (swapped for a
// rotated recording).
inline int16_t g_Pict_Width = 400;
inline int16_t g_Pict_Height = 800;
// The main window's client height when the window is as tall as the screen; 0 until its first
// activation measures it.
inline int16_t g_Max_Client_Height = 0;
// The main window has been activated once: only then does Set_Focus give the slider the focus.
inline bool g_Main_Activated = false;

// ---- Showing fields (field_display.cpp)
// Shows the field whose number is the slider's value (0 is taken as 1), with its overlay, and
// updates Lbl_frameno and the time labels.
void Slider_play_Scroll();
// Shows the elapsed and delta time of the field on screen, worked out from the frame slot read
// last. A field that gives no time empties both labels (and the marathon windows' field time)
// and clears m_Current_Field_Timed: a slot never written (capture time 0), one past the end of
// the recording, or a damaged one whose capture fields give no time (a sum beyond 32 bits).
// False for the last two: nothing is reported, and the caller shows the corrupt-frame picture.
// A slot never written keeps the picture its bytes give.
bool Update_Frame_Time();
void P_Large_refresh();
void Redraw_Field();
void SliderPlay_Focus();
void Set_Focus();
void MouseWheel(int MouseKeys, int Rotation, int Xpos, int Ypos);
void Lbl_delta_time_Click();
void Set_Timing_Framecount();
void Set_Timing_Frametimestamp();
inline int32_t m_Delta_Reference_Mill = 0;
// Lbl_frameno := the slider value with at least four digits.
void Update_frm_label();
// The time state of the last computation (frame_time.h); m_Frame_Time.m_Elapsed_Mill is the
// elapsed race time of the field on screen.
inline Frame_Time_State m_Frame_Time;
// The time that time taking stores for a lane: the elapsed time of the field on screen.
inline int32_t m_Current_Time_Mill = 0;
// Whether the field on screen gave a time: a damaged or never written slot's capture fields give
// none, and the time above is then still the previous field's, which no lane may be given.
inline bool m_Current_Field_Timed = true;
// The field on screen lies past the end of the recording (its file ends before it): it gave no
// time either.
inline bool m_Current_Field_Past_End = false;
int32_t Get_Elapsed_HDMI_events_mill();
int32_t Get_Elapsed_Rounded_mill();
// Sounds the system beep; counted, so tests can see it.
void System_Beep();
inline int g_Beep_Count = 0;

// ---- Results and places (heat_results.cpp, fill_results.cpp)
void Complete_Result_Array();
void Fill_Results();
void Clear_Results();
int32_t Go_to_Goal_field(int32_t place);
void Clear_All_Results();
void Clear_Lane_Results();
int16_t Display_mill_hms(const std::string& unit, int32_t mill);
std::string Heat_number_from_Filename(const std::string& path);
inline int16_t m_Timed_Boats = 0;
// Writes the 16 lane records of Lane_All_Heats_Array into heat 1 of the header and writes the
// header into the file. Asks nothing about read-only: its callers do.
void Update_File_from_Array();
// Loads the 16 lane records of the heat into Lane_All_Heats_Array, lane by lane; a record that
// cannot be read is reported and ends the load there. True when all 16 were loaded.
bool Load_All_Heats_Array_from_File(int16_t heat);
void Copy_Active_Heat();
void Lane_Active_Heat_Array_Sort();
void Lane_all_Heats_Array_Initalize();
// The place of the lane (0: none, or a time code); the index of the lane among the first
// g_Lane_Count places whatever its time (0: none).
int16_t Lane_To_Place(int16_t lane);
int16_t Find_Place(int16_t lane);
// Every lane mark's time back to 0.
void Clear_Lane_Objects();

// ---- Overlay, lane marks and goal line (overlay.cpp)
struct Goal_Line_Coords {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
inline Goal_Line_Coords g_Goal_Line{100, 100, 505, 100};
inline Goal_Line_Coords g_File_Goal_Line{};
inline int32_t g_Key_Colour = 0x808080;  // RGB(128, 128, 128)
inline bool g_Show_Goalline = true;
inline bool g_Flip_Lanes = false;
inline bool g_Show_Lanes = true;
inline int16_t m_Auto_Lane_Count = 0;
void Clear_Graphics();
void Create_obj_Graphics();
void Draw_Graphics(bool Refresh, bool StartCam);
// Copies the overlay over the picture box (the field display runs it after every field).
void Blit_Graphics();
void New_Graphics();
void Initialize_Obj_Line();
void Load_Overlay_Settings();
void Chk_Show_lanemarks_Click();
void Chk_Show_Goalline_Click();

// ---- Picture geometry, set by the main window when it sizes the picture: picture-box units per
// field-surface pixel, and the horizontal stretch of the X-Stretch menu (1, 1.5 or 2).
inline float m_Display_Scale = 1;
inline float m_Current_X_stretch = 1;

// ---- Playback, zoom and options (playback.cpp, zoom.cpp, viewer_options.cpp)
// Zoom mode of the picture, mirroring the check mark of "Zoom". While it is on the field display
// draws the zoom box after each field (DO_RGB_Zoom), and a left press on the picture moves the
// box's top-left corner (m_Zoom_X, m_Zoom_Y, picture-box units) to the mouse.
inline bool m_Zoom_Mode = false;
inline float m_Zoom_X = 0;
inline float m_Zoom_Y = 0;
void DO_RGB_Zoom();
void item_zoom_Click();
// The state of the Debug menu's "Rotated" check mark, kept for the layout; the main window also
// sets it when it opens a recording.
inline bool m_Rotated_Layout = false;
void append_Marathon_result(const std::string& line);

// While a marathon recording is open the time display shows each field's capture time of day
// (milliseconds since midnight, + 20 for the second field) instead of the race time, and hands
// it, with the label's text, to the marathon windows through this hook, which they register.
// A field that gives no time hands nothing (no time, empty text).
using Marathon_Field_Time_Hook = void (*)(std::optional<int32_t> local_mill,
                                          const std::string& text);
inline Marathon_Field_Time_Hook g_Marathon_Field_Time = nullptr;

}  // namespace zv
