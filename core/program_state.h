#pragma once
// The program's build identification and its uptime text. The program-wide values themselves
// are in core/globals.h.

#include <string>

#include "core/globals.h"

namespace zv {

// The major, minor and revision numbers joined by ".": "5.1.13". Start-up stores it in
// g_Version.
std::string Version_Text();

// The time since start-up (the millisecond tick now minus g_Init_Mill, across the tick's wrap)
// as the untrimmed race-time text, so only the part within the current 24 hours shows.
std::string Program_Uptime_String();

}  // namespace zv
