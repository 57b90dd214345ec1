#pragma once
// The viewer's small commands: the Debug menu's rotation switches and timer readout, the option
// check boxes from the settings, a full-picture message, the run-time counter, the goal-line
// switch and the marathon result line (append_Marathon_result, viewer.h).

#include <cstdint>
#include <string>

namespace zv {

// Debug menu "Set rotated" > "True" / "False": the recording's rotation flag of stream 1,
// written into the file. A recording without that stream header (every recording this program
// writes) gets a plain message and is left as it was. Nothing while no recording is open.
void item_rot_true_Click();
void item_rot_false_Click();
// Debug menu "Rotated": toggles its check mark and m_Rotated_Layout, and arranges the window.
void item_rotated_Click();
// Debug menu "Display time": the millisecond tick, the tick counter and the performance
// counter in one message box.
void item_display_time_Click();
// The five lines of that message box, joined by CR LF.
std::string Display_Time_Text();
// The performance counter (100 ns units) divided by 10,000: milliseconds with up to four
// decimals, no trailing zeros.
std::string Performance_Counter_Text(int64_t counter);

// "Show lane markers", "Flip lane markers" and "Show goalline" from the settings' Canoe keys
// ShowLanes, FlipLanes and ShowGoalline: ticked exactly when the key reads "Checked".
void Load_Options_from_ini();
// Clears the picture and prints the message over it, Arial 72, in the colour given.
void Flag_Record(const std::string& msg, int32_t mess_Color);
// The millisecond tick since a start nobody sets: the tick itself.
int32_t Run_time();
// The recording's show-goal-line flag on, in the header document only.
void Set_File_Show_Goalline();

}  // namespace zv
