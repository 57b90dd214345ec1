#pragma once
// The main window's events that belong to the finish viewer. The window forwards them here and
// keeps no viewer logic of its own.

#include <string_view>

namespace zv {

// A menu item of the main window whose handler is the viewer's ("item_zoom", "item_play",
// "item_set_time", ...), by the item's name. False when the viewer has no handler for it. The
// main window also sends here, by name, the clicks on its panel's buttons ("Cmd_play") and the
// changes of its check boxes that have no procedure of their own in viewer.h.
bool Viewer_menu_command(std::string_view item);

// Keys on `Slider_play`, with Windows key codes and the Shift/Ctrl/Alt mask (1/2/4). True when
// the viewer used the key (the slider must not also act on it).
bool Slider_play_KeyDown(int KeyCode, int Shift);

// The mouse on `Picture_large`, in picture-box pixels; Button 1 left, 2 right, 4 middle.
void Picture_large_MouseDown(int Button, int Shift, float X, float Y);
void Picture_large_MouseMove(int Button, int Shift, float X, float Y);
void Picture_large_MouseUp(int Button, int Shift, float X, float Y);

}  // namespace zv
