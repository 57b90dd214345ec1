#pragma once
// The program's side of the image kernels library. Each function is looked up by name in
// libPelkGraphics.so at its first call: the library is searched for in the program's own folder
// first, then by the system's default search. A missing library or a missing function makes
// that one call raise a run-time error (48 "Error in loading DLL", 453 "Specified DLL function
// not found"), which the caller's trap reports; the next call tries again.
//
// Pictures and results are as the library defines them (kernels/pelk_graphics.h). The last
// parameter of each function only records the caller's line for the error report.

#include <cstdint>
#include <filesystem>
#include <source_location>
#include <string>

namespace zv {

// The library's file name.
inline constexpr const char* Kernels_Library_File = "libPelkGraphics.so";

int16_t ABlend(const uint8_t* first_source, uint8_t* destination, const uint8_t* second_source,
               int32_t width, int32_t height, int32_t alpha,
               std::source_location where = std::source_location::current());
int16_t LBlend(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
               int32_t mode, std::source_location where = std::source_location::current());
int16_t FlipImageRGB24(uint8_t* picture, int32_t width, int32_t height,
                       std::source_location where = std::source_location::current());
int16_t Rotate90(const uint8_t* source, uint8_t* destination, int32_t width, int32_t height,
                 int32_t flag, std::source_location where = std::source_location::current());
// Width, line count and field go over as 16-bit numbers, as the field drawing has them.
int16_t deinterlaceFrame2(const uint8_t* source, uint8_t* destination, int16_t width, int16_t lines,
                          int16_t field,
                          std::source_location where = std::source_location::current());
int16_t deinterlaceFrame(uint8_t* picture, void* ignored, int32_t width, int32_t pairs,
                         int32_t field,
                         std::source_location where = std::source_location::current());
int16_t linedouble(uint8_t* picture, int32_t width, int32_t lines,
                   std::source_location where = std::source_location::current());
float CPU_Speed(std::source_location where = std::source_location::current());
// The library's release text. The block the library hands out is copied and given back here.
std::string BlendVersion(std::source_location where = std::source_location::current());

// Where the next binding looks: `folder` in place of the program's folder, and the system's
// default search after it only when `system_search` is set. Forgets every binding made so far
// and closes the library. For tests.
void Set_Kernels_Search(const std::filesystem::path& folder, bool system_search);
// Back to the program's folder and the system's default search, nothing bound.
void Reset_Kernels_Binding();

}  // namespace zv
