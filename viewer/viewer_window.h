#pragma once
// What the finish viewer needs of the main window. The viewer's procedures were code of the main
// window's form; here they act on the window through this interface, so the viewer knows no
// widget of the shell and its tests can run against a plain stand-in.
//
// Controls are named by their names in the main window (`Lbl_frameno`, `lbl_elapsed_time`,
// `Chk_Show_Goalline`, `item_timing_framecount`, ...), the same names the window gives them as
// objectName. A name the window does not have is a programming error: the window raises error 91.

#include <cstdint>
#include <string>
#include <string_view>

#include "recording/draw_box.h"

namespace zv {

class Results_rows;

// The slider and the finish fields the results keep are 16-bit: of a longer recording the first
// 32767 fields (10 min 55 s at 50 fields a second) can be shown and timed.
inline constexpr int32_t Max_Field_Number = 32767;

class Viewer_window {
 public:
  virtual ~Viewer_window() = default;

  // Caption of a label (or text of any control with a caption).
  virtual void Set_text(std::string_view control, const std::string& text) = 0;
  virtual std::string Text(std::string_view control) const = 0;
  // The text colour of a label as RGB(r, g, b), red in the low byte.
  virtual int32_t Text_colour(std::string_view control) const = 0;
  // Check boxes and checkable menu items.
  virtual bool Checked(std::string_view control) const = 0;
  virtual void Set_checked(std::string_view control, bool on) = 0;
  virtual void Set_enabled(std::string_view control, bool on) = 0;
  virtual void Set_visible(std::string_view control, bool on) = 0;

  // `Slider_play`. Setting the value or range raises no scroll event; the caller runs
  // Slider_play_Scroll itself, as the original's callers did.
  virtual int32_t Slider_value() const = 0;
  virtual void Set_slider_value(int32_t value) = 0;
  virtual int32_t Slider_min() const = 0;
  virtual int32_t Slider_max() const = 0;
  virtual void Set_slider_range(int32_t min, int32_t max) = 0;
  virtual bool Slider_has_focus() const = 0;
  virtual bool Slider_visible() const = 0;
  virtual void Slider_set_focus() = 0;
  // The slider's small step (the move of one arrow-key press).
  virtual void Set_slider_small_change(int32_t step) = 0;

  // `Picture_large`: the box the fields and the overlay are drawn into; it keeps what is drawn.
  virtual Draw_Box& Picture_large() = 0;
  // Repaints the picture box on screen.
  virtual void Picture_refresh() = 0;

  // The results window's rows, or null while the results window is not loaded.
  virtual Results_rows* Results() = 0;

  // Pops up the lane menu `menu_Result` at the mouse position.
  virtual void Popup_menu_Result() = 0;
  // The window is shown.
  virtual bool Visible() const = 0;

  // The mouse pointer over `Picture_large`: the magnifier, or the default pointer.
  virtual void Set_picture_pointer(bool magnifier) = 0;
  // Arranges the window's frames again (the Debug menu's "Rotated"); the flag is not used.
  virtual void Arrange_Layout(bool rotated) = 0;

  // `Print_Place_string`: stamps a large place number onto the picture (a click on a place in
  // the results window or on the picture, and every picture of a printed series).
  virtual void Print_Place_string(const std::string& place) = 0;
  // The main window's three print commands, called by the results window's print items.
  virtual void Handle_Print_results() = 0;
  virtual void Handle_Print_Single() = 0;
  virtual void Handle_Print_Series() = 0;
  // The finish pictures of the placed lanes below a printed result table.
  virtual void Print_Series_HD() = 0;
};

// The main window, registered when it loads and cleared when it unloads; null in between.
inline Viewer_window* g_Viewer_window = nullptr;

}  // namespace zv
