#pragma once
// Playing the open recording at its recorded speed, and the Debug menu's stepping commands.
//
// Playback draws whole frames from frame 1 to the last, keeping the time labels, the overlay and
// the slider current. Frame c + 1 is drawn no earlier than c frame periods after the start; a
// late frame follows at once and none is skipped. It ends at the last frame, at a key or mouse
// button (all but F4, F5, Print Screen, Ctrl and keypad 6), at the timing check's first frame
// whose time text does not grow, or when the window or the recording goes away meanwhile.
// While it waits it handles the window's events, so the window stays live and a stop key is
// seen within one frame period.

namespace zv {

// The "Play" button (`Cmd_play`) and the Form menu's "Play" (`item_play`). Both are disabled
// while playback runs; a Play that still arrives meanwhile is ignored.
void Cmd_play_Click();
void item_play_Click();
bool Playback_Running();
// Extras menu "Check_Timing": toggles its check mark, which switches the timing check on.
void item_check_timing_Click();
// Debug menu: every field from the slider's minimum to its maximum without pause; one field
// forward; the current frame (both fields) drawn whole.
void item_play_deinterlaced_Click();
void item_step_forward_Click();
void item_show_frame_Click();

}  // namespace zv
