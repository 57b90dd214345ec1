// Placeholder until the conversions land.
#include "platform/vb_convert.h"

#include <cmath>
#include <string>

#include "platform/vb_error.h"

namespace zv {
int16_t CInt(double v) { return static_cast<int16_t>(std::nearbyint(v)); }
int32_t CLng(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
double CDbl(std::string_view t) {
  try { return std::stod(std::string(t)); } catch (...) { Raise(vberr::Type_Mismatch); }
}
int16_t CInt(std::string_view t) { return CInt(CDbl(t)); }
int32_t CLng(std::string_view t) { return CLng(CDbl(t)); }
double Int(double v) { return std::floor(v); }
double Fix(double v) { return std::trunc(v); }
double Val(std::string_view t) {
  try { return std::stod(std::string(t)); } catch (...) { return 0; }
}
bool IsNumeric(std::string_view t) {
  try { (void)std::stod(std::string(t)); return true; } catch (...) { return false; }
}
}  // namespace zv
