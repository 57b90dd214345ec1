#pragma once
// The print state the results window and the main window's printing share: how many printers
// there are, the default printer's page, and where printing goes (the printer or the results
// window's hidden preview surface). The results window chooses the target; the print commands
// read it.

#include <cstdint>

namespace zv {

inline int16_t g_Printer_Count = 0;
// The default printer's page in twips; A4 portrait when there is no printer to ask.
inline constexpr int32_t A4_Page_Width = 11904;
inline constexpr int32_t A4_Page_Height = 16834;
inline int32_t g_Page_Width = 0;
inline int32_t g_Page_Height = 0;
// Print into the preview surface instead of the printer.
inline bool g_Print_Preview = false;

enum class Print_Target { None, Printer, Preview };
inline Print_Target g_Print_Target = Print_Target::None;

// Counts the printers and takes the default printer's page size; A4 when there is none or it
// cannot be read. Catches its own errors whatever the trapping.
void Check_Printer();

}  // namespace zv
