#pragma once
// Module_formatmessage: a system error code as text, for the key-store class's messages.

#include <cstdint>
#include <string>

namespace zv {

// The system's text of the code, CR LF, then "Dec: <code>" TAB "Hex: <code>" (capital letters,
// no leading zeros, a negative code as its 32-bit two's complement). A code the system has no
// text for gives "(No such error)", two line breaks and the number line.
std::string System_Error_Text(int32_t code);

}  // namespace zv
