#pragma once
// The program's icon, drawn for this program (core/icons/zevarine_replay.svg) and built into it,
// so the desktop can be given it wherever the program was copied to.

#include <string_view>

namespace zv {

// The icon's name in the icon theme: the desktop entry and the recording type name it.
inline constexpr const char* Program_Icon_Name = "zevarine_replay";

// The icon as an SVG document.
std::string_view Program_Icon_Svg();

}  // namespace zv
