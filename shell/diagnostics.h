#pragma once
// What the main window's diagnostic items keep between uses.

#include <cstdint>

namespace zv {

// The block "Disk performance" writes 75 times (375,000,000 bytes in all); a test makes it
// small.
inline int32_t g_Disk_Perf_Block_Size = 5000000;

}  // namespace zv
