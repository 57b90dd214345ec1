#pragma once
// Stored window positions for Qt windows: the windows keep the original's twips in section
// "windowpos" (core/settings.h), converted at 15 twips per pixel.

#include <QWidget>
#include <cstdint>
#include <string>

namespace zv {

// Section "windowpos": one key per window, its name; the value "left,top,width,height" in
// twips. Nothing is stored when left or top is below -150 and g_Monitor_Count is exactly 1.
// A failure shows "Store_Form_Pos error" and the failing statement's number.
void Store_Form_Pos(const std::string& form_name, int32_t left, int32_t top, int32_t width,
                    int32_t height);

// The stored position of the window, "0,0" when none was stored. Left and top below -150 or
// beyond the primary screen's width or height (in twips) come back as 0. Width and height are
// set only when stored. The off-screen rules apply before the numbers are narrowed to the
// outputs, so a window stored far right on a wide desktop simply comes back at 0. The settings
// file may have been edited by hand: an entry whose left and top are not two whole numbers that
// fit the outputs leaves every output as the caller gave it, and a width or height that is not
// one leaves that output, without a word either way, as for a window never stored.
void Get_Form_Pos(const std::string& form_name, int32_t& left, int32_t& top, int32_t& width,
                  int32_t& height);
// The same for 16-bit outputs.
void Get_Form_Pos(const std::string& form_name, int16_t& left, int16_t& top, int16_t& width,
                  int16_t& height);

// Stores the window's outer frame (left, top, width, height) under its objectName.
void Store_Window_Pos(const QWidget& window);
// Moves the window to the stored left and top, or as near as keeps it on the screen (width and
// height stay: no window applies them).
void Restore_Window_Pos(QWidget& window);

}  // namespace zv
