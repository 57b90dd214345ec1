#pragma once
// The one rule by which the marathon windows read a heat's start time: a 24-hour time of day
// "h:mm" or "h:mm:ss" (blanks around it ignored). The start box's colour, the normalised text
// stored in the plan and the elapsed time of a field all follow it, so a start that shows blue is
// exactly a start the elapsed time can be taken from.

#include <cstdint>
#include <optional>
#include <string>

namespace zv {

// Seconds from midnight, or nothing when the text is no such time.
std::optional<int32_t> Read_Start_Time(const std::string& text);
// The time the text names as "hh:mm:ss", or the empty text.
std::string Normalize_Time(const std::string& text);

}  // namespace zv
