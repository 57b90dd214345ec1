#pragma once
// Ranking and places of a heat, and the two small texts of its results, as pure functions over
// the result arrays: no window and no recording needed.

#include <array>
#include <cstdint>
#include <string>

#include "viewer/lane_result.h"

namespace zv {

using Place_Array = std::array<LaneResult, 17>;  // entry p: the lane in place p; entry 0 unused

// A stored time of 0 means no time taken.
inline int32_t Stored_Time(int32_t time) { return time == 0 ? Time_None : time; }

// Ranks entries 1 to 16 in place: the lower time first, equal times by the earlier click, and
// entries equal in both keep their order. The codes are larger than any race time, so real times
// come first, then disqualified, did not start, did not finish, then no time.
void Rank_Places(Place_Array& places);

// The results show every race time with its gap behind the winner, counted in 32 bits. The lane
// of the lowest race time (the first such lane) when the highest lies further from it than that;
// -1 when every gap has its count. No time (0 or Time_None) and the codes are no race times.
int16_t Lane_Of_Time_Too_Far_Ahead(const std::array<int32_t, 16>& times);

// The place (1 to 16) of the lane among entries 1 to 16, 0 when no entry holds it or when its
// time is a code (it has no place).
int16_t Place_Of_Lane(const Place_Array& places, int32_t lane);

// The index p (1 to marks) of the first entry that holds the lane, whatever its time; 0 when
// none of the first `marks` entries does.
int16_t Index_Of_Lane(const Place_Array& places, int32_t lane, int32_t marks);

// The finish field stored with place p; 0 for place 0 or a place outside 1 to 16.
int32_t Goal_Field_Of_Place(const Place_Array& places, int32_t place);

// The heat number written in a recording's file name: the text between the last "Heat" of the
// name (else the last "heat") and the first "_" after it; empty when either is missing. Only
// the file name is looked at, never the folders, and a result holding "..", "/" or "\" is
// refused (empty): it becomes part of export file names.
std::string Heat_Number_Of_Name(const std::string& path);

// One part of a time of day: "h" hours, "m" minutes, "s" seconds, "t" hundredths (truncated) of
// the count taken within a day; remainders keep the count's sign. 0 for any other unit.
int16_t Mill_Hms_Part(const std::string& unit, int32_t mill);

}  // namespace zv
