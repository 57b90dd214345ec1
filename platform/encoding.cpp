// Placeholder: passes text through until the code-page tables land.
#include "platform/encoding.h"

namespace zv {
std::string Cp1252_To_Utf8(std::string_view b) { return std::string(b); }
std::string Utf8_To_Cp1252(std::string_view t) { return std::string(t); }
std::string Latin1_To_Utf8(std::string_view b) { return std::string(b); }
std::string Utf8_To_Latin1(std::string_view t) { return std::string(t); }
size_t Cp1252_Length(std::string_view t) { return t.size(); }
}  // namespace zv
