#include "core/format_message.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace zv {

std::string System_Error_Text(int32_t code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", static_cast<uint32_t>(code));
  const std::string numbers = "Dec: " + std::to_string(code) + "\tHex: " + hex;
  // strerrordesc_np knows which codes have a text; strerror would make one up for the others.
  const char* text = ::strerrordesc_np(code);
  if (text && *text) return std::string(text) + "\r\n" + numbers;
  return "(No such error)\r\n\r\n" + numbers;
}

}  // namespace zv
