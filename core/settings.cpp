// Placeholder until the settings layer lands.
#include "core/settings.h"

namespace zv {
std::string Read_Ini(const std::string&, const std::string&, const std::string&,
                     const std::string& default_value) {
  return default_value.empty() ? "N/A" : default_value;
}
int16_t Write_Ini(const std::string&, const std::string&, const std::string&, const std::string&) {
  return 0;
}
void Store_Form_Pos(const std::string&, int32_t, int32_t, int16_t, int16_t) {}
void Get_Form_Pos(const std::string&, int16_t& left, int16_t& top, int16_t& width, int16_t& height) {
  left = top = width = height = 0;
}
}  // namespace zv
