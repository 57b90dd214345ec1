#pragma once
// The settings file Zevarine_HDMI.ini (ini format, UTF-8) and the stored window positions.

#include <cstdint>
#include <string>

namespace zv {

// The key's value; the default when the key is missing or empty, "N/A" when the default is
// empty too. Section and key names match without regard to case.
std::string Read_Ini(const std::string& section, const std::string& key,
                     const std::string& ini_file, const std::string& default_value = {});
// Writes one key; returns the system call's success value (non-zero on success). On failure
// shows "Writing to INI file failed! ..." and returns 0.
int16_t Write_Ini(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& ini_file);

void Store_Form_Pos(const std::string& form_name, int32_t left, int32_t top, int16_t width,
                    int16_t height);
void Get_Form_Pos(const std::string& form_name, int16_t& left, int16_t& top, int16_t& width,
                  int16_t& height);

}  // namespace zv
