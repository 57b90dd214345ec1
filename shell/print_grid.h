#pragma once
// How finish pictures are laid out in a grid below a printed result table: how many of a size
// fit across the print width and down the room left, with a gap of a twentieth of a picture
// between them, and the fewest columns at which every placed lane gets a picture.

#include <cstdint>

namespace zv {

// The gap between two pictures, as a part of a picture's width (across) or height (down).
inline constexpr float Print_Gap_Ratio = 0.05f;

// How many pictures of `size` twips fit into `room` twips with a gap between each two: n
// pictures and n - 1 gaps fit when n x size + (n - 1) x gap is at most the room.
int16_t Num_Prints(int32_t room, int16_t size);

struct Print_Grid {
  int16_t columns = 0;  // the candidate that fitted
  int16_t width = 0;    // one picture, twips
  int16_t height = 0;
  int16_t across = 0;
  int16_t down = 0;
};

// The first number of columns from 3 up at which `count` pictures of the given aspect (height /
// width) fit into `width` x `room` twips. The search goes on past 10 columns until every picture
// fits or a picture would be narrower than a twip.
Print_Grid Fit_Print_Grid(int32_t width, int32_t room, double aspect, int count);

}  // namespace zv
