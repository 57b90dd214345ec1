#pragma once
// The line of a statement in the program's own source, for the tests that check which statement
// an error report names: found by its text, so the tests hold when code above it moves.
// The test program is built with ZV_SOURCE_DIR naming the source tree.

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace zv::test {

// The 1-based line of the first line of `file` (relative to the source tree) that holds
// `statement`, looking from the first line that holds `within` (the member's own head) on;
// 0 when there is none.
inline int32_t Source_Line(std::string_view file, std::string_view within,
                           std::string_view statement) {
  std::ifstream in(std::string(ZV_SOURCE_DIR) + "/" + std::string(file));
  std::string line;
  bool inside = within.empty();
  for (int32_t number = 1; std::getline(in, line); ++number) {
    if (!inside && line.find(within) != std::string::npos) inside = true;
    if (inside && line.find(statement) != std::string::npos) return number;
  }
  return 0;
}

}  // namespace zv::test
