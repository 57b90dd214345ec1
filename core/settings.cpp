#include "core/settings.h"

#include <cmath>
#include <utility>

#include "core/error_trap.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "platform/vb_convert.h"

namespace zv {

namespace {
// The profile functions filled a buffer of 512 characters, the last one for the terminator.
constexpr size_t Max_Value_Chars = 511;

std::function<void()>& Start_Up() {
  static std::function<void()> start_up;
  return start_up;
}
}  // namespace

void Set_Read_Ini_Start_Up(std::function<void()> start_up) { Start_Up() = std::move(start_up); }

std::string Read_Ini(const std::string& section, const std::string& key,
                     const std::string& ini_file, const std::string& default_value) {
  std::string result;
  Caught([&] {
    // ini_file is normally g_Ini_File itself, so it shows what start-up set.
    if (ini_file.empty() && Start_Up()) Start_Up()();
    if (ini_file.empty()) {
      MsgBox("Ini_file_path is empty!", vbOKOnly);
      return;
    }
    result = Ini_Read_String(ini_file, section, key, Max_Value_Chars).value_or(std::string());
    if (result.empty()) result = default_value.empty() ? "N/A" : default_value;
  });
  return result;
}

std::optional<int32_t> Setting_Whole_Number(std::string_view text, int32_t min, int32_t max) {
  double value = 0;
  // A number too large for a double is a number, but not one any setting can hold.
  if (!IsNumeric(text) || !Caught([&] { value = CDbl(text); })) return std::nullopt;
  // CLng's rounding, without its error for a number out of range.
  const double whole = std::nearbyint(value);
  if (!(whole >= min && whole <= max)) return std::nullopt;
  return static_cast<int32_t>(whole);
}

int32_t Read_Ini_Number(const std::string& section, const std::string& key,
                        const std::string& ini_file, int32_t default_value, int32_t min,
                        int32_t max) {
  const std::string text = Read_Ini(section, key, ini_file, std::to_string(default_value));
  return Setting_Whole_Number(text, min, max).value_or(default_value);
}

int16_t Write_Ini(const std::string& section, const std::string& key, const std::string& value,
                  const std::string& ini_file) {
  int16_t result = 0;
  Caught([&] {
    const int err = Ini_Write_String(ini_file, section, key, value);
    result = err == 0 ? 1 : 0;
    if (result != 1) {
      // The text ends in the run-time error's description, which is empty here.
      MsgBox("Writing to INI file failed! Path = " + ini_file +
                 "\r\n Error = " + std::to_string(err) + " ",
             vbCritical + vbOKOnly, " QVK Error");
    }
  });
  return result;
}

}  // namespace zv
