#pragma once
// The settings file Zevarine_HDMI.ini (ini format, UTF-8) and the stored window positions.
// Every part of the program reaches the file through Read_Ini and Write_Ini only; the file is
// read afresh at each call, so a value written is seen by the next read at once.

#include <cstdint>
#include <functional>
#include <string>

namespace zv {

// The key's value, at most 511 characters; the default when the key is missing or empty, "N/A"
// when the default is empty too. Section and key names match without regard to case.
// Pass g_Ini_File itself as ini_file: when it is empty, Read_Ini runs the start-up registered
// with Set_Read_Ini_Start_Up, which fills in g_Ini_File, and goes on with the path it set. When
// the path is still empty it shows "Ini_file_path is empty!" and gives "". Any other failure
// gives "" without a message.
std::string Read_Ini(const std::string& section, const std::string& key,
                     const std::string& ini_file, const std::string& default_value = {});

// Writes one key, creating the file and the section when needed; 1 on success, 0 on failure.
// A failure shows the critical message " QVK Error" "Writing to INI file failed! Path = ..."
// itself; callers need not look at the result. An empty path fails (it runs no start-up).
int16_t Write_Ini(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& ini_file);

// Start-up (Zevarine_Initialization) registers itself here, so that a first read before it ran
// runs it. It must set g_Ini_File and run at most once in a program run.
void Set_Read_Ini_Start_Up(std::function<void()> start_up);

// Section "windowpos": one key per window, its name; the value "left,top,width,height" in
// twips. Nothing is stored when left or top is below -150 and g_Monitor_Count is exactly 1.
// A failure shows "Store_Form_Pos error" and the failing statement's number.
void Store_Form_Pos(const std::string& form_name, int32_t left, int32_t top, int32_t width,
                    int32_t height);

// The stored position of the window, "0,0" when none was stored. Left and top below -150 or
// beyond the primary screen's width or height (in twips) come back as 0. Width and height are
// set only when stored. While g_Compiled is set, a stored text that is not two to four numbers
// shows "Get_Form_Pos error " and the failing statement's number, and leaves every output as
// the caller gave it. The off-screen rules apply before the numbers are narrowed to the
// outputs, so a window stored far right on a wide desktop simply comes back at 0.
//
// These two and the helpers below are defined in the window layer (core/ui/form_pos.cpp):
// only windows have positions, and the screen's size is known there.
void Get_Form_Pos(const std::string& form_name, int32_t& left, int32_t& top, int32_t& width,
                  int32_t& height);
// The same for 16-bit outputs; a number that does not fit them is an overflow, reported as
// above.
void Get_Form_Pos(const std::string& form_name, int16_t& left, int16_t& top, int16_t& width,
                  int16_t& height);

// Twips per screen pixel: the layouts and stored positions assume 96 dots per inch.
inline constexpr int32_t Twips_Per_Pixel = 15;

}  // namespace zv
