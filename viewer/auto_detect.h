#pragma once
// Automatic detection on the main window: field by field, the pixels on the goal line within
// each lane's band are tested against the colour trigger of Form_Auto_detect; three triggered
// rows in a band detect its lane, which can take the field's time at once through Attach_Time.
//
// Pixel reads never leave the field: a goal-line point (or its neighbour) outside the field
// surface, or a row where the line's x does not fit 16 bits, counts as not triggered and stays
// out of the statistics.

#include <cstdint>
#include <vector>

#include "core/colour.h"

namespace zv {

// One band per lane mark, in collection order: the rows from the previous mark (the top
// delimiter for the first) down to its own mark.
struct Auto_Lane_Band {
  int16_t Lane_Y = 0;
  int16_t Upper_Y = 0;
  int16_t Left_Hits = 0;
  int16_t Right_Hits = 0;
  int16_t Centre_Hits = 0;
  bool Detected = false;
};

// Band 1 is m_Auto_Lane_Bands[0]; m_Auto_Lane_Count (viewer.h) of them.
inline std::vector<Auto_Lane_Band> m_Auto_Lane_Bands;
// The last Test_Auto_Lanes detected a lane.
inline bool m_Auto_Hit = false;
// True only while "Test auto lanes" runs: a detection then attaches no time.
inline bool m_Auto_Test_Mode = false;
// The field Auto_Detect is at, kept between runs of the same recording.
inline int16_t m_Auto_Detect_Field = 0;
inline bool g_Auto_Halt_On_Hit = false;
// The goal line's statistics from the last Calculate_Goal_HSL.
inline HSV_Colour m_Goal_HSL_Avg;
inline HSV_Colour m_Goal_HSL_Max;
inline HSV_Colour m_Goal_HSL_Min;

void Setup_Lanes_Auto_Detect();
void Test_Auto_Lanes(bool All_Lanes);
// Steps through the recording from field 1 (or on from where the last run stopped; from field 1,
// the lanes set up, when nothing has run on the recording yet) testing
// every field, until the last field, a hit with "Halt on Autodetect hit", a key or mouse button
// held, or the recording or the window going away. A run asked for while one runs is ignored.
void Auto_Detect(bool Continue);
// True while Auto_Detect runs.
bool Auto_Detect_Running();
// The trigger test of the field pixel under the mouse (picture-box units), shown in the window.
void Test_Pixel(float x, float y);
void Calculate_Goal_HSL();
void Draw_Goal_HSL();

// The main window's commands.
void item_auto_detect_Click();
// The auto-detect window closed (its close box, or its unload): the "Auto detect" mark goes
// off with it and the top delimiter is no longer drawn, so the next click shows the window.
void Auto_Detect_Window_Closed();
void item_auto_for_frame_Click();
void item_test_auto_lanes_Click();
void item_setup_auto_Click();
void item_Test_Line_Click();

// The field display's steps after a field is shown: the goal-line graph and cursor pixel with
// "Draw HSL on video", the lane test with "Test Auto for frame" or "Check all frames".
void Auto_Detect_After_Field();
// The main window's open and close of a recording: the bands set up again, the detection field
// back to the start, a running detection ended; on close the window's labels emptied.
void Auto_Detect_Recording_Opened();
void Auto_Detect_Recording_Closed();

}  // namespace zv
