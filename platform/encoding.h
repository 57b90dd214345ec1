#pragma once
// Text at the boundary of files the original wrote in the ANSI code page (recording headers,
// exported results). In memory every text is UTF-8.

#include <string>
#include <string_view>

namespace zv {

// Windows-1252 bytes to UTF-8. The five unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to
// the C1 controls of the same value, as the system's converter does.
std::string Cp1252_To_Utf8(std::string_view bytes);
// UTF-8 to Windows-1252; a character the code page cannot hold, or a malformed sequence,
// becomes "?".
std::string Utf8_To_Cp1252(std::string_view text);

std::string Latin1_To_Utf8(std::string_view bytes);
std::string Utf8_To_Latin1(std::string_view text);

// The number of bytes the text takes in Windows-1252 (what a fixed byte area must hold).
size_t Cp1252_Length(std::string_view text);

}  // namespace zv
