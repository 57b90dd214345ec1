// Ranking and places; see heat_places.h.
#include "viewer/heat_places.h"

#include <algorithm>
#include <utility>

#include "core/formatting.h"

namespace zv {

void Rank_Places(Place_Array& places) {
  // An exchange sort of neighbours: stable, so entries equal in time and click keep their order.
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    // Pairs run from (1, 2) to (15, 16); the unused entry 0 is not moved.
    for (size_t i = 1; i + 1 < places.size(); ++i) {
      const LaneResult& a = places[i];
      const LaneResult& b = places[i + 1];
      // Both comparisons must stay strict: exchanging equal entries would lose their order and
      // keep the outer loop running forever.
      if (b.Time < a.Time || (b.Time == a.Time && b.ClickTime < a.ClickTime)) {
        std::swap(places[i], places[i + 1]);
        exchanged = true;
      }
    }
  }
}

int16_t Lane_Of_Time_Too_Far_Ahead(const std::array<int32_t, 16>& times) {
  int16_t lowest_lane = -1;
  int32_t lowest = 0;
  int32_t highest = 0;
  for (size_t lane = 0; lane < times.size(); ++lane) {
    const int32_t time = times[lane];
    if (time == 0 || time >= Real_Time_Limit) continue;
    // The first race time sets both ends. Starting from 0 would give a wrong highest when the race
    // times are all negative.
    if (lowest_lane < 0) highest = time;
    if (lowest_lane < 0 || time < lowest) {
      lowest_lane = static_cast<int16_t>(lane);
      lowest = time;
    }
    highest = std::max(highest, time);
  }
  // Subtracted in 64 bits, since the gap being tested for does not fit in 32. Such a gap needs a
  // negative lowest time.
  return lowest_lane >= 0 && int64_t{highest} - lowest > INT32_MAX ? lowest_lane : int16_t{-1};
}

int16_t Place_Of_Lane(const Place_Array& places, int32_t lane) {
  for (size_t p = 1; p < places.size(); ++p) {
    if (places[p].Lane == lane) {
      return places[p].Time >= Time_DSQ ? int16_t{0} : static_cast<int16_t>(p);
    }
  }
  return 0;
}

// A count above 16 is cut off at the array's end, and a count of 0 or less finds nothing.
int16_t Index_Of_Lane(const Place_Array& places, int32_t lane, int32_t marks) {
  for (int32_t p = 1; p <= marks && p < static_cast<int32_t>(places.size()); ++p) {
    if (places[static_cast<size_t>(p)].Lane == lane) return static_cast<int16_t>(p);
  }
  return 0;
}

int32_t Goal_Field_Of_Place(const Place_Array& places, int32_t place) {
  if (place < 1 || place >= static_cast<int32_t>(places.size())) return 0;
  return places[static_cast<size_t>(place)].GoalField;
}

std::string Heat_Number_Of_Name(const std::string& path) {
  // Without a separator find_last_of gives npos, and adding 1 wraps to 0, so the whole text is the
  // name.
  const std::string name = path.substr(path.find_last_of("/\\") + 1);
  int32_t p = InStr_Last(1, name, "Heat");
  if (p == 0) p = InStr_Last(1, name, "heat");
  if (p == 0) return {};
  // p counts from 1. In "race_Heat12_final" it is 6, the number starts at index 9, the underscore
  // is at 11, and the result is "12".
  const size_t word_end = static_cast<size_t>(p - 1) + 4;
  const size_t underscore = name.find('_', static_cast<size_t>(p - 1));
  if (underscore == std::string::npos) return {};
  std::string number = name.substr(word_end, underscore - word_end);
  // Slashes were already cut off with the folders, so ".." is what remains to refuse.
  if (number.find("..") != std::string::npos) return {};
  return number;
}

int16_t Mill_Hms_Part(const std::string& unit, int32_t mill) {
  // C++ remainders keep the sign of the dividend, as the original's Mod did.
  const int32_t d = mill % 86'400'000;
  // Each remainder feeds the next smaller unit: 45296780 gives h 12, m 34, s 56 and t 78. A
  // negative count gives negative parts: -1500 has s -1 and t -50.
  const int32_t h = d % 3'600'000;
  const int32_t m = h % 60'000;
  if (unit == "h") return static_cast<int16_t>(d / 3'600'000);
  if (unit == "m") return static_cast<int16_t>(h / 60'000);
  if (unit == "s") return static_cast<int16_t>(m / 1'000);
  if (unit == "t") return static_cast<int16_t>(m % 1'000 / 10);
  return 0;
}

}  // namespace zv
