/*
 * Finds a picture size for a print area by trying ever more columns. Fit_Print_Grid derives a size
 * from each column count, asks Num_Prints how many fit each way, and returns the first candidate
 * with enough cells.
 */
#include "shell/print_grid.h"

#include <cmath>

#include "platform/vb_convert.h"

namespace zv {

int16_t Num_Prints(int32_t room, int16_t size) {
  const float gap = Print_Gap_Ratio * static_cast<float>(size);
  const float fits = (static_cast<float>(room) + gap) / (static_cast<float>(size) + gap);
  // The negated test also catches NaN, from 0 / 0 when both size and room are 0.
  if (!(fits > 0)) return 0;
  return static_cast<int16_t>(std::min(32767.0f, std::floor(fits)));
}

Print_Grid Fit_Print_Grid(int32_t width, int32_t room, double aspect, int count) {
  Print_Grid grid;
  for (int columns = 3; columns <= width; ++columns) {
    grid.columns = static_cast<int16_t>(columns);
    grid.width = CInt(static_cast<double>(width) / columns);
    grid.height = CInt(grid.width * aspect);
    if (grid.width < 1 || grid.height < 1) break;
    grid.across = Num_Prints(width, grid.width);
    grid.down = Num_Prints(room, grid.height);
    if (grid.across * grid.down >= count) return grid;
  }
  return grid;
}

}  // namespace zv
