#pragma once
// The settings file Zevarine_HDMI.ini (ini format, UTF-8) and the stored window positions.
// Every part of the program reaches the file through Read_Ini and Write_Ini only; the file is
// read afresh at each call, so a value written is seen by the next read at once.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "platform/twips.h"

namespace zv {

// The key's value, at most 511 characters; the default when the key is missing or empty, "N/A"
// when the default is empty too. Section and key names match without regard to case.
// Pass g_Ini_File itself as ini_file: when it is empty, Read_Ini runs the start-up registered
// with Set_Read_Ini_Start_Up, which fills in g_Ini_File, and goes on with the path it set. When
// the path is still empty it shows "Ini_file_path is empty!" and gives "". Any other failure
// gives "" without a message.
std::string Read_Ini(const std::string& section, const std::string& key,
                     const std::string& ini_file, const std::string& default_value = {});

// The settings file may be edited by hand, so a number in it is taken only when it is one the
// program can use; anything else counts as not set, quietly, and the program goes on with its
// default. A value the program wrote is always taken.
//
// A whole number within [min, max] in a setting's text (or a part of one): read as CInt and CLng
// read text (blanks around it, "." as the decimal point, a fraction rounded half to even);
// nothing when the text is not a number or the number lies outside the range.
std::optional<int32_t> Setting_Whole_Number(std::string_view text, int32_t min, int32_t max);

// The same for one key: its value when that is a usable number, else default_value (which is
// also what a missing or empty key gives). The file is left as it is.
int32_t Read_Ini_Number(const std::string& section, const std::string& key,
                        const std::string& ini_file, int32_t default_value,
                        int32_t min = std::numeric_limits<int32_t>::min(),
                        int32_t max = std::numeric_limits<int32_t>::max());

// Writes one key, creating the file and the section when needed; 1 on success, 0 on failure.
// A failure shows the critical message " QVK Error" "Writing to INI file failed! Path = ..."
// itself; callers need not look at the result. An empty path fails (it runs no start-up).
int16_t Write_Ini(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& ini_file);

// Start-up (Zevarine_Initialization) registers itself here, so that a first read before it ran
// runs it. It must set g_Ini_File and run at most once in a program run.
void Set_Read_Ini_Start_Up(std::function<void()> start_up);

// Section "windowpos" (one key per window, its name; "left,top,width,height" in twips) is kept
// by Store_Form_Pos and Get_Form_Pos, declared with the windows in core/ui/form_pos.h.

}  // namespace zv
